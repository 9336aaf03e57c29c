// A change of language reaches every text of every window that follows it. Every text of the table is
// marked, the main window's Change_Language runs, and then no control of any window may still show a
// built-in English text, except those listed below with their reasons.
#include <algorithm>
#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/lang/language_table.hpp"
#include "support/gui_fixture.hpp"
#include "support/modal.hpp"

namespace gw {
namespace {

using test::control;

const std::string Mark = "\xC2\xA7"; // "§"

// One text a window shows, and where.
struct Shown {
    std::string window;
    std::string control;
    std::string text;
    auto operator<=>(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.window << "/" << s.control << ": \"" << s.text << "\"";
}

std::string plain(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText().toStdString();
    return text.toStdString();
}

// Every text of a window: its title, and the labels, buttons, check boxes, group titles, tabs, list
// entries, column headers, menu items and tool tips of its controls.
std::vector<Shown> texts_of(QWidget* window) {
    std::vector<Shown> out;
    const std::string w = window->objectName().toStdString();
    auto add = [&](const QObject* o, const std::string& what, const QString& text) {
        if (!text.isEmpty()) out.push_back({w, o->objectName().toStdString() + what, text.toStdString()});
    };
    add(window, " title", window->windowTitle());
    // Its own controls, not those of the windows it owns.
    auto own = [&](const QObject* o) {
        while (o && !o->isWidgetType())
            o = o->parent();
        return o && static_cast<const QWidget*>(o)->window() == window;
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* c : widgets) {
        if (!own(c)) continue;
        add(c, " tool tip", c->toolTip());
        if (auto* l = qobject_cast<QLabel*>(c)) {
            if (!l->text().isEmpty())
                out.push_back({w, c->objectName().toStdString(), plain(l->text(), l->textFormat())});
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            add(c, "", b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            add(c, " title", g->title());
        } else if (auto* t = qobject_cast<QTabWidget*>(c)) {
            for (int i = 0; i < t->count(); ++i) {
                add(t->widget(i), " tab", t->tabText(i));
                add(t->widget(i), " tab tool tip", t->tabToolTip(i));
            }
        } else if (auto* box = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < box->count(); ++i)
                add(c, " entry", box->itemText(i));
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            add(c, " placeholder", e->placeholderText());
        } else if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int col = 0; col < m->columnCount(); ++col)
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                    add(c, " column " + std::to_string(col),
                        m->headerData(col, Qt::Horizontal, role).toString());
        }
    }
    for (QAction* a : window->findChildren<QAction*>()) {
        if (!own(a)) continue;
        add(a, "", a->text());
        if (a->toolTip() != a->text()) add(a, " tool tip", a->toolTip());
    }
    for (QMenu* m : window->findChildren<QMenu*>())
        if (own(m->parent())) add(m, " title", m->title());
    return out;
}

// The labels, buttons and group boxes of a window that show no text (nor a picture or an arrow instead).
std::vector<std::string> captionless_controls(QWidget* window) {
    std::vector<std::string> out;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || qobject_cast<QTabBar*>(c->parentWidget())) continue; // Qt's own parts
        bool empty = false;
        if (auto* l = qobject_cast<QLabel*>(c))
            empty = l->text().isEmpty() && l->pixmap().isNull();
        else if (auto* t = qobject_cast<QToolButton*>(c))
            empty = t->text().isEmpty() && t->icon().isNull() && t->arrowType() == Qt::NoArrow;
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            empty = b->text().isEmpty() && b->icon().isNull();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            empty = g->title().isEmpty();
        if (empty) out.push_back(c->objectName().toStdString());
    }
    return out;
}

// The built-in English texts, also as a label shows a doubled ampersand.
std::map<std::string, int> english_texts() {
    std::map<std::string, int> out;
    const auto& table = builtin_english();
    for (int i = 0; i < LanguageTable::Size; ++i) {
        std::string t(table[static_cast<std::size_t>(i)]);
        if (t == " " || t.empty()) continue;
        out.emplace(t, i);
        for (std::size_t at; (at = t.find("&&")) != std::string::npos;)
            t.replace(at, 2, "&");
        out.emplace(t, i);
    }
    return out;
}

// The English text a shown text still is, or starts with (a text to which the window appends more);
// -1 for none.
int english_index(const std::string& shown, const std::map<std::string, int>& english) {
    if (shown.starts_with(Mark)) return -1;
    if (auto it = english.find(shown); it != english.end()) return it->second;
    for (const auto& [text, index] : english)
        if (text.size() >= 8 && shown.starts_with(text)) return index;
    return -1;
}

struct LanguageRefresh : test::GuiFixture {
    std::unique_ptr<MainWindow> main;

    LanguageRefresh() {
        main = std::make_unique<MainWindow>(ctx, home.path());
        main->attach(create_dialogs(ctx, main.get()));
    }

    std::vector<QWidget*> windows() const {
        std::vector<QWidget*> out{main.get()};
        for (QObject* child : main->children())
            if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
                out.push_back(static_cast<QWidget*>(child));
        return out;
    }
};

TEST_F(LanguageRefresh, EveryWindowThatFollowsTheLanguageShowsOnlyTextsOfTheTable) {
    // What a change of language leaves as it is, by design.
    const std::set<std::string> unrefreshed_windows = {
        "TFBACnet_BDT", // takes its texts at creation only, until the next start
        "TFScanDecode", // the same
        "TFAbout",      // fixed texts in every language
    };
    const auto kept = [](const Shown& s) {
        // Keep the text of the start until the next New, Open or start of the program.
        if (s.window == "TFGatewrightFirmWare" && s.control.starts_with("L_Name_Conf")) return true;
        // The M-Bus window's lists are not translated; two of their entries happen to begin as texts of
        // the table do ("Baudrate [Baud]", "Firmware Version #").
        if (s.window == "TFMeter_Bus" && s.control.ends_with(" entry")) return true;
        return false;
    };

    // Controls that show a value or a result rather than a text of the table, filled as the window is used.
    const auto shows_value = [](const std::string& window, const std::string& control) {
        static const std::set<std::string> values = {
            "TFGatewrightFirmWare/LL_Update",    // the link to a newer version, once one is found
            "TFBootTCP/LPing",                   // the result of the connection check
            "TFBACnet_Eng_Unit/L_Eng_Unit_Name", // the name of the unit typed
            "TFSoftOptions/LL_Check_Update",     // the result of Check Available Update
            "TFSoftOptions/L_Sel_Lang",          // the language in use and the page, when shown
            "TFSoftOptions/L_Page_Lang",
        };
        // The options window's language slots: the flags and names of the languages found, when shown.
        if (window == "TFSoftOptions" && (control.starts_with("L_L") || control.starts_with("I_L")))
            return true;
        return values.count(window + "/" + control) > 0;
    };

    const std::map<std::string, int> english = english_texts();
    std::map<QWidget*, std::vector<Shown>> before;
    for (QWidget* w : windows())
        before[w] = texts_of(w);

    for (int i = 0; i < LanguageTable::Size; ++i) {
        const std::string_view t = builtin_english()[static_cast<std::size_t>(i)];
        if (t != " ") state.LanguageTable.set(i, Mark + std::string(t));
    }
    main->Change_Language();

    std::set<std::string> checked;
    for (QWidget* w : windows()) {
        const std::string name = w->objectName().toStdString();
        checked.insert(name);
        const std::vector<Shown> now = texts_of(w);
        if (unrefreshed_windows.count(name)) {
            EXPECT_EQ(now, before[w]) << name << " changed its texts";
            if (name != "TFAbout") {
                EXPECT_TRUE(std::any_of(now.begin(), now.end(),
                                        [&](const Shown& s) { return english_index(s.text, english) >= 0; }))
                    << name << " shows no text of the table at all";
            }
            continue;
        }
        int marked = 0;
        for (const Shown& s : now) {
            marked += s.text.starts_with(Mark);
            const int index = english_index(s.text, english);
            if (index >= 0 && !kept(s))
                ADD_FAILURE() << s.window << "/" << s.control << " still shows text " << index << ": \""
                              << s.text << "\"";
        }
        EXPECT_GT(marked, 0) << name << " shows no text of the table";
        // And none of its captions was left out.
        for (const std::string& control : captionless_controls(w))
            if (!shows_value(name, control)) ADD_FAILURE() << name << "/" << control << " shows no text";
    }
    for (const char* name : {"TFGatewrightFirmWare", "TFNew_Project", "TFOpenConf", "TFSoftOptions",
                             "TFBootTCP", "TFBootSer", "TFParGen", "TFNewIDNode", "TFBACnet_Eng_Unit",
                             "TFMeter_Bus", "TFBACnet_BDT", "TFScanDecode", "TFAbout"})
        EXPECT_TRUE(checked.count(name)) << name << " was not checked";

    // The kept texts are those of the start; the fixed ones are still English.
    EXPECT_EQ(control<QLabel>(main.get(), "L_Name_Conf")->text().toStdString(), builtin_english()[9]);
    EXPECT_EQ(control<QLabel>(main.get(), "L_Name_Conf_L2")->text().toStdString(), builtin_english()[10]);
    auto* options = main->dialogs().SoftOptions;
    auto* tabs = control<QTabWidget>(options, "PC_Options");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(control<QWidget>(options, "TS_Soft_Settings"))),
              "Software Settings");
}

} // namespace
} // namespace gw

/*
 * Lets the user pick one configuration from those listed under the projects directory. on_show
 * fills the list, keeping each name's file-system bytes in the item's user data, and preselects
 * the active project or else the first entry. The row-change handler then keeps Name_Conf in step
 * with the current row. OK, a double click and Cancel close the dialog, and the caller reads
 * Name_Conf afterwards.
 */
#include "ui/project/open_configuration_dialog.hpp"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/common/paths.hpp"
#include "core/project/configuration_store.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

// The name as the file system spells it: a name that is not valid UTF-8 shows with replacement characters,
// so the text shown cannot be turned back into the directory's name.
std::string name_of(const QListWidgetItem* item) {
    // on_show stored these bytes under Qt::UserRole, and copying them by size keeps every byte as
    // it was.
    const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

OpenConfigurationDialog::OpenConfigurationDialog(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFOpenConf"));
    make_titled_window(377, 351);

    Label1 = make<QLabel>(this, "Label1");
    place(Label1, 16, 80, 345, 16);
    ListBox1 = make<QListWidget>(this, "ListBox1");
    place(ListBox1, 16, 98, 345, 207);

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, 134, 315, 110, 28);
    Btn_OK->setDefault(true);
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 251, 315, 110, 28);

    // The entry under the cursor is the choice, whether picked with the mouse or the keyboard.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means there is no current entry, and Name_Conf is left as it was.
        if (row >= 0) Name_Conf = name_of(ListBox1->item(row));
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void OpenConfigurationDialog::Set_Lang() {
    setWindowTitle(qs(text(msg::OpenConfigTitle)));
    set_subject(text(msg::OpenConfigSubject));
    set_label(Label1, text(msg::OpenConfigListLabel));
    Btn_OK->setText(qs(text(msg::OpenConfigOk)));
    Btn_Cancel->setText(qs(text(msg::OpenConfigCancel)));
}

void OpenConfigurationDialog::on_show() {
    const AppState& st = ctx_.state;
    const std::vector<std::string> names = list_configurations(st.ProjectsDir);

    // Signals stay blocked while the list is rebuilt and preselected, so the row handler does not
    // run here; Name_Conf is cleared and set by hand below instead.
    QSignalBlocker block(ListBox1);
    ListBox1->clear();
    for (const auto& n : names) {
        auto* item = new QListWidgetItem(qs(n), ListBox1);
        item->setData(Qt::UserRole, QByteArray(n.data(), static_cast<qsizetype>(n.size())));
    }

    Name_Conf.clear();
    // With no active project the name is empty. If search_configuration finds no match, the first
    // entry is chosen, so a non-empty list always leaves a name to open; an empty list leaves
    // Name_Conf empty.
    const std::string current = st.ProjectDir.empty() ? std::string() : path_utf8(st.ProjectDir.filename());
    int found = search_configuration(names, current);
    if (found < 0 && !names.empty()) found = 0;
    if (found >= 0) {
        ListBox1->setCurrentRow(found);
        Name_Conf = names[static_cast<std::size_t>(found)];
    }
    ListBox1->setFocus();
}

} // namespace gw

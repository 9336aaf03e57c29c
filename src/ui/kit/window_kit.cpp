/*
 * Supplies the look the system's windows share: the application font, grey bold captions, and the
 * white title panel with the software code and subject. It also sets up fixed-size windows and
 * centres them on their screen. Labels are created through make and coloured by palette, and the
 * title panel is built on the caption helpers.
 */
#include "ui/kit/window_kit.hpp"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace gw::ui {

QFont app_font() {
    // Asked once: listing the installed families is not free, and every window and caption asks.
    static const bool has_verdana = QFontDatabase::hasFamily(QStringLiteral("Verdana"));
    QFont f;
    if (has_verdana)
        f.setFamily(QStringLiteral("Verdana"));
    else
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Eight points in either family, so Verdana and the system font come out at the same size.
    f.setPointSize(8);
    return f;
}

// Turns every "&&" into "&", so "A && B" becomes "A & B".
QString label_text(const std::string& text) {
    QString s = qs(text);
    s.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return s;
}

void set_label(QLabel* label, const std::string& text) {
    label->setText(label_text(text));
}

// A negative width or height takes that side from the widget's size after adjustSize, and a
// non-negative one is kept. For example, place(w, 8, 8, 120, -1) stays 120 wide and takes the
// adjusted height.
void place(QWidget* w, int left, int top, int width, int height) {
    if (width < 0 || height < 0) {
        w->adjustSize();
        if (width < 0) width = w->width();
        if (height < 0) height = w->height();
    }
    w->setGeometry(left, top, width, height);
}

QColor grey_caption_colour() {
    return QColor(0x80, 0x80, 0x80);
}

QLabel* make_grey_bold_label(QWidget* parent, const char* name) {
    QLabel* l = make<QLabel>(parent, name);
    QFont bold = app_font();
    bold.setBold(true);
    l->setFont(bold);
    // A palette rather than a style sheet: a style sheet puts every widget of the window through the
    // style sheet engine, which made start-up measurably slower.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, grey_caption_colour());
    l->setPalette(pal);
    return l;
}

QLabel* make_code_label(QWidget* parent, const char* name) {
    QLabel* l = make_grey_bold_label(parent, name);
    QFont big = l->font();
    big.setPointSize(20);
    l->setFont(big);
    return l;
}

TitleLabels make_title_labels(QWidget* parent) {
    TitleLabels t{};
    t.L_SW_Code = make_code_label(parent, "L_SW_Code");
    // The 20-point code sits at (16, 8), and the subject sits below it at (16, 42).
    t.L_SW_Code->move(16, 8);
    t.L_SW_Desc = make_grey_bold_label(parent, "L_SW_Desc");
    t.L_SW_Desc->move(16, 42);
    return t;
}

TitlePanel make_title_panel(QWidget* parent, int width) {
    TitlePanel t{};
    t.panel = make<QWidget>(parent, "P_Title");
    t.panel->setGeometry(0, 0, width, TitlePanelHeight);
    t.panel->setAutoFillBackground(true);
    QPalette pal = t.panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    t.panel->setPalette(pal);
    t.labels = make_title_labels(t.panel);
    return t;
}

// The hints leave only the caption and the close box in the title bar; the fixed size prevents
// resizing.
void make_fixed_window(QWidget* w, int client_width, int client_height) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
    w->setFixedSize(client_width, client_height);
}

void centre_on_screen(QWidget* w) {
    // Falls back to the primary screen before the window has one of its own; with no screen at
    // all, the window is left where it is.
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    // Moves the window half its size back from the area's centre: a 400x300 window on an area
    // centred at (960, 520) goes to (760, 370).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace gw::ui

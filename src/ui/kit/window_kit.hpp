#pragma once

#include <string>
#include <type_traits>

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QAbstractButton;
class QWidget;

namespace gw::ui {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}

// Verdana 8 pt where installed, the platform's sans otherwise.
QFont app_font();

// Label text as the system writes it: a doubled ampersand shows as one ampersand.
QString label_text(const std::string& text);
void set_label(QLabel* label, const std::string& text);

// Places a widget at client coordinates, optionally sizing it.
void place(QWidget* w, int left, int top, int width = -1, int height = -1);

// The system's grey captions: bold grey labels (step labels, subjects) and the software code in large
// grey letters.
QColor grey_caption_colour();
QLabel* make_grey_bold_label(QWidget* parent, const char* name);
QLabel* make_code_label(QWidget* parent, const char* name);

// The title every window has at its top: the software code in large grey letters (L_SW_Code at 16,8)
// and the window's subject in bold grey (L_SW_Desc at 16,42). The modal windows show it on a white panel
// TitlePanelHeight high (GwDialog::make_titled_window), the main window on its own background.
inline constexpr int TitlePanelHeight = 69;
struct TitleLabels {
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};
TitleLabels make_title_labels(QWidget* parent);
// The white panel P_Title, `width` wide, with the two labels on it.
struct TitlePanel {
    QWidget* panel;
    TitleLabels labels;
};
TitlePanel make_title_panel(QWidget* parent, int width);

// Creates a child widget of type T with its objectName set to the system's control name. A label shows its
// text as written: left to guess, Qt would take a text with an HTML tag in it (a configuration name, a line
// of a language file) for markup. A label that carries a link says so itself.
template <typename T> T* make(QWidget* parent, const char* name) {
    T* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QLabel, T>) w->setTextFormat(Qt::PlainText);
    return w;
}

// Window flags of the system's fixed-size windows: a title bar with only the close box.
void make_fixed_window(QWidget* w, int client_width, int client_height);

// Centres a top-level window on the screen it is on.
void centre_on_screen(QWidget* w);

} // namespace gw::ui

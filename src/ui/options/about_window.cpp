/*
 * Shows fixed product facts in an about box. The constructor lays out captions with fixed English
 * texts next to empty value labels. on_show fills the values from the product constants and sizes
 * each label to its text. The logo and the address label both lead to Image2Click, which opens the
 * product page through ctx_.urls.
 */
#include "ui/options/about_window.hpp"

#include <QLabel>
#include <QPushButton>

#include "core/common/product.hpp"
#include "core/options/web_addresses.hpp"
#include "ui/kit/click_label.hpp"
#include "ui/kit/window_kit.hpp"
#include "ui/options/logo.hpp"

namespace gw {

using namespace ui;

namespace {

constexpr int ClientWidth = 406;
constexpr int ClientHeight = 148;
constexpr int LogoSize = 96;
constexpr int TextLeft = 124;
constexpr int ValueLeft = 232;

QLabel* fixed_label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    QLabel* l = make<QLabel>(parent, name);
    l->setText(text);
    place(l, left, top);
    return l;
}

// Passes the view's explicit length, so the view need not end in a null character.
QString sv(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

AboutWindow::AboutWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFAbout"));
    make_fixed_window(this, ClientWidth, ClientHeight);
    // The title stays English, since Set_Lang does nothing for this window.
    setWindowTitle(QStringLiteral("About..."));

    auto* logo = make<ClickLabel>(this, "Image2");
    logo->setPixmap(gatewright_logo(LogoSize));
    logo->setCursor(Qt::PointingHandCursor);
    place(logo, 12, 12, LogoSize, LogoSize);
    connect(logo, &ClickLabel::clicked, this, &AboutWindow::Image2Click);
    Image2 = logo;

    Label1 = fixed_label(this, "Label1", QStringLiteral("Software Gatewright "), TextLeft, 14);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // Resized after bolding, because the bold text is wider than the size the label had.
    Label1->adjustSize();
    // Value labels start empty; on_show gives them their texts.
    Label2 = fixed_label(this, "Label2", QString(), TextLeft, 32);
    Label6 = fixed_label(this, "Label6", QStringLiteral("Software Code : "), TextLeft, 58);
    Label9 = fixed_label(this, "Label9", QString(), ValueLeft, 58);
    Label3 = fixed_label(this, "Label3", QStringLiteral("Version :"), TextLeft, 76);
    Label10 = fixed_label(this, "Label10", QString(), ValueLeft, 76);
    Label8 = fixed_label(this, "Label8", QStringLiteral("Document Code :"), TextLeft, 94);
    Label12 = fixed_label(this, "Label12", QString(), ValueLeft, 94);

    // The maker's address: a blue underlined link with a hand cursor.
    auto* address = make<ClickLabel>(this, "Label4");
    address->setText(sv(product::MakerHost));
    QFont underlined = address->font();
    underlined.setUnderline(true);
    address->setFont(underlined);
    address->setStyleSheet(QStringLiteral("color: #0000ff;"));
    address->setCursor(Qt::PointingHandCursor);
    place(address, 12, 122);
    // Clicking the address does the same as clicking the logo.
    connect(address, &ClickLabel::clicked, this, &AboutWindow::Image2Click);
    Label4 = address;

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    Btn_OK->setText(QStringLiteral("OK"));
    Btn_OK->setDefault(true);
    // OK sits 12 pixels from the right and 10 from the bottom: x = 406 - 12 - 90 = 304, y = 148 -
    // 10 - 28 = 110.
    place(Btn_OK, ClientWidth - 12 - 90, ClientHeight - 10 - 28, 90, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutWindow::on_show() {
    // Each value label is set and then resized, so a long value is not cut off at the width the
    // empty label had.
    for (auto [label, value] :
         {std::pair{Label2, sv(product::ProductDescription)}, std::pair{Label9, sv(product::SoftwareCode)},
          std::pair{Label10, sv(product::ProgramVersion)}, std::pair{Label12, sv(product::ManualCode)}}) {
        label->setText(value);
        label->adjustSize();
    }
    Image2->show();
    Label4->show();
}

void AboutWindow::Image2Click() {
    ctx_.urls.open(product_page_url());
}

} // namespace gw

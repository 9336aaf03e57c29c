#pragma once

#include "ui/kit/gw_dialog.hpp"

class QLabel;
class QPushButton;

namespace gw {

// The about box: the product, its software code, version and manual code, and the maker's address. Its
// texts are fixed, whatever the language.
class AboutWindow final : public ui::GwDialog {
    Q_OBJECT
public:
    explicit AboutWindow(AppContext& ctx, QWidget* parent = nullptr);

    void on_show() override;
    void Set_Lang() override {} // fixed texts
    void Image2Click();         // the logo and the address open the product page

private:
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label3;
    QLabel* Label10;
    QLabel* Label8;
    QLabel* Label12;
    QLabel* Label4;
    QPushButton* Btn_OK;
};

} // namespace gw

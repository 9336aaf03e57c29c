/*
 * Lets the user set a BACnet engineering unit number, either by typing it into E_Eng_Unit or by
 * choosing it from two linked combo boxes. CB_Type lists the unit groups from eng_unit_groups().
 * Picking a group refills CB_Unit with that group's units, and each unit carries its number as
 * item data. Btn_Select copies the chosen number into the field, and show_name keeps the label
 * beside the field showing the name for that number. A caller fills the field with set_unit before
 * showing the dialog and reads unit_text once it is accepted.
 */
#include "ui/mbus/eng_unit_dialog.hpp"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/common/parse_int.hpp"
#include "core/mbus/engineering_units.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

EngUnitDialog::EngUnitDialog(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFBACnet_Eng_Unit"));
    make_titled_window(548, 306);

    L_Selected = make<QLabel>(this, "L_Selected");
    place(L_Selected, 16, 84, 216, 16);
    E_Eng_Unit = make<QLineEdit>(this, "E_Eng_Unit");
    place(E_Eng_Unit, 240, 81, 80, 22);
    L_Eng_Unit_Name = make<QLabel>(this, "L_Eng_Unit_Name");
    place(L_Eng_Unit_Name, 328, 84, 204, 16);

    GB_New_Unit = make<QGroupBox>(this, "GB_New_Unit");
    place(GB_New_Unit, 16, 112, 516, 144);
    L_Type = make<QLabel>(GB_New_Unit, "L_Type");
    place(L_Type, 16, 31, 108, 16);
    CB_Type = make<QComboBox>(GB_New_Unit, "CB_Type");
    place(CB_Type, 130, 28, 370, 22);
    L_Unit = make<QLabel>(GB_New_Unit, "L_Unit");
    place(L_Unit, 16, 63, 108, 16);
    CB_Unit = make<QComboBox>(GB_New_Unit, "CB_Unit");
    place(CB_Unit, 130, 60, 370, 22);
    CB_Unit->setMaxVisibleItems(16);
    Btn_Select = make<QPushButton>(GB_New_Unit, "Btn_Select");
    place(Btn_Select, 130, 100, 230, 28);

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, 314, 268, 106, 28);
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 426, 268, 106, 28);
    for (QPushButton* b : {Btn_Select, Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);

    // CB_Type's rows follow the order of eng_unit_groups(), and type_changed relies on that order
    // when it uses the current index to pick the group.
    for (const EngUnitGroup& g : eng_unit_groups())
        CB_Type->addItem(qs(std::string(g.name)));
    CB_Type->setCurrentIndex(0);

    // activated fires only when the user picks an entry, not on setCurrentIndex, so CB_Unit is
    // first filled by on_show calling type_changed.
    connect(CB_Type, &QComboBox::activated, this, &EngUnitDialog::type_changed);
    connect(Btn_Select, &QPushButton::clicked, this, &EngUnitDialog::select_clicked);
    // textEdited fires only for typing, so set_unit and select_clicked, which change the text in
    // code, call show_name themselves.
    connect(E_Eng_Unit, &QLineEdit::textEdited, this, &EngUnitDialog::show_name);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void EngUnitDialog::Set_Lang() {
    setWindowTitle(qs(text(msg::UnitPickerTitle)));
    set_subject(text(msg::UnitPickerSubject));
    Btn_OK->setText(qs(text(msg::UnitPickerOk)));
    Btn_Cancel->setText(qs(text(msg::UnitPickerCancel)));
    set_label(L_Selected, text(msg::UnitPickerSelected));
    GB_New_Unit->setTitle(label_text(text(msg::UnitPickerNewUnitGroup)));
    set_label(L_Type, text(msg::UnitPickerType));
    set_label(L_Unit, text(msg::UnitPickerUnit));
    Btn_Select->setText(qs(text(msg::UnitPickerSelect)));
}

void EngUnitDialog::on_show() {
    type_changed();
}

void EngUnitDialog::set_unit(const QString& unit_text) {
    E_Eng_Unit->setText(unit_text);
    show_name();
}

QString EngUnitDialog::unit_text() const {
    return E_Eng_Unit->text();
}

void EngUnitDialog::type_changed() {
    CB_Unit->clear();
    const auto groups = eng_unit_groups();
    const int g = CB_Type->currentIndex();
    // An index outside the group list, such as -1 when CB_Type is empty, leaves CB_Unit empty.
    if (g < 0 || g >= static_cast<int>(groups.size())) return;
    for (const EngUnit& u : groups[g].units)
        CB_Unit->addItem(qs(std::string(u.name)), int{u.number});
    CB_Unit->setCurrentIndex(0);
}

void EngUnitDialog::select_clicked() {
    // With no unit chosen (an empty list) the field gets 0. Otherwise it gets the number stored as
    // the item's data, not the item's text.
    const int number = CB_Unit->currentIndex() < 0 ? 0 : CB_Unit->currentData().toInt();
    E_Eng_Unit->setText(QString::number(number));
    show_name();
}

void EngUnitDialog::show_name() {
    // A field that holds no number names no unit.
    const auto number = parse_int(ss(E_Eng_Unit->text()));
    // Text that parse_int does not accept is looked up as -1, so the label shows the arrow
    // followed by whatever name eng_unit_name gives for -1.
    const std::string_view name = eng_unit_name(number.value_or(-1));
    L_Eng_Unit_Name->setText(QStringLiteral("-> ") + qs(std::string(name)));
}

} // namespace gw

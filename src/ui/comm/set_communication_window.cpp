/*
 * Edits the communication parameters that read_pargen loads from ctx_.state.ParGenFile and
 * write_pargen saves there. The constructor builds one group box per area, each with a pair of
 * fold arrows recorded as a Fold, then connects every field to the edited flag. arrange_groups
 * stacks the visible groups under the type group, choosing the BACnet/IP or serial group and the
 * optional Ethernet group from CB_Type, and sizes the scrolling content to the last group. on_show
 * fills the widgets through show_values and clears edited; OK collects values(), checks and writes
 * them; Cancel asks first only when edited is set.
 */
#include "ui/comm/set_communication_window.hpp"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "core/comm/pargen_check.hpp"
#include "core/comm/pargen_document.hpp"
#include "ui/kit/octet_dot_filter.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

namespace {

// Window geometry in pixels: groups start 8 in and are 296 wide, so 8 + 296 leaves 8 free on the
// right of the 312-wide client.
constexpr int ClientWidth = 312;
constexpr int GroupLeft = 8;
constexpr int GroupWidth = 296;
constexpr int GroupGap = 6;
// A folded group shows only its title line and the arrow, which lies at y 10 and is 11 high,
// ending at 21 inside these 26.
constexpr int CollapsedHeight = 26;
// The type group sits at 70 under the title panel; expanded it ends at 70 + 58 = 128 and the next
// group starts at 128 + 6 = 134, or at 70 + 26 + 6 = 102 when it is folded.
constexpr int TypeGroupTop = 70;
constexpr int TypeGroupHeight = 58;
// Used as the Ethernet group's expanded height as it is, not derived from the bottom of its last
// control.
constexpr int Eth2Height = 190;
constexpr int NaturalMargin = 15; // a group ends this far below its last visible control
constexpr int ButtonGap = 13;
// The foot is 13 + 41 = 54 high; a 28-high button placed 13 down ends at 41, leaving 13 below it.
constexpr int ButtonsToClientBottom = 41;

// Inside the groups: labels on the left, fields on the right, one row every 24 pixels.
constexpr int LabelLeft = 16;
constexpr int LabelWidth = 130;
constexpr int FieldLeft = 148;
constexpr int FieldWidth = 132;
constexpr int FieldHeight = 21;
constexpr int LabelDrop = 3; // a label's top below its field's top
constexpr int BoxHeight = 17;
constexpr int BoxWidth = 260;
constexpr int FirstRow = 24;
constexpr int RowStep = 24;
// Octet fields are 28 wide every 34 pixels, leaving 6 for a dot; the fourth ends at 148 + 3 * 34 +
// 28 = 278, inside the field column that ends at 148 + 132 = 280.
constexpr int OctetWidth = 28;
constexpr int OctetStep = 34;

constexpr int NameLimit = 32;    // BACnet/IP device name
constexpr int SerNameLimit = 31; // MS/TP device name

// Top of the nth row inside a group: row(0) is 24, row(7) is 24 + 7 * 24 = 192.
int row(int n) {
    return FirstRow + n * RowStep;
}
int bottom(const QWidget* w) {
    return w->y() + w->height();
}

// Labels are 16 high and 3 lower than their 21-high field, so the text lines up with the field's
// text.
QLabel* row_label(QWidget* group, const char* name, int top) {
    QLabel* l = make<QLabel>(group, name);
    place(l, LabelLeft, top + LabelDrop, LabelWidth, 16);
    return l;
}

QLineEdit* row_field(QWidget* group, const char* name, int top, int width = FieldWidth) {
    QLineEdit* e = make<QLineEdit>(group, name);
    place(e, FieldLeft, top, width, FieldHeight);
    return e;
}

QComboBox* row_list(QWidget* group, const char* name, int left, int top, int width) {
    QComboBox* c = make<QComboBox>(group, name);
    place(c, left, top, width, FieldHeight);
    return c;
}

// Entries are added in array order, so an item's index, which values() stores and show_values()
// selects, is its position in the array.
template <std::size_t N> void fill(QComboBox* list, const std::array<std::string_view, N>& entries) {
    for (std::string_view e : entries)
        list->addItem(QString::fromUtf8(e.data(), int(e.size())));
}

QCheckBox* box(QWidget* parent, const char* name, int left, int top, int width = BoxWidth) {
    QCheckBox* b = make<QCheckBox>(parent, name);
    place(b, left, top, width, BoxHeight);
    return b;
}

// Four octet fields separated by dot labels, named <stem>1 .. <stem>4.
std::array<QLineEdit*, 4> octet_row(QWidget* group, const std::string& stem, int top) {
    std::array<QLineEdit*, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const int left = FieldLeft + i * OctetStep;
        // The stem gets the digit appended, e.g. E_IP1 to E_IP4; the dots become E_IP_Dot1 to
        // E_IP_Dot3.
        out[i] = make<QLineEdit>(group, (stem + char('1' + i)).c_str());
        place(out[i], left, top, OctetWidth, FieldHeight);
        if (i < 3) {
            QLabel* dot = make<QLabel>(group, (stem + "_Dot" + char('1' + i)).c_str());
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            // The dot fills exactly the 6-pixel gap: it starts where the field's 28 pixels end and
            // is 34 - 28 wide.
            place(dot, left + OctetWidth, top + LabelDrop, OctetStep - OctetWidth, 16);
        }
    }
    return out;
}

// The texts are taken as they stand; whether they are valid octets is decided by
// check_communication_parameters in ok_clicked.
Octets octets_of(const std::array<QLineEdit*, 4>& fields) {
    Octets o;
    for (int i = 0; i < 4; ++i)
        o[i] = ss(fields[i]->text());
    return o;
}

void show_octets(const std::array<QLineEdit*, 4>& fields, const Octets& o) {
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(qs(o[i]));
}

// A device name is limited while typing; a longer name from the document is shown and kept whole.
void show_name(QLineEdit* e, const std::string& name, int limit) {
    // With a limit of 32 and a 40-character name from the file, the editor's limit becomes 40, so
    // setText keeps all 40 characters.
    const QString text = qs(name);
    e->setMaxLength(std::max<int>(limit, int(text.size())));
    e->setText(text);
}

} // namespace

SetCommunicationWindow::SetCommunicationWindow(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFParGen"));
    // Everything is laid out on a client 312 wide.
    make_fixed_window(this, ClientWidth, 400);
    // Everything sits on content(), which scrolls where the screen is shorter than the window.
    add_title_panel(content(), ClientWidth);

    GB_BACnet_Type = make_group("GB_BACnet_Type", "BACnet_Type", &GB_BACnet_Type_Visible, 57);
    L_Type = row_label(GB_BACnet_Type, "L_Type", row(0));
    CB_Type = row_list(GB_BACnet_Type, "CB_Type", 72, row(0), 208); // wide enough for the longest variant
    fill(CB_Type, BACnetTypeList);
    // The variant shown until a file is loaded; it is set before any change signal is connected.
    CB_Type->setCurrentIndex(TypeBACnetIP);
    GB_BACnet_Type->resize(GroupWidth, TypeGroupHeight);

    // All fields must exist before watch_changes, which finds them by searching the window's
    // children.
    build_bacnet_ip();
    build_bacnet_serial();
    build_mbus();
    build_eth2();

    // OK and Cancel stay in sight at the window's foot when the groups scroll (a short screen).
    QWidget* foot = footer(ButtonGap + ButtonsToClientBottom);
    Btn_OK = make<QPushButton>(foot, "Btn_OK");
    Btn_Cancel = make<QPushButton>(foot, "Btn_Cancel");
    // Cancel starts at 74 + 112 + 6 = 192 and ends at 304, flush with the groups' right edge.
    place(Btn_OK, 74, ButtonGap, 112, 28);
    place(Btn_Cancel, 192, ButtonGap, 112, 28);
    // Enter in a field must not save by accident: neither button is a default button.
    for (QPushButton* b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);
    connect(Btn_OK, &QPushButton::clicked, this, &SetCommunicationWindow::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &SetCommunicationWindow::cancel_clicked);
    // CB_Type is kept out of watch_changes; this connection alone both marks the change and
    // rearranges the groups.
    connect(CB_Type, &QComboBox::currentIndexChanged, this, &SetCommunicationWindow::type_changed);
    watch_changes();

    // Every group starts hidden; arrange_groups shows the type group, the BACnet group of the
    // current variant, M-Bus, and Ethernet only where the variant needs it.
    for (QGroupBox* g : {GB_BACnet, GB_BACnet_Serial, GB_BACnet_Type, GB_MBus, GB_Eth2})
        g->hide();
    arrange_groups();
    Set_Lang();
    // Any change signal raised while building is forgotten: the window starts unchanged.
    edited = false;
}

// Each group gets an up arrow and a down arrow on the same spot at its top right, only one of them
// visible at a time, and a Fold in folds_ that ties them to the group and to the flag
// arrange_groups reads.
QGroupBox* SetCommunicationWindow::make_group(const char* name, const char* suffix, bool* expanded,
                                              int reexpand_height) {
    QGroupBox* g = make<QGroupBox>(content(), name);
    // A starting geometry only: arrange_groups moves every shown group to its place.
    g->setGeometry(GroupLeft, TypeGroupTop, GroupWidth, TypeGroupHeight);
    Fold f{g, nullptr, nullptr, expanded, reexpand_height};
    f.collapse = make<QToolButton>(g, (std::string("Btn_Collapse_") + suffix).c_str());
    f.collapse->setArrowType(Qt::UpArrow);
    f.expand = make<QToolButton>(g, (std::string("Btn_Expand_") + suffix).c_str());
    f.expand->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {f.collapse, f.expand}) {
        place(b, 280, 10, 11, 11);
        // Without focus the arrows are skipped by the tab key and do not take focus from a field
        // when clicked.
        b->setFocusPolicy(Qt::NoFocus);
    }
    // A new group starts expanded, so only the collapse arrow is visible.
    f.expand->hide();
    connect(f.collapse, &QToolButton::clicked, this, [this, g] { collapse_group(g); });
    connect(f.expand, &QToolButton::clicked, this, [this, g] { expand_group(g); });
    folds_.push_back(f);
    return g;
}

void SetCommunicationWindow::build_bacnet_ip() {
    GB_BACnet = make_group("GB_BACnet", "BACnet", &GB_BACnet_Visible, 0);
    QGroupBox* g = GB_BACnet;
    L_IP = row_label(g, "L_IP", row(0));
    E_IP = octet_row(g, "E_IP", row(0));
    L_SM = row_label(g, "L_SM", row(1));
    E_SM = octet_row(g, "E_SM", row(1));
    // The gateway box sits in the label column, 130 wide, so it ends before the octets that start
    // at 148.
    CB_EN_GAT = box(g, "CB_EN_GAT", LabelLeft, row(2) + 2, LabelWidth);
    E_GAT = octet_row(g, "E_GAT", row(2));
    L_Port = row_label(g, "L_Port", row(3));
    E_Port = row_field(g, "E_Port", row(3));
    L_Name_Sta = row_label(g, "L_Name_Sta", row(4));
    E_Name_Sta = row_field(g, "E_Name_Sta", row(4));
    E_Name_Sta->setMaxLength(NameLimit);
    L_Dev_Ide = row_label(g, "L_Dev_Ide", row(5));
    E_Dev_Ide = row_field(g, "E_Dev_Ide", row(5));
    CB_Desc_Chars_Limit = box(g, "CB_Desc_Chars_Limit", LabelLeft, row(6) + 2);
    CB_EN_BBMD = box(g, "CB_EN_BBMD", LabelLeft, row(7) - 2);
    // The group ends 15 below "Enable BBMD": "Accept FDR" lies below that, out of sight, and keeps the
    // value it was loaded with. Out of the tab order too, so that it cannot be changed unseen.
    CB_EN_FDR = box(g, "CB_EN_FDR", LabelLeft, row(7) - 2 + BoxHeight + NaturalMargin + 4);
    CB_EN_FDR->setFocusPolicy(Qt::NoFocus);

    // The twelve octet fields in the order IP, mask, gateway, four each, passed together with the
    // window to one OctetDotFilter.
    std::vector<QLineEdit*> order;
    for (const auto* four : {&E_IP, &E_SM, &E_GAT})
        order.insert(order.end(), four->begin(), four->end());
    new OctetDotFilter(order, this);
}

void SetCommunicationWindow::build_bacnet_serial() {
    // The 213 is replaced at once by arrange_groups, which sizes this group from its last box: 218
    // + 17 + 15 = 250.
    GB_BACnet_Serial = make_group("GB_BACnet_Serial", "BACnet_Serial", &GB_BACnet_Serial_Visible, 213);
    QGroupBox* g = GB_BACnet_Serial;
    L_Ser_Baudrate = row_label(g, "L_Ser_Baudrate", row(0));
    CB_Ser_Baudrate = row_list(g, "CB_Ser_Baudrate", FieldLeft, row(0), FieldWidth);
    fill(CB_Ser_Baudrate, BACnetBaudList);
    L_Ser_Parity = row_label(g, "L_Ser_Parity", row(1));
    CB_Ser_Parity = row_list(g, "CB_Ser_Parity", FieldLeft, row(1), FieldWidth);
    fill(CB_Ser_Parity, ParityList);
    L_Ser_Name_Sta = row_label(g, "L_Ser_Name_Sta", row(2));
    E_Ser_Name_Sta = row_field(g, "E_Ser_Name_Sta", row(2));
    E_Ser_Name_Sta->setMaxLength(SerNameLimit);
    L_Ser_ID = row_label(g, "L_Ser_ID", row(3));
    E_Ser_ID = row_field(g, "E_Ser_ID", row(3));
    L_Ser_Max_Master = row_label(g, "L_Ser_Max_Master", row(4));
    E_Ser_Max_Master = row_field(g, "E_Ser_Max_Master", row(4));
    L_Ser_Max_Info_Frames = row_label(g, "L_Ser_Max_Info_Frames", row(5));
    E_Ser_Max_Info_Frames = row_field(g, "E_Ser_Max_Info_Frames", row(5));
    L_Ser_Dev_Ide = row_label(g, "L_Ser_Dev_Ide", row(6));
    E_Ser_Dev_Ide = row_field(g, "E_Ser_Dev_Ide", row(6));
    L_Ser_Network = row_label(g, "L_Ser_Network", row(7));
    E_Ser_Network = row_field(g, "E_Ser_Network", row(7));
    CB_Ser_Desc_Chars_Limit = box(g, "CB_Ser_Desc_Chars_Limit", LabelLeft, row(8) + 2);
}

void SetCommunicationWindow::build_mbus() {
    GB_MBus = make_group("GB_MBus", "MBus", &GB_MBus_Visible, 179);
    QGroupBox* g = GB_MBus;
    // The rows below the node state are placed by the layout.
    L_Meter_Baud = row_label(g, "L_Meter_Baud", 24);
    CB_Meter_Baud = row_list(g, "CB_Meter_Baud", FieldLeft, 24, FieldWidth);
    fill(CB_Meter_Baud, MeterBaudList);
    L_Meter_Par = row_label(g, "L_Meter_Par", 56);
    CB_Meter_Par = row_list(g, "CB_Meter_Par", FieldLeft, 56, FieldWidth);
    fill(CB_Meter_Par, ParityList);
    L_Req_Delay = row_label(g, "L_Req_Delay", 88);
    E_Req_Delay = row_field(g, "E_Req_Delay", 88);
    L_NS_Error_Code = make<QLabel>(g, "L_NS_Error_Code");
    // The node-state text spans two lines (see Set_Lang), hence 30 high and the full group width.
    place(L_NS_Error_Code, LabelLeft, 118, 264, 30);
    L_NS_Error_Code->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    E_NS_Error_Code = row_field(g, "E_NS_Error_Code", 132);
    // Created without a position: arrange_groups places these on every call.
    CB_Use_Fix_C_Field = make<QCheckBox>(g, "CB_Use_Fix_C_Field");
    CB_Fix_C_Field_Value = make<QComboBox>(g, "CB_Fix_C_Field_Value");
    fill(CB_Fix_C_Field_Value, FixCFieldList);
    L_Ext_TimeOut = make<QLabel>(g, "L_Ext_TimeOut");
    E_Ext_TimeOut = make<QLineEdit>(g, "E_Ext_TimeOut");
    CB_Reset_24H = make<QCheckBox>(g, "CB_Reset_24H");
}

void SetCommunicationWindow::build_eth2() {
    GB_Eth2 = make_group("GB_Eth2", "Eth2", &GB_Eth2_Visible, 0);
    QGroupBox* g = GB_Eth2;
    L_Eth2_IP = row_label(g, "L_Eth2_IP", row(0));
    E_Eth2_IP = octet_row(g, "E_Eth2_IP", row(0));
    L_Eth2_SM = row_label(g, "L_Eth2_SM", row(1));
    E_Eth2_SM = octet_row(g, "E_Eth2_SM", row(1));
    CB_Eth2_EN_GAT = box(g, "CB_Eth2_EN_GAT", LabelLeft, row(2) + 2, LabelWidth);
    E_Eth2_GAT = octet_row(g, "E_Eth2_GAT", row(2));

    std::vector<QLineEdit*> order;
    for (const auto* four : {&E_Eth2_IP, &E_Eth2_SM, &E_Eth2_GAT})
        order.insert(order.end(), four->begin(), four->end());
    new OctetDotFilter(order, this);
}

// Every line edit, check box and list of the window sets edited, also when the change comes from
// code such as show_values, which is why on_show clears the flag afterwards.
void SetCommunicationWindow::watch_changes() {
    auto changed = [this] { edited = true; };
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, changed);
    for (QCheckBox* b : findChildren<QCheckBox*>())
        connect(b, &QCheckBox::toggled, this, changed);
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != CB_Type) connect(c, &QComboBox::currentIndexChanged, this, changed);
}

void SetCommunicationWindow::Set_Lang() {
    setWindowTitle(qs(text(msg::CommTitle)));
    set_subject(text(msg::CommSubject));
    Btn_OK->setText(qs(text(msg::CommOk)));
    Btn_Cancel->setText(qs(text(msg::CommCancel)));

    GB_BACnet->setTitle(qs(text(msg::CommBacnetIpGroup)));
    set_label(L_IP, text(msg::CommIpAddress));
    set_label(L_SM, text(msg::CommSubnetMask));
    CB_EN_GAT->setText(qs(text(msg::CommGateway)));
    set_label(L_Port, text(msg::CommPort));
    set_label(L_Name_Sta, text(msg::CommDeviceName));
    set_label(L_Dev_Ide, text(msg::CommDeviceIdentifier));
    CB_Desc_Chars_Limit->setText(qs(text(msg::CommLongDescriptions)));
    CB_EN_BBMD->setText(qs(text(msg::CommEnableBbmd)));
    CB_EN_FDR->setText(qs(text(msg::CommAcceptFdr)));

    GB_BACnet_Serial->setTitle(qs(text(msg::CommBacnetSerialGroup)));
    set_label(L_Ser_Baudrate, text(msg::CommSerialBaudrate));
    set_label(L_Ser_Parity, text(msg::CommSerialParity));
    set_label(L_Ser_ID, text(msg::CommMacAddress));
    set_label(L_Ser_Name_Sta, text(msg::CommSerialDeviceName));
    set_label(L_Ser_Dev_Ide, text(msg::CommDeviceInstance));
    set_label(L_Ser_Max_Master, text(msg::CommMaxMaster));
    set_label(L_Ser_Max_Info_Frames, text(msg::CommMaxInfoFrames));
    set_label(L_Ser_Network, text(msg::CommNetwork));
    CB_Ser_Desc_Chars_Limit->setText(qs(text(msg::CommSerialLongDescriptions)));

    GB_BACnet_Type->setTitle(qs(text(msg::CommBacnetTypeGroup)));
    set_label(L_Type, text(msg::CommType));

    GB_MBus->setTitle(qs(text(msg::CommMBusGroup)));
    set_label(L_Meter_Baud, text(msg::CommMBusBaudrate));
    set_label(L_Meter_Par, text(msg::CommMBusParity));
    set_label(L_Req_Delay, text(msg::CommCyclicDelay));
    // The two texts are joined with a line break to fill the two-line label placed in build_mbus.
    set_label(L_NS_Error_Code, text(msg::CommNodeStateValue) + "\n" + text(msg::CommNodeStateValueEnd));
    CB_Use_Fix_C_Field->setText(qs(text(msg::CommUseFixedCField)));
    set_label(L_Ext_TimeOut, text(msg::CommExtensionTimeout));
    CB_Reset_24H->setText(qs(text(msg::CommResetEvery24h)));

    GB_Eth2->setTitle(qs(text(msg::CommEthernetGroup)));
    set_label(L_Eth2_IP, text(msg::CommEthernetIpAddress));
    set_label(L_Eth2_SM, text(msg::CommEthernetSubnetMask));
    CB_Eth2_EN_GAT->setText(qs(text(msg::CommEthernetGateway)));

    // Each group's arrows get the same two tooltips.
    for (const Fold& f : folds_) {
        f.collapse->setToolTip(qs(text(msg::CommCollapse)));
        f.expand->setToolTip(qs(text(msg::CommExpand)));
    }
}

// Worked example, BACnet/IP with all groups expanded: type group 70 to 128, BACnet group from 134
// with height 207 + 15 = 222 to 356, M-Bus from 362 with height 264 + 15 = 279 to 641, content
// height 641 + 54 = 695.
void SetCommunicationWindow::arrange_groups() {
    GB_BACnet_Type->move(GroupLeft, TypeGroupTop);
    GB_BACnet_Type->show();

    // The lower M-Bus rows are placed here on each call, at fixed positions below the node-state
    // value.
    place(CB_Use_Fix_C_Field, 16, 179, 128, BoxHeight);
    place(CB_Fix_C_Field_Value, 148, 177, 80, FieldHeight);
    place(L_Ext_TimeOut, 16, 213, LabelWidth, 16);
    place(E_Ext_TimeOut, 148, 210, FieldWidth, FieldHeight);
    place(CB_Reset_24H, 16, 247, BoxWidth, BoxHeight);

    const int type = CB_Type->currentIndex();
    // Any variant other than BACnet/IP, MS/TP with Ethernet included, uses the serial group.
    QGroupBox* bacnet = type == TypeBACnetIP ? GB_BACnet : GB_BACnet_Serial;
    if (type == TypeBACnetIP) {
        GB_BACnet->setTitle(qs(text(msg::CommBacnetIpGroup)));
        GB_BACnet->show();
        GB_BACnet_Serial->hide();
    } else {
        GB_BACnet->hide();
        GB_BACnet_Serial->show();
    }
    // Placed under the type group's current bottom, which is already the folded height when that
    // group was just collapsed.
    bacnet->move(GroupLeft, bottom(GB_BACnet_Type) + GroupGap);

    // An expanded group gets its natural height, a folded one only its title line.
    auto height = [](QGroupBox* g, bool expanded, int natural) {
        g->resize(GroupWidth, expanded ? natural : CollapsedHeight);
    };
    height(GB_BACnet, GB_BACnet_Visible, bottom(CB_EN_BBMD) + NaturalMargin);
    height(GB_BACnet_Serial, GB_BACnet_Serial_Visible, bottom(CB_Ser_Desc_Chars_Limit) + NaturalMargin);
    height(GB_MBus, GB_MBus_Visible, bottom(CB_Reset_24H) + NaturalMargin);
    height(GB_Eth2, GB_Eth2_Visible, Eth2Height);
    // The type group alone is not resized while expanded; it keeps its height from construction or
    // from expand_group.
    if (!GB_BACnet_Type_Visible) GB_BACnet_Type->resize(GroupWidth, CollapsedHeight);

    // M-Bus is always shown under the BACnet group; the Ethernet group follows it only for the
    // MS/TP-with-Ethernet variant.
    GB_MBus->move(GroupLeft, bottom(bacnet) + GroupGap);
    GB_MBus->show();
    QGroupBox* last = GB_MBus;
    if (type == TypeMSTPEth2) {
        GB_Eth2->move(GroupLeft, bottom(GB_MBus) + GroupGap);
        GB_Eth2->show();
        last = GB_Eth2;
    } else {
        GB_Eth2->hide();
    }

    // The buttons stand 13 below the last group, on the foot.
    set_content_size({ClientWidth, bottom(last) + ButtonGap + ButtonsToClientBottom});
}

// Only the groups made by make_group may be passed: for any other, find_if returns end and
// dereferencing it is undefined.
SetCommunicationWindow::Fold& SetCommunicationWindow::fold_of(QGroupBox* group) {
    return *std::find_if(folds_.begin(), folds_.end(), [group](const Fold& f) { return f.group == group; });
}

// A collapsed group shows its title line alone. Everything inside it is hidden, not merely clipped,
// so that the tab key cannot reach fields the user does not see.
void SetCommunicationWindow::collapse_group(QGroupBox* group) {
    Fold& f = fold_of(group);
    group->resize(GroupWidth, CollapsedHeight);
    // Only direct children are hidden; their own children disappear with them.
    for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != f.collapse && w != f.expand) w->hide();
    f.collapse->hide();
    f.expand->show();
    *f.expanded = false;
    // arrange_groups moves the groups below up and shrinks the content to match.
    arrange_groups();
}

void SetCommunicationWindow::expand_group(QGroupBox* group) {
    Fold& f = fold_of(group);
    // Showing every direct child also brings back "Accept FDR", which stays outside the group's
    // visible area.
    for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != f.collapse && w != f.expand) w->show();
    f.expand->hide();
    f.collapse->show();
    *f.expanded = true;
    // A height of 0 leaves the group as it is; arrange_groups then sizes every group but the type
    // group anyway.
    if (f.reexpand_height > 0) group->resize(GroupWidth, f.reexpand_height);
    arrange_groups();
}

// Marks the window changed also when show_values calls it; on_show clears edited after that.
void SetCommunicationWindow::type_changed() {
    edited = true;
    arrange_groups();
}

// Every field is read, including those of hidden or folded groups, so the values of variants not
// shown are written back as they were loaded.
ParGen SetCommunicationWindow::values() const {
    ParGen p;
    p.BACnet_IP = octets_of(E_IP);
    p.BACnet_SM = octets_of(E_SM);
    p.BACnet_GAT = octets_of(E_GAT);
    p.BACnet_EN_GAT = CB_EN_GAT->isChecked();
    p.BACnet_PORT = ss(E_Port->text());
    p.BACnet_NAME_STA = ss(E_Name_Sta->text());
    p.BACnet_DEV_IDE = ss(E_Dev_Ide->text());
    p.BACnet_Desc_Chars_Limit = CB_Desc_Chars_Limit->isChecked();
    p.BACnet_EN_BBMD = CB_EN_BBMD->isChecked();
    p.BACnet_EN_FDR = CB_EN_FDR->isChecked();
    p.BACnet_Type = CB_Type->currentIndex();
    p.BACnet_Ser_Baudrate = CB_Ser_Baudrate->currentIndex();
    p.BACnet_Ser_Parity = CB_Ser_Parity->currentIndex();
    p.BACnet_Ser_ID = ss(E_Ser_ID->text());
    p.BACnet_Ser_NAME_STA = ss(E_Ser_Name_Sta->text());
    p.BACnet_Ser_Max_Master = ss(E_Ser_Max_Master->text());
    p.BACnet_Ser_Max_Info_Frames = ss(E_Ser_Max_Info_Frames->text());
    p.BACnet_Ser_DEV_IDE = ss(E_Ser_Dev_Ide->text());
    p.BACnet_Ser_Network = ss(E_Ser_Network->text());
    p.BACnet_Ser_Desc_Chars_Limit = CB_Ser_Desc_Chars_Limit->isChecked();
    p.Eth2_IP = octets_of(E_Eth2_IP);
    p.Eth2_SM = octets_of(E_Eth2_SM);
    p.Eth2_GAT = octets_of(E_Eth2_GAT);
    p.Eth2_EN_GAT = CB_Eth2_EN_GAT->isChecked();
    p.Meter_Baud = CB_Meter_Baud->currentIndex();
    p.Meter_Par = CB_Meter_Par->currentIndex();
    p.Meter_Req_Delay = ss(E_Req_Delay->text());
    p.Meter_NS_Error_Code = ss(E_NS_Error_Code->text());
    p.Enable_Use_Fix_C_Field = CB_Use_Fix_C_Field->isChecked();
    p.Use_Fix_C_Field_Value = CB_Fix_C_Field_Value->currentIndex();
    p.Meter_Extention_TimeOut = ss(E_Ext_TimeOut->text());
    p.Reset_24H = CB_Reset_24H->isChecked();
    return p;
}

void SetCommunicationWindow::show_values(const ParGen& p) {
    show_octets(E_IP, p.BACnet_IP);
    show_octets(E_SM, p.BACnet_SM);
    show_octets(E_GAT, p.BACnet_GAT);
    CB_EN_GAT->setChecked(p.BACnet_EN_GAT);
    E_Port->setText(qs(p.BACnet_PORT));
    show_name(E_Name_Sta, p.BACnet_NAME_STA, NameLimit);
    E_Dev_Ide->setText(qs(p.BACnet_DEV_IDE));
    CB_Desc_Chars_Limit->setChecked(p.BACnet_Desc_Chars_Limit);
    CB_EN_BBMD->setChecked(p.BACnet_EN_BBMD);
    CB_EN_FDR->setChecked(p.BACnet_EN_FDR);
    // setCurrentIndex emits its change signal only when the index actually differs, hence the
    // explicit call below.
    CB_Type->setCurrentIndex(p.BACnet_Type);
    type_changed(); // also when the variant is the one already shown
    CB_Ser_Baudrate->setCurrentIndex(p.BACnet_Ser_Baudrate);
    CB_Ser_Parity->setCurrentIndex(p.BACnet_Ser_Parity);
    E_Ser_ID->setText(qs(p.BACnet_Ser_ID));
    show_name(E_Ser_Name_Sta, p.BACnet_Ser_NAME_STA, SerNameLimit);
    E_Ser_Max_Master->setText(qs(p.BACnet_Ser_Max_Master));
    E_Ser_Max_Info_Frames->setText(qs(p.BACnet_Ser_Max_Info_Frames));
    E_Ser_Dev_Ide->setText(qs(p.BACnet_Ser_DEV_IDE));
    E_Ser_Network->setText(qs(p.BACnet_Ser_Network));
    CB_Ser_Desc_Chars_Limit->setChecked(p.BACnet_Ser_Desc_Chars_Limit);
    show_octets(E_Eth2_IP, p.Eth2_IP);
    show_octets(E_Eth2_SM, p.Eth2_SM);
    show_octets(E_Eth2_GAT, p.Eth2_GAT);
    CB_Eth2_EN_GAT->setChecked(p.Eth2_EN_GAT);
    CB_Meter_Baud->setCurrentIndex(p.Meter_Baud);
    CB_Meter_Par->setCurrentIndex(p.Meter_Par);
    E_Req_Delay->setText(qs(p.Meter_Req_Delay));
    E_NS_Error_Code->setText(qs(p.Meter_NS_Error_Code));
    CB_Use_Fix_C_Field->setChecked(p.Enable_Use_Fix_C_Field);
    CB_Fix_C_Field_Value->setCurrentIndex(p.Use_Fix_C_Field_Value);
    E_Ext_TimeOut->setText(qs(p.Meter_Extention_TimeOut));
    CB_Reset_24H->setChecked(p.Reset_24H);
}

void SetCommunicationWindow::on_show() {
    // When the file cannot be read, document_read returns false and the fields and edited are left
    // as they were.
    const Loaded<ParGen> loaded = read_pargen(ctx_.state.ParGenFile);
    if (!document_read(loaded)) return;
    show_values(loaded.value());
    // Cleared last, because filling the fields above has set it.
    edited = false;
}

// Keeps the window's frame, title bar included, from lying above the top of its screen; with no
// screen known the limit is 0.
void SetCommunicationWindow::on_activate() {
    const QScreen* screen = this->screen();
    const int top = screen ? screen->geometry().top() : 0;
    if (frameGeometry().top() < top) move(x(), top);
}

bool SetCommunicationWindow::event(QEvent* e) {
    // The check runs before the base class handles the activation.
    if (e->type() == QEvent::WindowActivate) on_activate();
    return GwDialog::event(e);
}

// The parameters are checked before anything is written; on either failure the window stays open
// with the user's input.
void SetCommunicationWindow::ok_clicked() {
    const ParGen p = values();
    if (!ctx_.report(check_communication_parameters(p))) return;
    if (!ctx_.prompts.report(write_pargen(ctx_.state.ParGenFile, p))) return;
    accept();
}

void SetCommunicationWindow::cancel_clicked() {
    // An unchanged window closes at once; otherwise it closes only when the user answers yes, with
    // No offered as the default.
    if (edited && !ctx_.prompts.confirm_yes_no(text(msg::ExitWithoutSaving), Answer::No)) return;
    reject();
}

} // namespace gw

#include "core/image/mbus_section.hpp"

#include <vector>

#include "core/image/image_text.hpp"

namespace gw::update {

namespace {

// M-Bus data field code of a Dimension.
std::uint8_t data_field_code(std::uint8_t dimension) {
    static constexpr std::uint8_t codes[] = {1, 2, 4, 7, 3, 6, 5, 13};
    return dimension < 8 ? codes[dimension] : 2;
}

// The records are assembled in one block and written whole: numbers little-endian unless said, each cut
// to its field.
struct Block {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;

    void u8(std::uint64_t v) { bytes[at++] = static_cast<std::uint8_t>(v); }
    void u16(std::uint64_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint64_t v) {
        u16(v);
        u16(v >> 16);
    }
    void u32_big_endian(std::uint64_t v) {
        u8(v >> 24);
        u8(v >> 16);
        u8(v >> 8);
        u8(v);
    }
};

} // namespace

std::uint64_t write_mbus_records(ByteWriter& out, const NodeLists& lists, std::size_t first,
                                 std::size_t count, std::uint64_t table_address) {
    std::uint64_t variables = 0;
    std::uint64_t string_bytes = 0;
    for (std::size_t i = first; i < first + count; ++i)
        for (const TMBus_Variabile& v : lists.node(i).Vars()) {
            ++variables;
            string_bytes += v.Len_VIF_ASCII;
        }
    const std::uint64_t variable_table = table_address + layout::NodeRecordSize * count;
    const std::uint64_t strings = variable_table + layout::VariableRecordSize * variables;

    Block r;
    r.bytes.resize(layout::NodeRecordSize * count + layout::VariableRecordSize * variables + string_bytes);
    std::uint64_t next_variable = variable_table;
    for (std::size_t i = first; i < first + count; ++i) {
        const TMBus_Nodo& n = lists.node(i);
        const TMBus_Add_Nodo& a = lists.adds[i];
        r.u8(n.ID_Type);
        r.u32_big_endian(n.ID);
        r.u16(n.Vars().size());
        r.u32(next_variable); // Add
        r.u8(n.SND_NKE);
        r.u8(n.Reset_App);
        r.u8(n.Node_State);
        r.u16(a.Add_NS);
        r.u8(n.Ident_Num);
        r.u16(a.Add_IN);
        r.u8(n.BCDtoINT_IN);
        r.u8(n.Swap_IN);
        r.u8(n.Var_Type);
        r.u8(n.Cut_After);
        next_variable += layout::VariableRecordSize * n.Vars().size();
    }

    std::uint64_t next_string = strings;
    for (std::size_t i = first; i < first + count; ++i) {
        const TMBus_Nodo& n = lists.node(i);
        const std::uint32_t* offset = lists.value_offsets.data() + lists.first_value[i];
        for (const TMBus_Variabile& v : n.Vars()) {
            r.u8(v.Type_Of_Data);
            r.u8(v.Function_Field);
            r.u8(data_field_code(v.Dimension));
            r.u16(*offset++);
            r.u8(v.Unita);
            r.u32(v.Storage_Num);
            r.u32(v.Tarif);
            r.u8(v.VIFE);
            r.u8(v.BCDtoINT);
            r.u8(v.Length);
            r.u8(v.Len_VIF_ASCII);
            r.u32(next_string); // Address_VIF_ASCII
            r.u8(v.Position);
            r.u8(v.Post_Ope);
            next_string += v.Len_VIF_ASCII;
        }
    }

    // Unit strings are stored one byte per character, last character first, without terminator. A text
    // of fewer characters than its count leaves the rest zero.
    for (std::size_t i = first; i < first + count; ++i)
        for (const TMBus_Variabile& v : lists.node(i).Vars()) {
            if (v.Len_VIF_ASCII == 0) continue;
            const std::string unit = image_text(v.VIF_ASCII);
            const std::size_t len = std::min<std::size_t>(v.Len_VIF_ASCII, unit.size());
            for (std::size_t k = len; k > 0; --k)
                r.u8(static_cast<std::uint8_t>(unit[k - 1]));
            r.at += v.Len_VIF_ASCII - len;
        }
    out.bytes(std::span<const std::uint8_t>(r.bytes));
    return next_string;
}

void build_wired_section(ImageBuffer& mbus, const NodeLists& lists, std::uint32_t base,
                         const std::optional<MBusLine>& line) {
    ByteWriter out(mbus.all());
    out.u8(0x20);
    out.u32(base + layout::MBusHeaderSize);
    out.u32(0); // trailer address, below
    out.u32(0);
    const std::uint64_t trailer =
        write_mbus_records(out, lists, 0, lists.wired.size(), base + layout::MBusHeaderSize);
    out.patch_u32(5, trailer);
    if (line) {
        out.u8(line->Meter_Baud);
        out.u8(line->Meter_Par);
        out.u16(line->Meter_Req_Delay);
        out.u8(line->Meter_NS_Error_Code);
        out.u8(lists.wired.size());
        out.u32(line->Meter_Req_Delay);
    }
    mbus.length = out.position();
}

void build_wireless_area(ImageBuffer& wireless, const NodeLists& lists) {
    ByteWriter out(wireless.all());
    write_mbus_records(out, lists, lists.wired.size(), lists.wireless.size(), 0);
    wireless.length = out.position();
}

void fill_wireless_devices(WirelessDeviceTable& table, const NodeLists& lists) {
    for (std::size_t i = 0; i < lists.wireless.size() && i < layout::WirelessDevices; ++i) {
        const WirelessDevice& d = lists.wireless[i].source->device;
        ByteWriter out(table, i * layout::WirelessDeviceRecordSize);
        out.u16(d.ManID);
        out.u32(d.Add);
        out.u8(d.Ver);
        out.u8(d.DevType);
        out.bytes(std::span<const std::uint8_t>(d.Key));
        out.u8(d.En_Key);
        out.zeros(7);
    }
}

void build_legacy_section(ImageBuffer& mbus, const NodeLists& lists, const std::optional<MBusLine>& line) {
    ByteWriter out(mbus.all(), layout::LegacyMBusOffset);
    const std::uint64_t table = layout::LegacyMBusOffset + layout::LegacyMBusHeaderSize;
    out.u8(0x20);
    out.u32(table);
    out.u32(0); // trailer offset, below
    const std::uint64_t trailer = write_mbus_records(out, lists, 0, lists.node_count(), table);
    out.patch_u32(layout::LegacyMBusOffset + 5, trailer);
    if (line) {
        out.u8(line->Meter_Baud);
        out.u8(line->Meter_Par);
        out.u16(line->Meter_Req_Delay);
        out.u8(line->Meter_NS_Error_Code);
        out.u8(lists.node_count());
    }
    mbus.length = out.position();
}

} // namespace gw::update

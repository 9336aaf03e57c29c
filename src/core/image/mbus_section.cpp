/*
 * Writes M-Bus data into image buffers in three forms. The wired section has a 13-byte header and
 * the full line trailer. The legacy section sits at offset 2048 of bank1.bin, with a 9-byte header
 * and a shortened trailer. The wireless area holds bare records. Each form goes through
 * write_mbus_records, which lays out node records, then variable records, then unit strings, and
 * returns the address after the last string. write_section patches that address into the header as
 * the trailer address. Wireless nodes are indexed after the wired ones in the same lists.
 */
#include "core/image/mbus_section.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/image/image_text.hpp"
#include "core/image/mbus_record_layout.hpp"

namespace gw::update {

namespace {

// M-Bus data field code of a Dimension.
std::uint8_t data_field_code(std::uint8_t dimension) {
    static constexpr std::uint8_t codes[] = {1, 2, 4, 7, 3, 6, 5, 13};
    // Dimensions 0 to 7 take their code from the table; any larger value gives 2.
    return dimension < 8 ? codes[dimension] : 2;
}

// The M-Bus line after the records, its first `size` bytes.
void write_line_trailer(ByteWriter& out, const MBusLine& line, std::size_t nodes, std::size_t size) {
    using namespace line_trailer;
    std::array<std::uint8_t, Size> trailer{};
    put_field(trailer, MeterBaud, line.Meter_Baud);
    put_field(trailer, MeterParity, line.Meter_Par);
    put_field(trailer, RequestDelay, line.Meter_Req_Delay);
    put_field(trailer, NodeStateErrorCode, line.Meter_NS_Error_Code);
    put_field(trailer, NodeCount, nodes);
    // Both delay fields take the same value, the second one in four bytes.
    put_field(trailer, RequestDelay32, line.Meter_Req_Delay);
    // The legacy form passes line_trailer::LegacySize, so only the first six bytes, up to and
    // including the node count, are written.
    out.bytes(std::span<const std::uint8_t>(trailer).first(size));
}

// Header, records of the first `nodes` nodes, and the trailer when ParGen.xml exists. The section's
// addresses count from `base`, the address of its first byte.
void write_section(ByteWriter& out, const MBusSectionLayout& form, std::uint64_t base,
                   const ImageMeterLists& lists, std::size_t nodes, const std::optional<MBusLine>& line) {
    const std::size_t start = out.position();
    const std::uint64_t table = base + form.header_size;
    // Sized for the wired header; the legacy form writes only its first nine bytes.
    std::array<std::uint8_t, section_header::Size> header{};
    put_field(header, section_header::Header, section_header::Mark);
    // Node records begin right after the header: in the legacy form with base 2048, the node table
    // is at 2057.
    put_field(header, form.node_table, table);
    out.bytes(std::span<const std::uint8_t>(header).first(form.header_size));
    const std::uint64_t trailer = write_mbus_records(out, lists, 0, nodes, table);
    // Both forms keep the trailer address at byte 5, patched once the records are written and
    // their end is known.
    out.patch_u32(start + form.trailer.offset, trailer);
    // Without a line, the section ends after the unit strings.
    if (line) write_line_trailer(out, *line, nodes, form.trailer_size);
}

} // namespace

std::uint64_t write_mbus_records(ByteWriter& out, const ImageMeterLists& lists, std::size_t first,
                                 std::size_t count, std::uint64_t table_address) {
    std::uint64_t variables = 0;
    std::uint64_t string_bytes = 0;
    // A first pass counts variables and unit-string bytes, so every address is known before any
    // record is written.
    for (std::size_t i = first; i < first + count; ++i)
        for (const IncludedValue& v : lists.node(i).values()) {
            ++variables;
            string_bytes += v.Len_VIF_ASCII;
        }
    const std::uint64_t variable_table = table_address + node_record::Size * count;
    // With table_address 13, two nodes and three variables, the variable records start at 13 +
    // 2×23 = 59 and the strings at 59 + 3×24 = 131.
    const std::uint64_t strings = variable_table + variable_record::Size * variables;

    // The records are assembled in one block and written whole.
    std::vector<std::uint8_t> block(node_record::Size * count + variable_record::Size * variables +
                                    string_bytes);
    // next_record carves consecutive spans off the block. The block was sized from the same
    // counts, so the three loops fill it exactly.
    std::span<std::uint8_t> rest(block);
    const auto next_record = [&rest](std::size_t size) {
        const std::span<std::uint8_t> record = rest.first(size);
        rest = rest.subspan(size);
        return record;
    };

    std::uint64_t next_variable = variable_table;
    for (std::size_t i = first; i < first + count; ++i) {
        using namespace node_record;
        const ListedMeter& n = lists.node(i);
        // value_addresses, first_value and value_offsets are indexed by node position across wired
        // and wireless nodes together, matching lists.node(i).
        const MeterValueAddresses& a = lists.value_addresses[i];
        const std::span<std::uint8_t> r = next_record(Size);
        put_field(r, IdType, n.ID_Type);
        put_field(r, Id, n.ID);
        put_field(r, VariableCount, n.values().size());
        put_field(r, FirstVariableAddress, next_variable);
        put_field(r, SendSndNke, n.SND_NKE);
        put_field(r, ResetApplication, n.Reset_App);
        put_field(r, NodeState, n.Node_State);
        put_field(r, NodeStateOffset, a.node_state_address);
        put_field(r, IdentificationNumber, n.Ident_Num);
        put_field(r, IdentificationNumberOffset, a.identification_number_address);
        put_field(r, IdentificationBcdToInt, n.BCDtoINT_IN);
        put_field(r, SwapIdentification, n.Swap_IN);
        put_field(r, VariableListKind, n.Var_Type);
        put_field(r, CutAfter, n.Cut_After);
        // Advances by 24 bytes per variable, so a node without variables shares its first-variable
        // address with the next node.
        next_variable += variable_record::Size * n.values().size();
    }

    std::uint64_t next_string = strings;
    for (std::size_t i = first; i < first + count; ++i) {
        using namespace variable_record;
        const ListedMeter& n = lists.node(i);
        // A node's value offsets are consecutive from first_value[i], one per value in the node's
        // order.
        const std::uint32_t* offset = lists.value_offsets.data() + lists.first_value[i];
        for (const IncludedValue& v : n.values()) {
            const std::span<std::uint8_t> r = next_record(Size);
            put_field(r, TypeOfData, v.Type_Of_Data);
            put_field(r, FunctionField, v.Function_Field);
            put_field(r, DataFieldCode, data_field_code(v.Dimension));
            put_field(r, ValueOffset, *offset++);
            put_field(r, Unit, v.unit);
            put_field(r, StorageNumber, v.Storage_Num);
            put_field(r, Tariff, v.Tarif);
            put_field(r, Vife, v.VIFE);
            put_field(r, BcdToInt, v.BCDtoINT);
            put_field(r, Length, v.Length);
            put_field(r, UnitTextLength, v.Len_VIF_ASCII);
            put_field(r, UnitTextAddress, next_string);
            put_field(r, Position, v.Position);
            put_field(r, PostOperation, v.Post_Ope);
            next_string += v.Len_VIF_ASCII;
        }
    }

    // Unit strings are stored one byte per character, last character first, without terminator. A text
    // of fewer characters than its count leaves the rest zero.
    for (std::size_t i = first; i < first + count; ++i)
        for (const IncludedValue& v : lists.node(i).values()) {
            if (v.Len_VIF_ASCII == 0) continue;
            const std::span<std::uint8_t> text = next_record(v.Len_VIF_ASCII);
            const std::string unit = image_text(v.VIF_ASCII);
            // "kWh" with a count of 5 gives h, W, k, 0, 0; "m3/h" with a count of 2 gives 3, m.
            const std::size_t len = std::min<std::size_t>(v.Len_VIF_ASCII, unit.size());
            for (std::size_t k = 0; k < len; ++k)
                text[k] = static_cast<std::uint8_t>(unit[len - 1 - k]);
        }
    out.bytes(std::span<const std::uint8_t>(block));
    // The address just past the last string, used by write_section as the section's trailer
    // address.
    return next_string;
}

void build_wired_section(ImageBuffer& mbus, const ImageMeterLists& lists, std::uint32_t base,
                         const std::optional<MBusLine>& line) {
    ByteWriter out(mbus.all());
    write_section(out, WiredSection, base, lists, lists.wired.size(), line);
    mbus.length = out.position();
}

void build_wireless_area(ImageBuffer& wireless, const ImageMeterLists& lists) {
    ByteWriter out(wireless.all());
    // The wireless area has no header or trailer. Its addresses count from 0, and its nodes follow
    // the wired nodes in the lists.
    write_mbus_records(out, lists, lists.wired.size(), lists.wireless.size(), 0);
    wireless.length = out.position();
}

void fill_wireless_devices(WirelessDeviceTable& table, const ImageMeterLists& lists) {
    using namespace wireless_device_record;
    // At most 32 devices are written; table entries past the list are left as they were.
    for (std::size_t i = 0; i < lists.wireless.size() && i < layout::WirelessDevices; ++i) {
        const WirelessDevice& d = lists.wireless[i].source->device;
        const std::span<std::uint8_t> r = std::span(table).subspan(i * Size, Size);
        // Zeroed before its fields are set, so no byte from an earlier build remains in the
        // record.
        std::fill(r.begin(), r.end(), std::uint8_t{0});
        put_field(r, Manufacturer, d.ManID);
        put_field(r, Address, d.Add);
        put_field(r, Version, d.Ver);
        put_field(r, DeviceType, d.DevType);
        put_field_bytes(r, Key, std::span<const std::uint8_t>(d.Key));
        put_field(r, KeyEnabled, d.En_Key);
    }
}

void build_legacy_section(ImageBuffer& mbus, const ImageMeterLists& lists,
                          const std::optional<MBusLine>& line) {
    ByteWriter out(mbus.all(), layout::LegacyMBusOffset);
    // The writer starts at offset 2048 with base 2048, so section addresses equal file offsets.
    // The buffer's length then includes the legacy block before the section.
    write_section(out, LegacySection, layout::LegacyMBusOffset, lists, lists.node_count(), line);
    mbus.length = out.position();
}

} // namespace gw::update

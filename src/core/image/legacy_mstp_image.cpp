/*
 * Builds the legacy MS/TP image into the M-Bus buffer from front to back. The parts are a header,
 * the M-Bus node and variable records, an object record table aligned to four bytes, the name
 * area, and a trailer of serial and meter settings. Header offsets are patched as each part's
 * position becomes known. Records and names are first filled into the shared ObjectTable and then
 * copied into the buffer. A refusal from the object checks returns before any object data is
 * written.
 */
#include "core/image/legacy_mstp_image.hpp"

#include <array>
#include <span>

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/image/byte_writer.hpp"
#include "core/image/mbus_section.hpp"
#include "core/image/mstp_image_layout.hpp"

namespace gw::update {

namespace {

namespace el = pargen_schema;

void write_trailer(ByteWriter& out, const ParGenReader& pargen, int bacnet_type, std::size_t nodes,
                   const ObjectCounts& c) {
    using namespace mstp_trailer;
    const auto& defaults = pargen_defaults::image;
    const auto& trailer = pargen_defaults::mstp_trailer;
    const MBusLine line = read_mbus_line(pargen);
    std::array<std::uint8_t, Size> t{};
    // SecondEthernet is 1 only for TypeMSTPEth2, and 0 for every other BACnet type.
    put_field(t, SecondEthernet, bacnet_type == TypeMSTPEth2 ? 1 : 0);
    put_field(t, BacnetBaud, pargen.number_or(el::BACnet_Ser_Baudrate, trailer.BACnet_Ser_Baudrate));
    put_field(t, BacnetParity, pargen.number_or(el::BACnet_Ser_Parity, defaults.BACnet_Ser_Parity));
    put_field(t, MacAddress, pargen.number_or(el::BACnet_Ser_ID, defaults.BACnet_Ser_ID));
    put_field(t, MeterBaud, line.Meter_Baud);
    put_field(t, MeterParity, line.Meter_Par);
    put_field(t, RequestDelay, line.Meter_Req_Delay);
    put_field(t, NodeCount, nodes);
    put_field(t, NodeStateErrorCode, line.Meter_NS_Error_Code);
    put_field(t, AnalogInputCount, c.analog_input);
    put_field(t, DateTimeCount, c.datetime);
    put_field(t, PositiveIntegerCount, c.positive_integer);
    put_field(t, StringCount, c.string);
    // A name longer than the field is not cut: the field stays empty.
    const std::string name =
        image_text(pargen.text_or(el::BACnet_Ser_NAME_STA, defaults.BACnet_Ser_NAME_STA), SIZE_MAX);
    if (name.size() <= DeviceName.size) put_field_bytes(t, DeviceName, name);
    // The MAC address is stored a second time. When ParGen.xml lacks the element, this copy takes
    // the trailer's own default instead of the image default used above.
    put_field(t, MacAddressAgain, pargen.number_or(el::BACnet_Ser_ID, trailer.BACnet_Ser_ID_repeated));
    put_field(t, ObjectCount, c.total());
    out.bytes(std::span<const std::uint8_t>(t));
}

} // namespace

MsTpImageResult BuildLegacyMsTpImage(ImageBuffer& mbus, ObjectTable& table, const ImageMeterLists& lists,
                                     const ParGenReader& pargen, int bacnet_type, bool& object_limit) {
    MsTpImageResult result;
    ByteWriter out(mbus.all());
    std::array<std::uint8_t, mstp_header::Size> header{}; // the other offsets below
    // The M-Bus records start right after the header, so the node table offset is the header size,
    // and write_mbus_records counts addresses from there.
    put_field(header, mstp_header::NodeTableOffset, mstp_header::Size);
    out.bytes(std::span<const std::uint8_t>(header));
    write_mbus_records(out, lists, 0, lists.node_count(), mstp_header::Size);

    // Without ParGen.xml the caller's object_limit stands.
    if (pargen.exists()) object_limit = pargen.flag(el::BACnet_Desc_Chars_Limit);
    const std::size_t name_length = object_limit ? layout::LongNameLength : layout::ShortNameLength;

    // Rounds up to a multiple of four: position 1234 gives 1236, and 1236 stays.
    out.pad_to((out.position() + 3) / 4 * 4);
    const std::size_t records_offset = out.position();
    out.patch_u32(mstp_header::ObjectRecordsOffset.offset, records_offset);

    const std::vector<ObjectEntry> entries = collect_objects(lists, ObjectRule::Legacy, nullptr);
    result.counts = count_objects(entries);
    result.refusal = object_table_refusal(entries, layout::MaxObjectRecords, name_length);
    if (result.refusal) return result;

    const std::size_t records_size = entries.size() * object_record::Size;
    // The names follow the records in the file, so their address is the name base plus the name
    // area's file offset. With records at 0x400 taking 0x200 bytes, the names start at 0x124600.
    fill_object_table(table, entries,
                      static_cast<std::uint32_t>(layout::LegacyMsTpNameBase + records_offset + records_size),
                      name_length);
    out.bytes(std::span<const std::uint8_t>(table.records.data(), records_size));
    out.bytes(std::span<const std::uint8_t>(table.names));
    // Patched even without ParGen.xml, in which case it equals the image's length.
    out.patch_u32(mstp_header::TrailerOffset.offset, out.position());

    if (pargen.exists()) write_trailer(out, pargen, bacnet_type, lists.node_count(), result.counts);
    mbus.length = out.position();
    return result;
}

} // namespace gw::update

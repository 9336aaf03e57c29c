#include "core/image/legacy_mstp_image.hpp"

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/image/byte_writer.hpp"
#include "core/image/mbus_section.hpp"

namespace gw::update {

namespace {

namespace el = pargen_schema;

void write_trailer(ByteWriter& out, const ParGenReader& pargen, int bacnet_type, std::size_t nodes,
                   const ObjectCounts& c) {
    const auto& defaults = pargen_defaults::image;
    const auto& trailer = pargen_defaults::mstp_trailer;
    const MBusLine line = read_mbus_line(pargen);
    out.u8(bacnet_type == TypeMSTPEth2 ? 1 : 0);
    out.u8(pargen.number_or(el::BACnet_Ser_Baudrate, trailer.BACnet_Ser_Baudrate));
    out.u8(pargen.number_or(el::BACnet_Ser_Parity, defaults.BACnet_Ser_Parity));
    out.u8(pargen.number_or(el::BACnet_Ser_ID, defaults.BACnet_Ser_ID));
    out.u8(line.Meter_Baud);
    out.u8(line.Meter_Par);
    out.u16(line.Meter_Req_Delay);
    out.u8(nodes);
    out.u8(line.Meter_NS_Error_Code);
    out.u32(c.analog_input);
    out.zeros(16);
    out.u32(c.datetime);
    out.u32(c.positive_integer);
    out.u32(c.string);
    // A name longer than the field is not cut: the field stays empty.
    std::string name =
        image_text(pargen.text_or(el::BACnet_Ser_NAME_STA, defaults.BACnet_Ser_NAME_STA), SIZE_MAX);
    if (name.size() > 16) name.clear();
    name.resize(16, '\0');
    out.bytes(name);
    out.u32(pargen.number_or(el::BACnet_Ser_ID, trailer.BACnet_Ser_ID_repeated));
    out.u32(c.total());
}

} // namespace

MsTpImageResult BuildLegacyMsTpImage(ImageBuffer& mbus, ObjectTable& table, const NodeLists& lists,
                                     const ParGenReader& pargen, int bacnet_type, bool& object_limit) {
    MsTpImageResult result;
    ByteWriter out(mbus.all());
    out.u32(layout::MsTpHeaderSize);
    out.u32(0); // object records, below
    out.u32(0); // trailer, below
    write_mbus_records(out, lists, 0, lists.node_count(), layout::MsTpHeaderSize);

    if (pargen.exists()) object_limit = pargen.flag(el::BACnet_Desc_Chars_Limit);
    const std::size_t name_length = object_limit ? layout::LongNameLength : layout::ShortNameLength;

    out.pad_to((out.position() + 3) / 4 * 4);
    const std::size_t records_offset = out.position();
    out.patch_u32(4, records_offset);

    const std::vector<ObjectEntry> entries = collect_objects(lists, ObjectRule::Legacy, nullptr);
    result.counts = count_objects(entries);
    result.refusal = object_table_refusal(entries, layout::MaxObjectRecords, name_length);
    if (result.refusal) return result;

    const std::size_t records_size = entries.size() * layout::ObjectRecordSize;
    fill_object_table(table, entries,
                      static_cast<std::uint32_t>(layout::LegacyMsTpNameBase + records_offset + records_size),
                      name_length);
    out.bytes(std::span<const std::uint8_t>(table.records.data(), records_size));
    out.bytes(std::span<const std::uint8_t>(table.names));
    out.patch_u32(8, out.position());

    if (pargen.exists()) write_trailer(out, pargen, bacnet_type, lists.node_count(), result.counts);
    mbus.length = out.position();
    return result;
}

} // namespace gw::update

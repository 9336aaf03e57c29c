/*
 * Sets a parameter record to its reset values and writes a record out as a sealed parameter block.
 * reset clears every byte before writing the fixed fields, so any field it does not name stays
 * zero. write_parameter_block copies the record into a zeroed block, has seal_block fill in the
 * checksum, and then appends the whole block to the writer.
 */
#include "core/image/parameter_record.hpp"

#include <algorithm>

#include "core/image/block_checksum.hpp"

namespace gw::update {

void ParameterRecord::reset() {
    using namespace parameter_block;
    // Clearing comes first because put and put_bytes touch only their own field, and every byte
    // left unnamed must read as zero.
    bytes_.fill(0);
    put(Fixed0, 125000);
    put(Fixed4, 125000);
    put(MsTpBaud, 9600);
    put_bytes(IpAddress, "\xC0\xA8\x02\xCD"); // 192.168.2.205
    // The literal converts to a string_view whose length stops at its first zero byte, so three
    // bytes are copied and the fourth byte comes from the zero fill.
    put_bytes(SubnetMask, "\xFF\xFF\xFF\x00");
    put_bytes(Gateway, "\xFF\xFF\xFF\xFF");
    put(Fixed52, 10000);
    put(Fixed54, 10001);
    put(Fixed56, 10001);
    put(Fixed58, 10);
    put(Fixed60, 9600);
    put(MBusBaud, 2400);
    put(Fixed529, 1);
    put_bytes(Fixed532To539, "\x08\x08\x08\x08\x08\x08\x08\x08");
    put_bytes(Fixed559To562, "\x01\x01\x01\x01");
    put(Fixed570, 0xBF);
    put(Fixed590, 1);
    put(WirelessTableAddress, layout::K310WirelessTableAddress);
}

void write_parameter_block(ByteWriter& out, const ParameterRecord& record) {
    // Value-initialisation zeroes the bytes between the record's end and the checksum, and
    // seal_block works on this copy, so the const record is left as it was.
    std::array<std::uint8_t, layout::ParameterBlockSize> block{};
    std::copy(record.bytes().begin(), record.bytes().end(), block.begin());
    seal_block(block);
    out.bytes(std::span<const std::uint8_t>(block));
}

} // namespace gw::update

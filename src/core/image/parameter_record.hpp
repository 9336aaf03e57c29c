#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/image/byte_writer.hpp"
#include "core/image/parameter_block_layout.hpp"

namespace gw::update {

// The 1,820-byte parameter record: the fields of the parameter block, in block order.
class ParameterRecord {
public:
    ParameterRecord() { reset(); }

    // The reset values; every other byte zero.
    void reset();

    void put(const Field& f, std::uint64_t v) { put_field(bytes_, f, v); }
    std::uint64_t get(const Field& f) const { return get_field(bytes_, f); }
    // Copies `data` into a field, cut to fit, the rest zero.
    void put_bytes(const Field& f, std::string_view data) { put_field_bytes(bytes_, f, data); }
    // One byte of a byte list.
    void put_byte(const Field& f, std::size_t index, std::uint8_t v) {
        if (index < f.size) put_le(bytes_, f.offset + index, 1, v);
    }

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, parameter_block::RecordSize> bytes_{};
};

// Appends the 2,048-byte parameter block: the record, zero bytes, the checksum.
void write_parameter_block(ByteWriter& out, const ParameterRecord& record);

} // namespace gw::update

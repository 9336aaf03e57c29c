#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The fields of the bank layouts. Each layout is one table of fields; the builder writes through it and
// the inspector reads through it, so an offset or a size is written down once.
namespace gw::update {

// How a field's bytes read.
enum class FieldKind {
    Number,    // little-endian
    Hex,       // little-endian, best read in hexadecimal
    BigEndian, // most significant byte first
    Ip,        // four octets, first octet first
    IpNumber,  // a little-endian number whose most significant byte is the first octet
    Text,      // one byte per character, ended by a zero byte or the field's end
    ByteList,  // bytes each read on their own
};

// One field of a layout, named as the layout names it; the offset counts from the record's start.
struct Field {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t size = 0;
    FieldKind kind = FieldKind::Number;

    constexpr std::size_t end() const { return offset + size; }
};

// Whether the fields lie one after the other, in order, within `size` bytes; with `whole`, they fill
// them without a gap.
constexpr bool fields_in_order(std::span<const Field> fields, std::size_t size, bool whole = false) {
    std::size_t next = 0;
    for (const Field& f : fields) {
        if (f.size == 0 || f.offset < next || (whole && f.offset != next)) return false;
        next = f.end();
    }
    return next <= size && (!whole || next == size);
}

// The leading fields of an ordered table that lie within its first `size` bytes.
constexpr std::span<const Field> fields_within(std::span<const Field> fields, std::size_t size) {
    std::size_t n = 0;
    while (n < fields.size() && fields[n].end() <= size)
        ++n;
    return fields.first(n);
}

// Puts a number into its field of a record, cut to the field's width (bytes past the eighth are zero).
// Nothing is written outside the record.
inline void put_field(std::span<std::uint8_t> record, const Field& f, std::uint64_t v) {
    for (std::size_t i = 0; i < f.size && f.offset + i < record.size(); ++i) {
        const std::size_t byte = f.kind == FieldKind::BigEndian ? f.size - 1 - i : i;
        record[f.offset + i] = byte < 8 ? static_cast<std::uint8_t>(v >> (8 * byte)) : 0;
    }
}

// Copies `data` into a field, cut to its size, the rest zero (texts, octets, byte lists).
inline void put_field_bytes(std::span<std::uint8_t> record, const Field& f,
                            std::span<const std::uint8_t> data) {
    for (std::size_t i = 0; i < f.size && f.offset + i < record.size(); ++i)
        record[f.offset + i] = i < data.size() ? data[i] : 0;
}

inline void put_field_bytes(std::span<std::uint8_t> record, const Field& f, std::string_view data) {
    put_field_bytes(
        record, f,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

// The number a field holds; bytes outside the record read as zero.
inline std::uint64_t get_field(std::span<const std::uint8_t> record, const Field& f) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < f.size && i < 8; ++i) {
        const std::size_t at = f.offset + (f.kind == FieldKind::BigEndian ? f.size - 1 - i : i);
        if (at < record.size()) v |= std::uint64_t(record[at]) << (8 * i);
    }
    return v;
}

} // namespace gw::update

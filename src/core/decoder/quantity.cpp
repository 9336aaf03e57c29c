/*
 * Turns one data record's VIF, VIFE chain and data bytes into a labelled, scaled value.
 * decode_quantity starts from the primary VIF row, lets the selector of tables FB and FD replace
 * its label, code and exponent, then walks the combinable VIFEs, collecting suffixes in LabelParts
 * and summing exponents. The data field then chooses date/time text, characters, or a raw integer
 * from little-endian, IEEE single or BCD bytes. That integer is scaled by ten to the summed
 * exponent into both value and value_text. LabelParts must receive every suffix before write()
 * fixes type_text.
 */
#include "core/decoder/quantity.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "core/common/encoding.hpp"
#include "core/decoder/bcd.hpp"
#include "core/decoder/data_types.hpp"
#include "core/decoder/date_time_text.hpp"
#include "core/decoder/value_text.hpp"
#include "core/decoder/vif_tables.hpp"
#include "core/decoder/vife_table.hpp"

namespace gw::scan {

namespace {

// Caps both the VIFEs read per record and the suffixes LabelParts keeps; combinable_start also
// returns it to mean "none", which is never below the capped chain's length.
constexpr std::size_t max_vifes = 10;

// The last byte is the most significant, and fewer than 8 bytes are sign-extended from their top
// bit: {0xFE, 0xFF} gives 0xFFFE, bit 15 is set, so the result is -2. An empty span gives 0.
std::int64_t signed_little_endian(std::span<const std::uint8_t> bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        v = (v << 8) | bytes[i];
    const std::size_t bits = bytes.size() * 8;
    if (bits > 0 && bits < 64 && (v >> (bits - 1)) & 1) v |= ~std::uint64_t{0} << bits;
    return static_cast<std::int64_t>(v);
}

float ieee_single(std::span<const std::uint8_t> bytes) {
    // Needs at least four bytes; the cast to 32 bits drops the sign extension again, leaving the
    // raw IEEE bit pattern.
    const std::uint32_t bits = static_cast<std::uint32_t>(signed_little_endian(bytes.first(4)));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Bytes as characters, one each, the byte value being the character's code point.
void append_characters(std::string& out, std::span<const std::uint8_t> bytes) {
    out.reserve(out.size() + bytes.size());
    for (std::uint8_t b : bytes)
        append_utf8(out, b);
}

// The label and its suffixes. Most labels have no suffix and stay a view of the table; the parts are
// kept as plain pointer and size pairs, which need no initialising.
class LabelParts {
public:
    void set_label(std::string_view label) { label_ = label; }
    void add(std::string_view suffix) {
        // Empty suffixes are dropped and any beyond max_vifes are ignored, so only the first
        // count_ entries of suffixes_ are ever set or read.
        if (!suffix.empty() && count_ < suffixes_.size())
            suffixes_[count_++] = {suffix.data(), suffix.size()};
    }
    void write(DecodedValue& var) const {
        // With no suffix, type_text stays a view into the table row and any buffer from an earlier
        // record is released.
        if (count_ == 0) {
            var.type_text = label_;
            var.type_text_owner.reset();
            return;
        }
        std::size_t size = label_.size();
        for (std::size_t i = 0; i < count_; ++i)
            size += suffixes_[i].size;
        // Sized for the label plus every suffix and left uninitialised, since every byte is copied
        // over next.
        auto text = std::make_shared_for_overwrite<char[]>(size);
        char* p = std::copy(label_.begin(), label_.end(), text.get());
        for (std::size_t i = 0; i < count_; ++i)
            p = std::copy_n(suffixes_[i].data, suffixes_[i].size, p);
        // The view is taken before the move; type_text_owner then keeps the buffer alive for as
        // long as type_text points into it.
        var.type_text = {text.get(), size};
        var.type_text_owner = std::move(text);
    }

private:
    struct Piece {
        const char* data;
        std::size_t size;
    };
    std::string_view label_;
    std::array<Piece, max_vifes> suffixes_;
    std::size_t count_ = 0;
};

// Where combinable VIFEs start: the first VIFE for an extended VIF, the second after the selector of
// table FB or FD when the chain goes on, and nowhere for the manufacturer-specific VIF.
std::size_t combinable_start(std::uint8_t vif, std::span<const std::uint8_t> vifes) {
    constexpr std::size_t none = max_vifes;
    if (!(vif & 0x80) || vif == 0xFE || vif == 0xFF) return none;
    // vifes[0] is the selector itself; combinable VIFEs follow only when the selector has
    // extension bit 0x80 set.
    if (vif == 0xFB || vif == 0xFD) return !vifes.empty() && (vifes[0] & 0x80) ? 1 : none;
    return 0;
}

} // namespace

void decode_quantity(const RecordBytes& record, DecodedValue& var, std::string_view decimal_separator) {
    const std::uint8_t vif = record.vif;
    const int df = record.data_field;
    const auto vifes = record.vifes.first(std::min(record.vifes.size(), max_vifes));

    const VifRow& row = primary_vif_row(vif);
    LabelParts label;
    label.set_label(row.code == type_time_point ? time_point_label(df) : row.label);
    std::int16_t vife_code = 0;
    int exponent = row.exponent;
    // Time points in data fields 2, 3, 4 and 6 become date/time text rather than numbers.
    bool date_text = row.code == type_time_point && (df == 2 || df == 3 || df == 4 || df == 6);
    bool date_vife = false;

    if ((vif == 0xFB || vif == 0xFD) && !vifes.empty()) {
        const VifRow& ext = vif == 0xFD ? fd_vife_row(vifes[0]) : fb_vife_row(vifes[0]);
        label.set_label(ext.label);
        vife_code = ext.code;
        exponent += ext.exponent;
    }

    // A start of max_vifes runs the loop zero times, since vifes holds at most that many.
    for (std::size_t i = combinable_start(vif, vifes); i < vifes.size(); ++i) {
        std::uint8_t handled = vifes[i];
        // The marker consumes the next byte as the second-table selector; if the chain ends there,
        // 0 is used, whose clear extension bit stops the loop. At the cap nothing is consumed and
        // the marker's own extension bit decides.
        if ((handled & 0x7F) == vife_second_table) {
            if (i + 1 < max_vifes) {
                handled = i + 1 < vifes.size() ? vifes[++i] : 0;
                label.add(second_table_suffix(handled));
            }
        } else {
            const VifeRow& r = combinable_vife_row(handled);
            label.add(r.suffix);
            // Only the first nonzero code is kept, but every exponent adds: a row exponent of -3
            // and a VIFE exponent of +1 give -2.
            if (vife_code == 0) vife_code = r.code;
            exponent += r.exponent;
            date_vife = date_vife || r.date;
        }
        if (!(handled & 0x80)) break;
    }
    // A date-marking VIFE makes data fields 2 and 4 date text even for rows that are not time
    // points.
    if (date_vife && (df == 2 || df == 4)) date_text = true;

    var.type_of_data = row.code;
    var.vife_type = vife_code;
    label.write(var);
    var.value_text.clear();

    if (date_text) {
        append_date_time_text(var.value_text, df, record.data);
        var.value = 0;
        var.value_kind = ValueKind::DateTime;
        return;
    }

    const Lvar lvar = record.lvar >= 0 ? lvar_layout(static_cast<std::uint8_t>(record.lvar)) : Lvar{};
    if (row.code == type_plain_text_unit && df == data_field_variable && lvar.kind == LvarKind::Text) {
        append_characters(var.value_text, record.data);
        var.value = 0;
        var.value_kind = ValueKind::Text;
        return;
    }

    var.value_kind = ValueKind::Number;
    std::int64_t raw = 0;
    switch (df) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
        raw = signed_little_endian(record.data);
        break;
    case data_field_real:
        // Fewer than four bytes fall through with raw 0, so value becomes 0.
        if (record.data.size() >= 4) {
            const float f = ieee_single(record.data);
            var.value = scale_by_power_of_ten(f, exponent);
            append_scaled_float(var.value_text, f, exponent, decimal_separator);
            return;
        }
        break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
        raw = bcd_to_int64(record.data);
        break;
    case data_field_variable:
        // BCD longer than 9 bytes, and any other LVAR kind, keep raw at 0.
        if (lvar.kind == LvarKind::PositiveBcd && lvar.bytes <= 9) raw = bcd_to_int64(record.data);
        if (lvar.kind == LvarKind::NegativeBcd && lvar.bytes <= 9) raw = -bcd_to_int64(record.data);
        break;
    default:
        break;
    }
    // Raw 12345 with exponent -2 gives value 123.45.
    var.value = scale_by_power_of_ten(static_cast<long double>(raw), exponent);
    append_scaled_integer(var.value_text, raw, exponent, decimal_separator);
}

} // namespace gw::scan

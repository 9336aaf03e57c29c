/*
 * Maps an LVAR byte to the kind and size of the variable-length data that follows it, and gives
 * each LVAR a data_field_text. lvar_layout decides the ranges; make_lvar_text and the cached table
 * in lvar_text both go through it, so sizes and texts stay in step.
 */
#include "core/decoder/data_types.hpp"

#include <array>
#include <string>

namespace gw::scan {

// For example, 0xC3 gives PositiveBcd with 3 bytes, and 0xE4 gives Binary with 4. Any value from
// 0xFB up gives Reserved with 0 bytes.
Lvar lvar_layout(std::uint8_t lvar) {
    if (lvar <= 0xBF) return {LvarKind::Text, lvar};
    if (lvar <= 0xCF) return {LvarKind::PositiveBcd, lvar - 0xC0};
    if (lvar <= 0xDF) return {LvarKind::NegativeBcd, lvar - 0xD0};
    if (lvar <= 0xEF) return {LvarKind::Binary, lvar - 0xE0};
    if (lvar <= 0xFA) return {LvarKind::Real, lvar - 0xF0};
    return {LvarKind::Reserved, 0};
}

namespace {

std::string make_lvar_text(std::uint8_t lvar) {
    const Lvar l = lvar_layout(lvar);
    const std::string n = std::to_string(l.bytes);
    switch (l.kind) {
    case LvarKind::Text:
        return "Variable Length - ASCII String with " + n + "characters";
    case LvarKind::PositiveBcd:
        // Two BCD digits per byte, so 0xC3 reads "6 digits".
        return "Variable Length - Positive BCD Number with " + std::to_string(2 * l.bytes) + " digits";
    case LvarKind::NegativeBcd:
        return "Variable Length - Negative BCD Number with " + std::to_string(2 * l.bytes) + " digits";
    case LvarKind::Binary:
        return "Variable Length - Binary Number with " + n + " Bytes";
    case LvarKind::Real:
        return "Variable Length - Floating Point Number with " + n + " Bytes";
    case LvarKind::Reserved:
        break;
    }
    return "Variable Length - Reserved";
}

} // namespace

std::string_view lvar_text(std::uint8_t lvar) {
    // Built once, so that records can point at their text instead of holding a copy.
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = make_lvar_text(static_cast<std::uint8_t>(i));
        return t;
    }();
    return texts[lvar];
}

} // namespace gw::scan

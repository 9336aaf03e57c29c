/*
 * Builds the plain-text lines of a scan result: a slave line, a variable line, a bracketed
 * description and twelve label-and-value details per variable. Each writer has a matching bound
 * function that sizes a BoundedAppend before anything is written, so changing a writer's fixed
 * text needs the same change to its bound. Single texts go through text_of into a reused
 * per-thread buffer and are copied out. append_result_tree writes the same pieces straight into
 * the caller's buffer, one BoundedAppend for the slave line and one for each variable with its
 * details.
 */
#include "core/decoder/result_texts.hpp"

#include <string_view>
#include <utility>

#include "core/decoder/bounded_append.hpp"
#include "core/decoder/hex_text.hpp"

namespace gw::scan {

namespace {

constexpr std::size_t integer_bound = BoundedAppend::integer_bound;

// 100 covers the fixed text, 18 + 23 + 18 + 1 + 14 + 10 = 84 characters, and each of the five
// integers gets integer_bound.
std::size_t slave_line_bound(const ScannedMeter& s) {
    return 100 + s.secondary_address.size() + s.manufacturer_text.size() + 5 * integer_bound;
}

void write_slave_line(BoundedAppend& w, const ScannedMeter& s) {
    w.put("Primary Address = ");
    w.integer(s.primary_address);
    w.put(" - Secondary Address = ");
    w.put(s.secondary_address);
    w.put(" - Manufacturer = ");
    w.put(s.manufacturer_text);
    w.put('(');
    w.integer(s.manufacturer);
    w.put(") - Version = ");
    w.integer(s.version);
    w.put(" - Type = ");
    w.integer(s.medium);
}

// 8 covers " (U", 'S', 'T' and ')', six characters, besides the text and three integers.
std::size_t description_bound(const DecodedValue& v) {
    return v.type_text.size() + 8 + 3 * integer_bound;
}

void write_description(BoundedAppend& w, const DecodedValue& v) {
    w.put(v.type_text);
    w.put(" (U");
    w.integer(v.subunit);
    w.put('S');
    w.integer(v.storage_number);
    w.put('T');
    w.integer(v.tariff);
    w.put(')');
}

// 20 covers "Value = " and " - Type = ", 18 characters.
std::size_t variable_line_bound(const DecodedValue& v) {
    return 20 + v.value_text.size() + description_bound(v);
}

void write_variable_line(BoundedAppend& w, const DecodedValue& v) {
    w.put("Value = ");
    w.put(v.value_text);
    w.put(" - Type = ");
    write_description(w, v);
}

// The twelve details: a label and a value each.
constexpr std::array<std::string_view, 12> detail_labels = {
    "Storage Number = ", "Tariff = ", "Unit = ", "Data Field = ", "Function Field = ", "Type = ",
    "Value = ",          "DIF = ",    "VIF = $", "DIFE = ",       "VIFE = ",           "DATA = $",
};

// Detail I's value and the most it can take; chosen when compiled, so that every label and field is
// copied with its length known.
template <std::size_t I> std::size_t detail_value_bound(const DecodedValue& v) {
    // Indices follow detail_labels; detail 8 is always two hex digits of the VIF byte, the others
    // an integer's bound or a field's length.
    if constexpr (I <= 2) return integer_bound;
    if constexpr (I == 3) return v.data_field_text.size();
    if constexpr (I == 4) return v.function_field_text.size();
    if constexpr (I == 5) return v.type_text.size();
    if constexpr (I == 6) return v.value_text.size();
    if constexpr (I == 7) return v.dif_text.size();
    if constexpr (I == 8) return 2;
    if constexpr (I == 9) return v.dife_text.size();
    if constexpr (I == 10) return v.vife_text.size();
    if constexpr (I == 11) return v.data_hex.size();
}

template <std::size_t I> void write_detail_value(BoundedAppend& w, const DecodedValue& v) {
    if constexpr (I == 0) w.integer(v.storage_number);
    if constexpr (I == 1) w.integer(v.tariff);
    if constexpr (I == 2) w.integer(v.subunit);
    if constexpr (I == 3) w.put(v.data_field_text);
    if constexpr (I == 4) w.put(v.function_field_text);
    if constexpr (I == 5) w.put(v.type_text);
    if constexpr (I == 6) w.put(v.value_text);
    if constexpr (I == 7) w.put(v.dif_text);
    if constexpr (I == 8) {
        // put_hex writes two characters at the position, which is then moved past them by hand.
        put_hex(w.position(), v.vif);
        w.advance_to(w.position() + 2);
    }
    if constexpr (I == 9) w.put(v.dife_text);
    if constexpr (I == 10) w.put(v.vife_text);
    if constexpr (I == 11) w.put(v.data_hex);
}

using DetailIndices = std::make_index_sequence<detail_labels.size()>;

// The details as lines of the tree, four blanks deep, each ended by "\n".
constexpr std::string_view detail_indent = "    ";

template <std::size_t... I> std::size_t tree_details_bound(const DecodedValue& v, std::index_sequence<I...>) {
    // Per detail: four blanks, the label, the value and the line break.
    return ((detail_indent.size() + detail_labels[I].size() + detail_value_bound<I>(v) + 1) + ...);
}

template <std::size_t... I>
void write_tree_details(BoundedAppend& w, const DecodedValue& v, std::index_sequence<I...>) {
    ((w.put(detail_indent), w.put(detail_labels[I]), write_detail_value<I>(w, v), w.put('\n')), ...);
}

// The texts kept one by one (the window's tree holds thousands) are written into a reused buffer and
// copied out at their exact size.
template <class Write> std::string text_of(std::size_t bound, Write write) {
    // One buffer per thread, cleared on each use, so threads never share it; the inner scope ends
    // the writer before the text is copied out at its exact length.
    thread_local OutputBuffer scratch;
    scratch.clear();
    {
        BoundedAppend w(scratch, bound);
        write(w);
    }
    return std::string(scratch.view());
}

template <std::size_t... I>
std::array<std::string, sizeof...(I)> detail_texts(const DecodedValue& v, std::index_sequence<I...>) {
    // Each detail alone, without the tree's indentation or line break, bounded by its label and
    // value.
    return {text_of(detail_labels[I].size() + detail_value_bound<I>(v), [&](BoundedAppend& w) {
        w.put(detail_labels[I]);
        write_detail_value<I>(w, v);
    })...};
}

} // namespace

std::string meter_line(const ScannedMeter& s) {
    return text_of(slave_line_bound(s), [&](BoundedAppend& w) { write_slave_line(w, s); });
}

std::string variable_description(const DecodedValue& v) {
    return text_of(description_bound(v), [&](BoundedAppend& w) { write_description(w, v); });
}

std::string variable_line(const DecodedValue& v) {
    return text_of(variable_line_bound(v), [&](BoundedAppend& w) { write_variable_line(w, v); });
}

std::array<std::string, 12> variable_details(const DecodedValue& v) {
    return detail_texts(v, DetailIndices{});
}

void append_result_tree(OutputBuffer& out, const ScannedMeter& s) {
    {
        // +1 for the line break after the slave line, which is not indented.
        BoundedAppend w(out, slave_line_bound(s) + 1);
        write_slave_line(w, s);
        w.put('\n');
    }
    for (const DecodedValue& v : s.values) {
        // 3 covers the two-blank indent and the line break of the variable line;
        // tree_details_bound brings the details' own indentation and breaks.
        BoundedAppend w(out, 3 + variable_line_bound(v) + tree_details_bound(v, DetailIndices{}));
        w.put("  ");
        write_variable_line(w, v);
        w.put('\n');
        write_tree_details(w, v, DetailIndices{});
    }
}

} // namespace gw::scan

/*
 * Builds the display texts for a scanned slave and its variables: a one-line slave summary, a
 * variable description and line, twelve labelled details, and a tree appended to an output buffer.
 * Each text is written through a BoundedAppend sized in advance by a matching *_bound function.
 * Every bound must therefore cover every character its paired writer puts, so adding a put means
 * growing the bound too. Each integer is budgeted at integer_bound, and the VIF is written as two
 * hex digits directly at the writer's position.
 */
#include "scan/result_texts.hpp"

#include <string_view>

#include "scan/bounded_append.hpp"
#include "scan/hex_text.hpp"

namespace gw::scan {

namespace {

constexpr std::size_t integer_bound = BoundedAppend::integer_bound;

std::size_t slave_line_bound(const TSlave_MBus& s) {
    // The fixed labels and parentheses total 84 characters, inside the 100 allowed.
    return 100 + s.Secondary_Addresss.size() + s.descManufacture.size() + 5 * integer_bound;
}

void write_slave_line(BoundedAppend& w, const TSlave_MBus& s) {
    w.put("Primary Address = ");
    w.integer(s.Primary_Addresss);
    w.put(" - Secondary Address = ");
    w.put(s.Secondary_Addresss);
    w.put(" - Manufacturer = ");
    w.put(s.descManufacture);
    w.put('(');
    w.integer(s.Manufacture);
    w.put(") - Version = ");
    w.integer(s.Version);
    w.put(" - Type = ");
    w.integer(s.Medium);
}

std::size_t description_bound(const TVariable_MBus& v) {
    // " (U", 'S', 'T' and ')' total 6 characters, inside the 8 allowed, plus three integers.
    return v.Desc_Type_Data.size() + 8 + 3 * integer_bound;
}

void write_description(BoundedAppend& w, const TVariable_MBus& v) {
    w.put(v.Desc_Type_Data);
    w.put(" (U");
    w.integer(v.device);
    w.put('S');
    w.integer(v.storage_number);
    w.put('T');
    w.integer(v.tarif);
    w.put(')');
}

std::size_t variable_line_bound(const TVariable_MBus& v) {
    // "Value = " and " - Type = " total 18 characters, inside the 20 allowed.
    return 20 + v.ValueStr.size() + description_bound(v);
}

void write_variable_line(BoundedAppend& w, const TVariable_MBus& v) {
    w.put("Value = ");
    w.put(v.ValueStr);
    w.put(" - Type = ");
    write_description(w, v);
}

// The twelve details: a label and a value each.
constexpr std::array<std::string_view, 12> detail_labels = {
    "Storage Number = ", "Tariff = ", "Unit = ", "Data Field = ", "Function Field = ", "Type = ",
    "Value = ",          "DIF = ",    "VIF = $", "DIFE = ",       "VIFE = ",           "DATA = $",
};

// The index follows detail_labels. Indices 0 to 2 are integers, and 8 is the two hex digits of the
// VIF.
std::size_t detail_value_bound(const TVariable_MBus& v, std::size_t i) {
    switch (i) {
    case 3:
        return v.DataFieldStr.size();
    case 4:
        return v.FunctionFieldStr.size();
    case 5:
        return v.Desc_Type_Data.size();
    case 6:
        return v.ValueStr.size();
    case 7:
        return v.DIF.size();
    case 8:
        return 2;
    case 9:
        return v.DIFE.size();
    case 10:
        return v.VIFE.size();
    case 11:
        return v.totdati.size();
    default:
        return integer_bound;
    }
}

// Index order must match detail_labels and detail_value_bound; the default case serves index 11.
void write_detail_value(BoundedAppend& w, const TVariable_MBus& v, std::size_t i) {
    switch (i) {
    case 0:
        return w.integer(v.storage_number);
    case 1:
        return w.integer(v.tarif);
    case 2:
        return w.integer(v.device);
    case 3:
        return w.put(v.DataFieldStr);
    case 4:
        return w.put(v.FunctionFieldStr);
    case 5:
        return w.put(v.Desc_Type_Data);
    case 6:
        return w.put(v.ValueStr);
    case 7:
        return w.put(v.DIF);
    case 8:
        // Writes two digits straight at the current position and then moves past them; this
        // depends on the bound having reserved those 2 characters. The "$" comes from the label.
        put_hex(w.position(), v.VIF);
        return w.advance_to(w.position() + 2);
    case 9:
        return w.put(v.DIFE);
    case 10:
        return w.put(v.VIFE);
    default:
        return w.put(v.totdati);
    }
}

// The details as lines of the tree (four blanks deep), each ended by "\n". Written out rather than
// looped, so that every label is a copy of known length.
constexpr std::string_view detail_indent = "    ";

// Each line costs indent, label and newline. Values add three integers, two VIF digits and the
// eight text fields.
std::size_t tree_details_bound(const TVariable_MBus& v) {
    std::size_t bound = 0;
    for (std::size_t i = 0; i < detail_labels.size(); ++i)
        bound += detail_indent.size() + detail_labels[i].size() + 1;
    return bound + 3 * integer_bound + 2 + v.DataFieldStr.size() + v.FunctionFieldStr.size() +
           v.Desc_Type_Data.size() + v.ValueStr.size() + v.DIF.size() + v.DIFE.size() + v.VIFE.size() +
           v.totdati.size();
}

// Same order as detail_labels; changing one line here means matching the bound above.
void write_tree_details(BoundedAppend& w, const TVariable_MBus& v) {
    auto label = [&](std::size_t i) {
        w.put(detail_indent);
        w.put(detail_labels[i]);
    };
    label(0);
    w.integer(v.storage_number);
    w.put('\n');
    label(1);
    w.integer(v.tarif);
    w.put('\n');
    label(2);
    w.integer(v.device);
    w.put('\n');
    label(3);
    w.put(v.DataFieldStr);
    w.put('\n');
    label(4);
    w.put(v.FunctionFieldStr);
    w.put('\n');
    label(5);
    w.put(v.Desc_Type_Data);
    w.put('\n');
    label(6);
    w.put(v.ValueStr);
    w.put('\n');
    label(7);
    w.put(v.DIF);
    w.put('\n');
    label(8);
    put_hex(w.position(), v.VIF);
    w.advance_to(w.position() + 2);
    w.put('\n');
    label(9);
    w.put(v.DIFE);
    w.put('\n');
    label(10);
    w.put(v.VIFE);
    w.put('\n');
    label(11);
    w.put(v.totdati);
    w.put('\n');
}

} // namespace

std::string slave_line(const TSlave_MBus& s) {
    std::string out;
    BoundedAppend w(out, slave_line_bound(s));
    write_slave_line(w, s);
    w.finish();
    return out;
}

std::string variable_description(const TVariable_MBus& v) {
    std::string out;
    BoundedAppend w(out, description_bound(v));
    write_description(w, v);
    w.finish();
    return out;
}

std::string variable_line(const TVariable_MBus& v) {
    std::string out;
    BoundedAppend w(out, variable_line_bound(v));
    write_variable_line(w, v);
    w.finish();
    return out;
}

// Each detail line has its own writer and its own bound, with no trailing newline.
std::array<std::string, 12> variable_details(const TVariable_MBus& v) {
    std::array<std::string, 12> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        BoundedAppend w(lines[i], detail_labels[i].size() + detail_value_bound(v, i));
        w.put(detail_labels[i]);
        write_detail_value(w, v, i);
    }
    return lines;
}

void append_result_tree(OutputBuffer& out, const TSlave_MBus& s) {
    {
        BoundedAppend w(out, slave_line_bound(s) + 1);
        write_slave_line(w, s);
        w.put('\n');
    }
    for (const TVariable_MBus& v : s.List_Var) {
        // The 3 covers the two leading blanks and the newline after the variable line.
        BoundedAppend w(out, 3 + variable_line_bound(v) + tree_details_bound(v));
        w.put("  ");
        write_variable_line(w, v);
        w.put('\n');
        write_tree_details(w, v);
    }
}

} // namespace gw::scan

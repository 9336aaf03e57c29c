#include "core/decoder/result_json.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <nlohmann/detail/conversions/to_chars.hpp>

#include "core/decoder/bounded_append.hpp"

namespace gw::scan {

namespace {

constexpr std::size_t integer_bound = BoundedAppend::integer_bound;
// The shortest round-trip form of a double, or "null".
constexpr std::size_t number_bound = 32;

constexpr std::size_t string_bound(std::string_view text) {
    return 2 + 6 * text.size(); // quotes, and "\u00XX" at worst for each byte
}

// Whether any of 8 bytes is a control character, a quote, a backslash or not ASCII: such text is
// escaped or checked byte by byte, the rest is copied whole.
constexpr std::uint64_t ones = 0x0101010101010101u;
constexpr std::uint64_t highs = 0x8080808080808080u;

constexpr std::uint64_t has_zero(std::uint64_t w) {
    return (w - ones) & ~w & highs;
}

constexpr std::uint64_t needs_care(std::uint64_t w) {
    return ((w - ones * 0x20) & ~w & highs) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\')) |
           (w & highs);
}

constexpr std::array<std::uint8_t, 256> byte_needs_care = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < 256; ++c)
        t[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return t;
}();

// Copies text that needs no escaping to `to` and returns true; returns false (having written some
// of it) for text that does. Whole words are copied as they are checked.
[[gnu::always_inline]] inline bool copy_plain(char* to, std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n < 8) {
        unsigned found = 0;
        for (std::size_t i = 0; i < n; ++i) {
            to[i] = p[i];
            found |= byte_needs_care[static_cast<unsigned char>(p[i])];
        }
        return found == 0;
    }
    // The last word overlaps the one before rather than reaching past the text.
    std::uint64_t found = 0, w;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        std::memcpy(to + i, &w, 8);
        found |= needs_care(w);
    }
    std::memcpy(&w, p + n - 8, 8);
    std::memcpy(to + n - 8, &w, 8);
    return (found | needs_care(w)) == 0;
}

// Length of the well-formed UTF-8 sequence at `p` (`n` bytes left), 0 where there is none.
std::size_t utf8_sequence(const unsigned char* p, std::size_t n) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range, narrower after some leads
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;  // no overlong forms
        if (c == 0xED) high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (n < length || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return length;
}

// Writes text with the escapes it needs at `to`, returning the end. Not inline: few texts need it.
[[gnu::noinline]] char* write_escaped(char* to, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    while (n > 0) {
        const unsigned char c = *p;
        if (c >= 0x80) {
            const std::size_t length = utf8_sequence(p, n);
            if (length == 0) throw std::runtime_error("a decoded text is not valid UTF-8");
            std::memcpy(to, p, length);
            to += length;
            p += length;
            n -= length;
            continue;
        }
        char short_form = 0;
        switch (c) {
        case '\b':
            short_form = 'b';
            break;
        case '\t':
            short_form = 't';
            break;
        case '\n':
            short_form = 'n';
            break;
        case '\f':
            short_form = 'f';
            break;
        case '\r':
            short_form = 'r';
            break;
        case '"':
            short_form = '"';
            break;
        case '\\':
            short_form = '\\';
            break;
        default:
            break;
        }
        if (short_form) {
            *to++ = '\\';
            *to++ = short_form;
        } else if (c < 0x20) {
            std::memcpy(to, "\\u00", 4);
            to[4] = hex[c >> 4];
            to[5] = hex[c & 0x0F];
            to += 6;
        } else {
            *to++ = static_cast<char>(c);
        }
        ++p;
        --n;
    }
    return to;
}

// Inline, as most of a variable's fields are short strings.
[[gnu::always_inline]] inline void write_string(BoundedAppend& w, std::string_view text) {
    w.put('"');
    if (copy_plain(w.position(), text))
        w.advance_to(w.position() + text.size());
    else
        w.advance_to(write_escaped(w.position(), text));
    w.put('"');
}

void write_number(BoundedAppend& w, double value) {
    if (!std::isfinite(value)) return w.put("null");
    // A whole number below 10^15 is its digits and ".0" in the shortest form too; meters send many.
    if (std::fabs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        w.integer(static_cast<std::int64_t>(value));
        return w.put(".0");
    }
    char* p = w.position();
    w.advance_to(nlohmann::detail::to_chars(p, p + number_bound, value));
}

// Writes the members of one object: each after the line break and indentation of its depth.
class ObjectWriter {
public:
    ObjectWriter(BoundedAppend& w, std::size_t depth) : w_(w), indent_(2 * depth + 2) { w_.put('{'); }

    void key(std::string_view quoted_key_and_colon) {
        // The comma (none before the first member), the line break and the indentation in one block.
        static constexpr char lead[BoundedAppend::slack + 1] = ",\n                              ";
        static_assert(sizeof(lead) == BoundedAppend::slack + 1);
        const std::size_t skip = first_ ? 1 : 0;
        first_ = false;
        if (indent_ + 2 <= BoundedAppend::slack) {
            char* p = w_.position();
            std::memcpy(p, lead + skip, BoundedAppend::slack);
            w_.advance_to(p + 2 - skip + indent_);
        } else {
            if (!skip) w_.put(',');
            w_.put('\n');
            w_.blanks(indent_);
        }
        w_.put(quoted_key_and_colon);
    }
    void close() {
        w_.put('\n');
        w_.blanks(indent_ - 2);
        w_.put('}');
    }
    // What the member lines add besides the keys' and values' own text.
    static constexpr std::size_t bound(std::size_t depth, std::size_t members) {
        return 3 + (2 * depth + 4) * (members + 1);
    }

private:
    BoundedAppend& w_;
    std::size_t indent_;
    bool first_ = true;
};

std::size_t slave_bound(const ScannedMeter& s, std::size_t depth) {
    return ObjectWriter::bound(depth, 7) + 120 + 5 * integer_bound + string_bound(s.secondary_address) +
           string_bound(s.manufacturer_text);
}

void write_slave(BoundedAppend& w, const ScannedMeter& s, std::size_t depth) {
    ObjectWriter o(w, depth);
    o.key("\"Primary_Addresss\": ");
    w.integer(s.primary_address);
    o.key("\"Secondary_Addresss\": ");
    write_string(w, s.secondary_address);
    o.key("\"Manufacture\": ");
    w.integer(s.manufacturer);
    o.key("\"Version\": ");
    w.integer(s.version);
    o.key("\"Medium\": ");
    w.integer(s.medium);
    o.key("\"Status\": ");
    w.integer(s.status);
    o.key("\"descManufacture\": ");
    write_string(w, s.manufacturer_text);
    o.close();
}

std::size_t variable_bound(const DecodedValue& v, std::size_t depth) {
    return ObjectWriter::bound(depth, 20) + 300 + 9 * integer_bound + 5 + number_bound +
           string_bound(v.vife_text) + string_bound(v.dif_text) + string_bound(v.dife_text) +
           string_bound(v.data_hex) + string_bound(v.vif_ascii) + string_bound(v.type_text) +
           string_bound(v.value_text) + string_bound(v.function_field_text) + string_bound(v.data_field_text);
}

void write_variable(BoundedAppend& w, const DecodedValue& v, std::size_t depth) {
    ObjectWriter o(w, depth);
    o.key("\"dimension\": ");
    w.integer(v.data_field);
    o.key("\"function_fild\": ");
    w.integer(v.function_field);
    o.key("\"storage_number\": ");
    w.integer(v.storage_number);
    o.key("\"tarif\": ");
    w.integer(v.tariff);
    o.key("\"device\": ");
    w.integer(v.subunit);
    o.key("\"type_data\": ");
    w.integer(v.type_of_data);
    o.key("\"nbyte\": ");
    w.integer(v.data_length);
    o.key("\"VIF\": ");
    w.integer(v.vif);
    o.key("\"VIFE\": ");
    write_string(w, v.vife_text);
    o.key("\"DIF\": ");
    write_string(w, v.dif_text);
    o.key("\"DIFE\": ");
    write_string(w, v.dife_text);
    o.key("\"totdati\": ");
    write_string(w, v.data_hex);
    o.key("\"VIF_ASCII\": ");
    write_string(w, v.vif_ascii);
    o.key("\"Type_Data_Vife\": ");
    w.integer(v.vife_type);
    o.key("\"Desc_Type_Data\": ");
    write_string(w, v.type_text);
    o.key("\"ValueStr\": ");
    write_string(w, v.value_text);
    o.key("\"FunctionFieldStr\": ");
    write_string(w, v.function_field_text);
    o.key("\"DataFieldStr\": ");
    write_string(w, v.data_field_text);
    o.key("\"Is_BCD\": ");
    w.put(v.is_bcd ? std::string_view("true") : std::string_view("false"));
    o.key("\"value\": ");
    if (v.value_kind == ValueKind::Number)
        write_number(w, static_cast<double>(v.value));
    else
        w.put("null");
    o.close();
}

} // namespace

void append_meter_json(OutputBuffer& out, const ScannedMeter& slave, std::size_t depth) {
    BoundedAppend w(out, slave_bound(slave, depth));
    write_slave(w, slave, depth);
}

void append_variable_json(OutputBuffer& out, const DecodedValue& var, std::size_t depth) {
    BoundedAppend w(out, variable_bound(var, depth));
    write_variable(w, var, depth);
}

void append_json_string(OutputBuffer& out, std::string_view text) {
    BoundedAppend w(out, string_bound(text));
    write_string(w, text);
}

void append_json_number(OutputBuffer& out, double value) {
    BoundedAppend w(out, number_bound);
    write_number(w, value);
}

// The document's nesting: the list at depth 1, each telegram at 2, its slave and variable list at 3,
// each variable at 4.
void TelegramListJson::begin() {
    out_.append("{\n  \"telegrams\": [");
    empty_ = true;
}

void TelegramListJson::next_element() {
    out_.append(empty_ ? "\n    " : ",\n    ");
    empty_ = false;
}

void TelegramListJson::invalid_telegram() {
    next_element();
    out_.append("{\n"
                "      \"valid\": false,\n"
                "      \"complete\": null,\n"
                "      \"slave\": null,\n"
                "      \"variables\": []\n"
                "    }");
}

void TelegramListJson::decoded_telegram(const ScannedMeter& slave, bool complete) {
    next_element();
    out_.append(complete ? "{\n      \"valid\": true,\n      \"complete\": true,\n      \"slave\": "
                         : "{\n      \"valid\": true,\n      \"complete\": false,\n      \"slave\": ");
    append_meter_json(out_, slave, 3);
    if (slave.values.empty()) {
        out_.append(",\n      \"variables\": []\n    }");
        return;
    }
    out_.append(",\n      \"variables\": [");
    bool first = true;
    for (const DecodedValue& v : slave.values) {
        out_.append(first ? "\n        " : ",\n        ");
        first = false;
        append_variable_json(out_, v, 4);
    }
    out_.append("\n      ]\n    }");
}

void TelegramListJson::end() {
    out_.append(empty_ ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace gw::scan

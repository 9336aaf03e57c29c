#include "core/common/csv_table.hpp"

#include <algorithm>
#include <cstdint>

namespace gw {

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t utf8_sequence(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07;
    else
        return 0;
    if (at + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[at + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// The line of the first byte that is not UTF-8; 0 when all is.
std::size_t first_line_not_utf8(std::string_view s) {
    std::size_t line = 1;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = utf8_sequence(s, at);
        if (n == 0) return line;
        if (s[at] == '\n') ++line;
        at += n;
    }
    return 0;
}

char detect_separator(std::string_view s) {
    std::size_t semicolons = 0, commas = 0;
    s.remove_prefix(std::min(s.size(), s.find_first_not_of("\r\n"))); // blank lines are no header
    // Quotes count as the reader takes them: a field that begins with one is quoted to its closing quote.
    bool quoted = false;
    bool field_start = true;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        if (quoted) {
            if (c == '"' && k + 1 < s.size() && s[k + 1] == '"')
                ++k;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '\n' || c == '\r') break;
        if (c == '"' && field_start) quoted = true;
        if (c == ';') ++semicolons;
        if (c == ',') ++commas;
        field_start = c == ';' || c == ',';
    }
    return commas > semicolons ? ',' : ';';
}

bool needs_quotes(std::string_view field) {
    // Either separator: the reader tells them apart by the header's, outside quotes.
    if (field.find_first_of("\"\r\n;,") != std::string_view::npos) return true;
    // Blanks at either end would be trimmed by some programs, and a byte-order mark at the start of the
    // text taken for one.
    return !field.empty() &&
           (field.front() == ' ' || field.back() == ' ' || field.starts_with(Utf8ByteOrderMark));
}

} // namespace

CsvRead read_csv(std::string_view text) {
    CsvRead r;
    if (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
    if (const std::size_t bad = first_line_not_utf8(text)) {
        r.error = "the text is not UTF-8 (save the table as CSV in UTF-8)";
        r.error_line = bad;
        return r;
    }
    r.separator = detect_separator(text);

    std::size_t line = 1;
    std::size_t at = 0;
    const std::size_t size = text.size();
    auto fail = [&](std::size_t where, std::string why) {
        r.records.clear();
        r.error = std::move(why);
        r.error_line = where;
        return r;
    };
    while (at < size) {
        // A blank line is no record.
        if (text[at] == '\n' || text[at] == '\r') {
            if (text[at] == '\r' && at + 1 < size && text[at + 1] == '\n') ++at;
            ++at;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (at < size && text[at] == '"') {
                const std::size_t opened = line;
                ++at;
                for (;;) {
                    if (at >= size) return fail(opened, "a quoted field is not closed");
                    const char c = text[at++];
                    if (c == '"') {
                        if (at < size && text[at] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                }
                if (at < size && text[at] != r.separator && text[at] != '\n' && text[at] != '\r')
                    return fail(line, "text follows the closing quote of a field");
            } else {
                const std::size_t end = text.find_first_of(std::string{r.separator, '\n', '\r'}, at);
                const std::size_t stop = end == std::string_view::npos ? size : end;
                field.assign(text.substr(at, stop - at));
                at = stop;
            }
            record.fields.push_back(std::move(field));
            if (at < size && text[at] == r.separator) {
                ++at;
                continue;
            }
            break;
        }
        if (at < size && text[at] == '\r') ++at;
        if (at < size && text[at] == '\n') ++at;
        ++line;
        r.records.push_back(std::move(record));
    }
    return r;
}

void append_csv_record(std::string& out, std::span<const std::string> fields, char separator) {
    // A record of one empty field would be a blank line, which is no record.
    if (fields.size() == 1 && fields.front().empty()) {
        out += "\"\"\r\n";
        return;
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k) out += separator;
        const std::string& f = fields[k];
        if (!needs_quotes(f)) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

} // namespace gw

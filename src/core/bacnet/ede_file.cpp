/*
 * Writes the EDE export: seven header lines, then one semicolon-separated line per object row,
 * with CR LF line ends and in Windows-1252. ede_export_text reads the two documents, stops at the
 * first that fails, builds the rows and formats them with ede_file_text. export_ede then writes
 * that text atomically. ede_field applies the quoting rule, and ede_file_name and local_time_now
 * supply the file name and the timestamp.
 */
#include "core/bacnet/ede_file.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/common/atomic_file.hpp"
#include "core/common/encoding.hpp"
#include "core/common/paths.hpp"
#include "core/common/product.hpp"
#include "core/common/text.hpp"

namespace gw {

namespace {

constexpr std::string_view Eol = "\r\n";

// These characters would end a field or a line early if written bare.
bool breaks_row(char c) {
    return c == ';' || c == '"' || c == '\r' || c == '\n';
}

// For example, a"b;c is written as "a""b;c": the field is wrapped in quotes and its inner quote
// doubled.
void append_field(std::string& out, std::string_view text) {
    if (std::none_of(text.begin(), text.end(), breaks_row)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Any byte of 0x80 or above means the UTF-8 text holds non-ASCII characters that need converting.
bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The format is hour:minute:second day/month/year, two digits each except for a four-digit year;
// 64 bytes is ample.
std::string timestamp(const LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %02d/%02d/%04d", t.hour, t.minute, t.second, t.day,
                  t.month, t.year);
    return buf;
}

} // namespace

std::filesystem::path ede_file_name(const std::filesystem::path& chosen) {
    std::string name = path_utf8(chosen);
    // "plant.CSV" is kept as is, while "plant" and "plant.txt" gain ".csv".
    if (name.size() >= 4 && to_upper_ascii(name.substr(name.size() - 4)) == ".CSV") return chosen;
    return utf8_path(name + ".csv");
}

LocalTime local_time_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // The two calls take their arguments in opposite order; the tm fields count years from 1900
    // and months from 0, hence the offsets below.
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string ede_field(std::string_view text) {
    std::string out;
    append_field(out, text);
    return out;
}

std::string ede_file_text(std::string_view project_name, const std::vector<EdeObject>& rows,
                          const LocalTime& now) {
    const std::string host(product::MakerHost);
    std::string out;
    // The size is an estimate, so the appends rarely reallocate.
    out.reserve(512 + rows.size() * 96);
    auto line = [&](std::string_view text) {
        out += text;
        out += Eol;
    };
    // The header's value fields follow the same quoting rule as the rows'.
    line("PROJECT_NAME;" +
         ede_field(" " + host + "-" + std::string(product::ModelCode) + "-" + std::string(project_name)) +
         ";;;;;;");
    line("VERSION_OF_REFERENCEFILE;1.0;;;;;;");
    line("TIMESTAMP_OF_LAST_CHANGE;" + timestamp(now) + ";;;;;;");
    line("AUTHOR_OF_LAST_CHANGE;" + ede_field(host) + ";;;;;;");
    line("VERSION_OF_LAYOUT;2;;;;;;");
    line("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;");
    line("# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;");
    for (const EdeObject& r : rows) {
        for (const std::string* f : {&r.Keyname, &r.DevObjInstance, &r.ObjectName, &r.ObjectType,
                                     &r.ObjectInstance, &r.Description, &r.UnitCode}) {
            append_field(out, *f);
            out += ';';
        }
        out += Eol;
    }
    // ASCII is the same in Windows-1252; most files are, and they need no conversion.
    return is_ascii(out) ? out : cp1252_from_utf8(out);
}

EdeExport ede_export_text(std::string_view project_name, const std::filesystem::path& pargen_file,
                          const std::filesystem::path& mbus_file, const LocalTime& now) {
    // ParGen.xml is read first, so when both documents fail, its message is the one returned.
    const Loaded<EdeParameters> params = read_ede_parameters(pargen_file);
    if (params.failed()) return {{}, params.message()};
    const Loaded<EdeNetwork> network = read_ede_network(mbus_file);
    if (network.failed()) return {{}, network.message()};
    // The rows are returned with the text, so a caller can see the objects exactly as written.
    auto rows = build_ede_rows(params.value(), network.value());
    std::string text = ede_file_text(project_name, rows, now);
    return {std::move(text), std::nullopt, std::move(rows)};
}

Status export_ede(std::string_view project_name, const std::filesystem::path& pargen_file,
                  const std::filesystem::path& mbus_file, const std::filesystem::path& output_file,
                  const LocalTime& now) {
    EdeExport e = ede_export_text(project_name, pargen_file, mbus_file, now);
    // On a read failure the output file is not touched.
    if (e.error) return Status::failure(*e.error);
    return write_file_atomic(output_file, e.text);
}

} // namespace gw

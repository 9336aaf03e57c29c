/*
 * Builds the texts of the three CSV files written beside an EDE file. The distinct object types
 * and unit codes of the rows are collected into sorted sets, and each becomes a line with its
 * name. Each text is paired with a path made from the EDE file's directory and its prefix. The
 * state-texts file gets its two header lines only, and every text ends each line with CR LF and is
 * converted to Windows-1252.
 */
#include "core/bacnet/ede_companions.hpp"

#include <map>
#include <set>

#include "core/common/encoding.hpp"
#include "core/common/paths.hpp"
#include "core/common/text.hpp"
#include "core/mbus/engineering_units.hpp"

namespace gw {

namespace {

constexpr std::string_view Eol = "\r\n";

std::string object_type_name(int type) {
    // Only these five type codes have names; any other code is written as "Object type" followed
    // by its number.
    static const std::map<int, std::string_view> names = {
        {0, "Analog Input"},    {14, "Multistate Output"},      {40, "CharacterString Value"},
        {44, "DateTime Value"}, {48, "Positive Integer Value"},
    };
    const auto it = names.find(type);
    return it != names.end() ? std::string(it->second) : "Object type " + std::to_string(type);
}

// For example, "Site_EDE.csv" loses ".csv" and then "_EDE", giving "Site". The second test needs
// more than four characters, so a name that is only "_EDE" keeps it.
std::string prefix_of(const std::filesystem::path& ede_file) {
    std::string name = path_utf8(ede_file.filename());
    if (name.size() >= 4 && to_upper_ascii(name.substr(name.size() - 4)) == ".CSV")
        name.resize(name.size() - 4);
    if (name.size() > 4 && to_upper_ascii(name.substr(name.size() - 4)) == "_EDE")
        name.resize(name.size() - 4);
    return name;
}

// Header lines come before the rows, each followed by CR LF, and the whole text is converted once
// at the end.
std::string lines(std::initializer_list<std::string_view> header, const std::vector<std::string>& rows) {
    std::string out;
    for (std::string_view h : header)
        out.append(h).append(Eol);
    for (const std::string& r : rows)
        out.append(r).append(Eol);
    return cp1252_from_utf8(out);
}

} // namespace

std::vector<EdeCompanion> ede_companions(const std::filesystem::path& ede_file,
                                         const std::vector<EdeObject>& rows) {
    std::set<int> types;
    std::set<long long> units;
    for (const EdeObject& r : rows) {
        // The sets remove duplicates and sort the codes numerically, so each type and unit gets
        // one line in ascending order.
        types.insert(std::stoi(r.ObjectType));
        units.insert(std::stoll(r.UnitCode));
    }
    std::vector<std::string> type_rows, unit_rows;
    for (const int t : types)
        type_rows.push_back(std::to_string(t) + ";" + object_type_name(t) + ";;");
    for (const long long u : units) {
        const std::string_view name = eng_unit_list_name(u);
        // A code with no name in the unit list is still listed, with the text "unknown".
        unit_rows.push_back(std::to_string(u) + ";" +
                            (name.empty() ? std::string("unknown") : std::string(name)));
    }

    const std::filesystem::path dir = ede_file.parent_path();
    const std::string prefix = prefix_of(ede_file);
    // The suffix is appended to the prefix as UTF-8 text and placed in the EDE file's directory.
    auto beside = [&](std::string_view suffix) { return dir / utf8_path(prefix + std::string(suffix)); };
    return {
        {beside("_ObjTypes.csv"),
         lines({"#Encoding of BACnet Object Types;;;", "#Code;Object Type;;"}, type_rows)},
        {beside("_Units.csv"),
         lines({"#Encoding of BACnet Engineering Units;", "#Code;Unit Text"}, unit_rows)},
        {beside("_StateTexts.csv"),
         lines({"#State Text Reference;;;;;;;", "#Reference Number;Text 1 or Inactive-Text;Text 2 or "
                                                "Active-Text;Text 3;Text 4;Text 5;...;Text n"},
               {})},
    };
}

} // namespace gw

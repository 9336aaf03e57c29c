/*
 * Produces the text a command-line build prints, and adds the shared-name warning to a report.
 * format_build_summary reads only the BuildReport and the bank list. It emits each item through
 * line(), and counts() renders each group of object counts.
 */
#include "core/image/build_summary.hpp"

#include <cstdio>

#include "core/comm/pargen.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/shared_object_names.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::update {

namespace {

// A formatted line longer than 255 characters is cut by snprintf. The newline is appended after
// the cut, so it is never lost.
std::string line(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf) + "\n";
}

// With a zero capacity, the Total line leaves out the "of … records" part.
std::string counts(const char* title, const ObjectCounts& c, std::size_t capacity) {
    std::string out = line("%s", title);
    out += line("  Analog Input      %6u", c.analog_input);
    out += line("  DateTime          %6u", c.datetime);
    out += line("  Positive Integer  %6u", c.positive_integer);
    out += line("  String            %6u", c.string);
    out += line("  Command           %6u", c.command);
    if (capacity)
        out += line("  Total             %6llu of %zu records", (unsigned long long)c.total(), capacity);
    else
        out += line("  Total             %6llu", (unsigned long long)c.total());
    return out;
}

} // namespace

void add_configuration_warnings(BuildReport& report, const std::filesystem::path& project_dir,
                                const LanguageTable& texts) {
    // Both configuration files of the folder are passed. An empty warning text adds nothing to the
    // report.
    const std::string shared = shared_names_warning(
        shared_object_names(project_dir / MBusFileName, project_dir / ParGenFileName), texts);
    if (!shared.empty()) report.warnings.push_back(shared);
}

std::string format_build_summary(const BuildReport& r, const std::vector<BankFile>& files) {
    std::string out;
    // Any type that is neither TypeBACnetIP nor TypeMSTPEth2 is shown as plain MS/TP.
    const char* variant = r.bacnet_type == TypeBACnetIP   ? "BACnet/IP"
                          : r.bacnet_type == TypeMSTPEth2 ? "BACnet MS/TP (NEW K310)"
                                                          : "BACnet MS/TP";
    out +=
        line("BACnet type        %d (%s)%s", r.bacnet_type, variant, r.pargen_found ? "" : ", no ParGen.xml");
    out += line("Object names       up to %zu characters",
                r.object_limit ? layout::LongNameLength : layout::ShortNameLength);
    out += counts("Objects of the K310 and ESP32 tables", r.objects, r.object_capacity);
    // For BACnet/IP the legacy objects are those of bank2.bin and are shown against the same
    // capacity. For every other type they belong to bank1.bin's MS/TP image and get capacity 0, so
    // no limit is printed.
    out += counts(r.bacnet_type == TypeBACnetIP ? "Objects of bank2.bin"
                                                : "Objects of the MS/TP image in bank1.bin",
                  r.legacy_objects, r.bacnet_type == TypeBACnetIP ? r.object_capacity : 0);
    out += line("Name area          %6zu of %zu bytes", r.name_area_bytes, layout::NameAreaSize);
    out += line("M-Bus nodes        %6zu wired, %zu wireless (at most %zu wireless, %zu in all)",
                r.wired_nodes, r.wireless_nodes, layout::WirelessDevices, layout::MaxMBusNodes);
    out += line("M-Bus section      %6zu of %zu bytes", r.mbus_section_bytes, layout::MBusSectionSize);
    out += line("Wireless area      %6zu of %zu bytes", r.wireless_area_bytes, layout::WirelessAreaSize);
    // One line per bank file, in the order the list gives them. The size is that of the content,
    // which is never longer than the buffer.
    for (const BankFile& f : files)
        out += line("%-18s %6zu bytes", std::string(f.name).c_str(), f.bytes.size());
    for (const std::string& w : r.warnings)
        out += "Warning: " + w + "\n";
    return out;
}

} // namespace gw::update

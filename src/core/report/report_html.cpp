/*
 * Renders a Report as one HTML page. The Html builder appends to a single string, escaping text
 * through append_html_text while markup goes in raw, and each section function writes its part in
 * a fixed order. The cover and converter come first; summary, findings, meter table, per-meter
 * objects and bank files each open with a "part" div, so that print starts them on a new page.
 * Capture sections appear only when the report carries a capture, and the configuration check only
 * when it carries findings.
 */
#include "core/report/report_html.hpp"

#include <cstdio>

#include "core/common/product.hpp"
#include "core/report/html_text.hpp"

namespace gw::report {

namespace {

// Kept to what both a browser and Qt's text document understand; the @page rules are the browser's.
constexpr std::string_view StyleSheet = R"css(
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 9pt; color: #1a1a1a; }
h1 { font-size: 20pt; margin: 0 0 4px 0; color: #2b3a55; }
h2 { font-size: 14pt; color: #2b3a55; border-bottom: 2px solid #2b3a55; padding-bottom: 2px; margin: 24px 0 8px 0; }
h3 { font-size: 11pt; color: #2b3a55; margin: 16px 0 4px 0; }
p { margin: 4px 0; }
.subtitle { color: #555; font-size: 11pt; margin-bottom: 12px; }
.part { page-break-before: always; break-before: page; }
table { border-collapse: collapse; margin: 4px 0 8px 0; }
table.grid { width: 100%; }
th, td { border: 1px solid #b8c0cc; padding: 2px 5px; text-align: left; vertical-align: top; }
th { background-color: #e4e9f1; font-weight: bold; }
table.facts th { width: 34%; background-color: #f1f4f8; font-weight: normal; color: #333; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; break-inside: avoid; }
h2, h3 { page-break-after: avoid; break-after: avoid; }
td.num, th.num { text-align: right; }
.mono { font-family: "DejaVu Sans Mono", monospace; font-size: 8pt; word-break: break-all; }
.nowrap { white-space: nowrap; }
.muted { color: #777; }
.off { color: #888; }
.bad { color: #b00020; font-weight: bold; }
.good { color: #1b6e20; }
.note { background-color: #fff4d6; border: 1px solid #e0c070; padding: 4px 8px; margin: 6px 0; }
.alert { background-color: #fde4e4; border: 1px solid #d08080; padding: 4px 8px; margin: 6px 0; }
)css";

// The page rules, which only browsers read, in a sheet of their own: a reader that does not know nested
// rules drops this sheet and keeps the one above.
constexpr std::string_view PageStyleSheet = R"css(
@page { size: A4; margin: 20mm;
  @bottom-right { content: "Page " counter(page) " of " counter(pages); font: 8pt sans-serif; color: #555; } }
@media screen { body { font-size: 10pt; margin: 16px auto 32px auto; max-width: 1100px; padding: 0 12px; } }
)css";

// Appends markup to out, and each member returns the builder so that calls chain. Only text,
// element and fact content is escaped: tag names, classes and raw strings go in as given, so
// callers pass fixed literals there.
class Html {
public:
    std::string out;

    Html& raw(std::string_view s) {
        out += s;
        return *this;
    }
    Html& text(std::string_view s) {
        append_html_text(out, s);
        return *this;
    }
    Html& number(long long n) {
        out += std::to_string(n);
        return *this;
    }
    // <tag class="...">text</tag>
    Html& element(std::string_view tag, std::string_view text, std::string_view css_class = {}) {
        // The text is escaped, so a configuration value cannot open markup of its own.
        open(tag, css_class);
        this->text(text);
        return close(tag);
    }
    Html& open(std::string_view tag, std::string_view css_class = {}) {
        out += '<';
        out += tag;
        // An empty class writes a bare tag with no class attribute.
        if (!css_class.empty()) {
            out += " class=\"";
            out += css_class;
            out += '"';
        }
        out += '>';
        return *this;
    }
    Html& close(std::string_view tag) {
        out += "</";
        out += tag;
        out += '>';
        return *this;
    }
    // A row of a two-column table of facts.
    Html& fact(std::string_view label, std::string_view value, std::string_view css_class = {}) {
        // The label goes in a th cell, which the facts table style gives a 34% column.
        raw("<tr><th>").text(label).raw("</th>");
        return element("td", value, css_class).raw("</tr>\n");
    }
    // Numeric facts are written in decimal with no thousands separators.
    Html& fact(std::string_view label, long long value) { return fact(label, std::to_string(value)); }
    Html& head_row(std::initializer_list<std::string_view> cells) {
        raw("<thead><tr>");
        for (std::string_view c : cells)
            element("th", c);
        return raw("</tr></thead>\n");
    }
    // The same with each column's share of the width in percent, which browsers and Qt's text document
    // both take, so that both give the long texts the room.
    Html& head_row_widths(std::initializer_list<std::pair<std::string_view, int>> cells) {
        raw("<thead><tr>");
        // The percentage is written as a width attribute, so 27 becomes width="27%"; in each
        // caller the shares add up to 100.
        for (const auto& [c, percent] : cells)
            raw("<th width=\"" + std::to_string(percent) + "%\">").text(c).raw("</th>");
        return raw("</tr></thead>\n");
    }
};

std::string two(int n) {
    char buf[8];
    // Pads to two digits, so 7 becomes "07".
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string date_time(const LocalTime& t) {
    // Writes year-month-day hour:minute:second, with every part but the year padded to two digits.
    return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + " " + two(t.hour) + ":" +
           two(t.minute) + ":" + two(t.second);
}

std::string yes_no(bool b) {
    return b ? "yes" : "no";
}

std::string kind_name(const ObjectRow& o) {
    // ObjectKind::None, which tally in the model counts as a device command, falls through to the
    // Multi-state Output name.
    switch (o.kind) {
    case ObjectKind::AnalogInput:
        return "Analog Input";
    case ObjectKind::CharacterStringValue:
        return "CharacterString Value";
    case ObjectKind::DateTimeValue:
        return "DateTime Value";
    case ObjectKind::PositiveIntegerValue:
        return "Positive Integer Value";
    case ObjectKind::None:
        break;
    }
    return "Multi-state Output";
}

std::string with_thousands(std::size_t n) {
    std::string digits = std::to_string(n), out;
    // A comma goes before each digit that leaves a multiple of three digits after it. For 1234567
    // that happens at i = 1 and i = 4, giving 1,234,567.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void cover(Html& h, const Report& r) {
    h.element("h1", "Commissioning report");
    h.open("p", "subtitle")
        .text(product::ProductDescription)
        .text(" ")
        .text(product::SoftwareCode)
        .close("p")
        .raw("\n");
    // The grid class and the width attribute both ask for the full page width.
    h.raw("<table class=\"facts grid\" width=\"100%\">\n");
    h.fact("Configuration", r.configuration);
    h.fact("Report made", date_time(r.generated));
    h.fact("Program", "Gatewright " + r.program_version);
    // Each document shows when it was written. A missing one is greyed and said to fall back to
    // its defaults, and a present one whose time could not be read says so.
    for (const DocumentState& d : r.documents)
        h.fact(d.name,
               d.present ? "written " + (d.written_local ? date_time(*d.written_local) : "at an unknown time")
                         : "missing: its defaults apply",
               d.present ? "" : "muted");
    h.raw("</table>\n");
}

void converter(Html& h, const Report& r) {
    const ConverterSettings& c = r.converter;
    h.element("h2", "Converter");
    if (!c.pargen_found)
        h.element("p", "ParGen.xml is missing: the device gets the default settings shown here.", "note");
    h.raw("<table class=\"facts grid\" width=\"100%\">\n");
    h.fact("BACnet variant", c.variant);
    h.fact("Device instance", c.device_instance);
    h.fact("Device name", c.device_name);
    h.fact("Object names", std::string("up to ") + (c.long_names ? "32" : "16") + " characters");
    // IP variants show the IP settings and MS/TP variants the serial ones; the second Ethernet
    // rows appear only when second_ethernet is set, inside the MS/TP branch.
    if (c.ip) {
        h.fact("IP address", c.ip_address);
        h.fact("Subnet mask", c.subnet_mask);
        h.fact("Gateway", c.gateway);
        h.fact("UDP port", c.udp_port);
        h.fact("BBMD", yes_no(c.bbmd));
        h.fact("Accept foreign device registration", yes_no(c.fdr));
    } else {
        h.fact("MS/TP MAC address", c.mac_address);
        h.fact("MS/TP baud rate", std::to_string(c.mstp_baud) + " bit/s");
        h.fact("MS/TP parity", c.mstp_parity);
        h.fact("Max master", c.max_master);
        h.fact("Max info frames", c.max_info_frames);
        h.fact("Network number", c.network);
        if (c.second_ethernet) {
            h.fact("Second Ethernet address", c.eth2_address);
            h.fact("Second Ethernet subnet mask", c.eth2_subnet_mask);
            h.fact("Second Ethernet gateway", c.eth2_gateway);
        }
    }
    h.fact("M-Bus baud rate", std::to_string(c.mbus_baud) + " bit/s");
    h.fact("M-Bus parity", c.mbus_parity);
    h.fact("M-Bus cyclic delay", std::to_string(c.cyclic_delay_s) + " s");
    h.fact("Node state when a meter does not answer", c.node_state_error_code);
    h.raw("</table>\n");

    h.element("h3", "Broadcast distribution table");
    // An empty table gets a single line instead of a header with no rows.
    if (r.bdt.empty()) {
        h.element("p", "No rows.", "muted");
    } else {
        // The rows are still listed when the device ignores them, under a note; bdt_in_device is
        // set only for BACnet/IP with BBMD.
        if (!r.bdt_in_device)
            h.element("p", "The device does not use this table: it is taken only for BACnet/IP with BBMD.",
                      "note");
        h.raw("<table class=\"grid\" width=\"100%\">\n")
            .head_row({"#", "Enabled", "IP address", "Subnet mask", "Port", "Mnemonic"});
        h.raw("<tbody>\n");
        std::size_t i = 0;
        for (const BdtRow& row : r.bdt) {
            // Rows are numbered from 1 in table order, ahead of the five stored text fields.
            h.raw("<tr>").element("td", std::to_string(++i), "num");
            for (const std::string* cell :
                 {&row.enable, &row.ip_address, &row.subnet_mask, &row.port, &row.mnemonic})
                h.element("td", *cell);
            h.raw("</tr>\n");
        }
        h.raw("</tbody></table>\n");
    }
}

void capacity_row(Html& h, std::string_view label, const Capacity& c, const std::string& unit) {
    h.raw("<tr>").element("td", label);
    // Without a measurement only the capacity is shown; the used and percent cells stay in place,
    // so the four columns line up.
    if (!c.measured) {
        h.element("td", "not measured", "num muted").element("td", with_thousands(c.room) + unit, "num");
        h.element("td", "", "num").raw("</tr>\n");
        return;
    }
    // When over() is true, the used figure and the percent take the bad style.
    h.element("td", with_thousands(c.used) + unit, c.over() ? "num bad" : "num");
    h.element("td", with_thousands(c.room) + unit, "num");
    // Percent is rounded to the nearest whole number: 150 used of 400 gives (15000 + 200) / 400 =
    // 38. A zero capacity shows 0 % rather than dividing by zero.
    const std::size_t percent = c.room ? (c.used * 100 + c.room / 2) / c.room : 0;
    h.element("td", std::to_string(percent) + " %", c.over() ? "num bad" : "num").raw("</tr>\n");
}

void summary(Html& h, const Report& r) {
    const Summary& s = r.summary;
    h.raw("<div class=\"part\">").element("h2", "Summary").raw("</div>\n");
    // A refusal from the image build is shown first, as an alert, ahead of each warning.
    if (s.refusal) {
        h.open("div", "alert")
            .element("strong", "The images cannot be built: ")
            .text(*s.refusal)
            .close("div");
        h.raw("\n");
    }
    for (const std::string& w : s.warnings)
        h.open("div", "note").element("strong", "Warning: ").text(w).close("div").raw("\n");

    h.element("h3", "Meters");
    h.raw("<table class=\"facts\">\n");
    h.fact("Wired", s.wired);
    h.fact("Wireless", s.wireless);
    h.fact("Enabled", s.enabled);
    h.fact("Disabled", s.disabled);
    // For example, 12 variables of which 9 are enabled reads "12 (9)".
    h.fact("Variables (enabled)", std::to_string(s.values) + " (" + std::to_string(s.enabled_values) + ")");
    h.raw("</table>\n");

    h.element("h3", "BACnet objects by kind");
    h.raw("<table>\n").head_row({"Kind", "Objects"}).raw("<tbody>\n");
    const ObjectTally& t = s.objects;
    // The kinds are listed in a fixed order; the total row comes from the tally's own total().
    for (const auto& [name, count] :
         {std::pair<std::string_view, std::size_t>{"Analog Input", t.analog_input},
          {"DateTime Value", t.datetime},
          {"Positive Integer Value", t.positive_integer},
          {"CharacterString Value", t.string},
          {"Multi-state Output (device commands)", t.command}})
        h.raw("<tr>").element("td", name).element("td", std::to_string(count), "num").raw("</tr>\n");
    h.raw("<tr>").element("th", "Total").element("th", std::to_string(t.total()), "num").raw("</tr>\n");
    h.raw("</tbody></table>\n");

    h.element("h3", "Used against capacity");
    // The first and last headers are empty: they head the label column and the percent column.
    h.raw("<table>\n").head_row({"", "Used", "Capacity", ""}).raw("<tbody>\n");
    capacity_row(h, "Object records", s.object_records, "");
    capacity_row(h, "Object name area", s.name_area, " bytes");
    capacity_row(h, "M-Bus section", s.mbus_section, " bytes");
    capacity_row(h, "Wireless area", s.wireless_area, " bytes");
    capacity_row(h, "Meters polled", s.meters, "");
    capacity_row(h, "Wireless meters", s.wireless_meters, "");
    h.raw("</tbody></table>\n");
}

void meter_table(Html& h, const Report& r) {
    h.raw("<div class=\"part\">").element("h2", "Meters").raw("</div>\n");
    // With no meters the table is replaced by a line, and meter_objects later finds no meters to
    // write sections for.
    if (r.meters.empty()) {
        h.element("p", "The M-Bus network holds no meter.", "muted");
        return;
    }
    h.raw("<table class=\"grid\" width=\"100%\">\n")
        .head_row_widths({{"#", 4},
                          {"Address kind", 10},
                          {"Address", 10},
                          {"Other address", 13},
                          {"Description", 27},
                          {"Medium", 11},
                          {"Variables", 10},
                          {"State", 15}})
        .raw("<tbody>\n");
    for (const MeterRow& m : r.meters) {
        // Meters that are not included are greyed through the off class.
        h.raw(m.included ? "<tr>" : "<tr class=\"off\">");
        h.element("td", std::to_string(m.position), "num").element("td", m.address_kind);
        h.element("td", m.address, "num")
            .element("td", m.other_address, "muted")
            .element("td", m.description);
        // An empty medium shows as "not known". meter_row sets the medium only for wireless rows,
        // and medium_name is empty for reserved codes.
        h.element("td", m.medium.empty() ? "not known" : m.medium, m.medium.empty() ? "muted" : "");
        // Shows enabled variables of all variables, e.g. "3 of 5".
        h.element("td", std::to_string(m.enabled_values) + " of " + std::to_string(m.values.size()), "num");
        // Disabled takes precedence; an enabled meter that is not included is labelled as having
        // no enabled variable.
        h.element("td", !m.enabled ? "disabled" : m.included ? "polled" : "no enabled variable");
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

void object_cells(Html& h, const std::optional<ObjectRow>& o) {
    // A missing object still fills the four object columns with one spanning cell, keeping the row
    // as wide as its header.
    if (!o) {
        h.raw("<td class=\"muted\" colspan=\"4\">").text("no BACnet object").raw("</td>");
        return;
    }
    h.element("td", kind_name(*o)).element("td", std::to_string(o->instance), "num");
    h.element("td", o->name, "name");
    // The unit cell holds the numeric unit code followed by its name, greyed.
    h.open("td").text(std::to_string(o->unit)).text(" ").element("span", o->unit_text, "muted").close("td");
}

// What a meter sent at commissioning, as the capture holds it: its telegrams and their values.
void captured_values(Html& h, const CapturedMeter& c) {
    // The heading line names the capture file and the meter's identity as the scan read it; each
    // telegram follows as its own monospaced paragraph.
    h.open("p", "muted")
        .text("At commissioning (" + c.file + "): identification number " + c.identification + ", " +
              c.manufacturer + ", primary address " + std::to_string(c.primary_address))
        .close("p")
        .raw("\n");
    for (const std::string& t : c.telegrams)
        h.element("p", t, "mono");
    h.raw("<table class=\"grid\" width=\"100%\">\n")
        .head_row_widths(
            {{"#", 4}, {"Quantity", 44}, {"Storage", 10}, {"Tariff", 9}, {"Subunit", 9}, {"Value", 24}})
        .raw("<tbody>\n");
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        const CapturedValue& v = c.values[i];
        // Values are numbered from 1 in capture order.
        h.raw("<tr>").element("td", std::to_string(i + 1), "num").element("td", v.quantity);
        h.element("td", std::to_string(v.storage_number), "num")
            .element("td", std::to_string(v.tariff), "num");
        h.element("td", std::to_string(v.subunit), "num").element("td", v.value, "num");
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

void captured_meter(Html& h, const Report& r, const MeterRow& m) {
    // A linked row shows its captured meter. A wired row without a link is said not to have
    // answered, and a wireless row shows nothing, since the scan reads only the wired line.
    if (m.captured) {
        // attach_capture sets captured to an index into the meters of the capture it stores in
        // r.capture.
        captured_values(h, r.capture->meters[*m.captured]);
    } else if (!m.wireless) {
        h.element("p", "Not in the capture of commissioning: no meter answered at this address.", "muted");
    }
}

void meter_objects(Html& h, const Report& r) {
    h.raw("<div class=\"part\">").element("h2", "BACnet objects by meter").raw("</div>\n");
    h.element("p",
              "Object names as the device holds them, cut to " +
                  std::string(r.converter.long_names ? "32" : "16") +
                  " characters; instances and units as the EDE file lists them.",
              "muted");
    for (const MeterRow& m : r.meters) {
        h.open("h3").text("Meter " + std::to_string(m.position) + ": ").text(m.description).close("h3");
        // Wireless meters are marked as such. A meter the device does not poll says why: disabled
        // first, otherwise no enabled variable.
        h.open("p", "muted")
            .text(m.address_kind + " address " + m.address + (m.wireless ? " (wireless)" : ""))
            .text(!m.enabled    ? "; disabled: the device does not poll it"
                  : !m.included ? "; no enabled variable: the device does not poll it"
                                : "")
            .close("p")
            .raw("\n");
        h.raw("<table class=\"grid\" width=\"100%\">\n")
            .head_row_widths({{"#", 3},
                              {"Variable", 17},
                              {"Type of data", 15},
                              {"Scaling", 8},
                              {"Object", 15},
                              {"Instance", 8},
                              {"Object name", 18},
                              {"Unit", 16}})
            .raw("<tbody>\n");
        // Adds a row for a meter-level object (node state, identification) only when the EDE rows
        // gave one; the variable, type and scaling cells stay blank.
        auto node_value = [&](std::string_view label, const std::optional<ObjectRow>& o) {
            if (!o) return;
            h.raw("<tr>").element("td", "").element("td", label).element("td", "").element("td", "");
            object_cells(h, o);
            h.raw("</tr>\n");
        };
        node_value("Node state", m.node_state);
        node_value("Identification number", m.identification);
        for (const ValueRow& v : m.values) {
            // A variable gets its object cells only when it is enabled and its meter is included.
            // Otherwise the row is greyed and its four object columns read "disabled".
            h.raw(v.enabled && m.included ? "<tr>" : "<tr class=\"off\">");
            h.element("td", std::to_string(v.position), "num").element("td", v.description);
            h.element("td", v.type_text).element("td", v.post_operation);
            if (v.enabled && m.included)
                object_cells(h, v.object);
            else
                h.raw("<td class=\"muted\" colspan=\"4\">").text("disabled").raw("</td>");
            h.raw("</tr>\n");
        }
        h.raw("</tbody></table>\n");
        // Each meter's capture section follows its own object table.
        if (r.capture) captured_meter(h, r, m);
    }
    // Captured meters that no row claimed are listed together after all meters, so nothing the
    // scan found is left out.
    if (r.capture && !r.capture->unmatched.empty()) {
        h.element("h3", "In the capture, not in the network");
        for (std::size_t i : r.capture->unmatched)
            captured_values(h, r.capture->meters[i]);
    }
    h.element("h3", "Device commands");
    h.raw("<table class=\"grid\" width=\"100%\">\n")
        .head_row({"Object", "Instance", "Object name", "Unit"})
        .raw("<tbody>\n");
    // Device objects are the EDE rows attributed to the device rather than to a meter; an empty
    // list leaves a header with no rows.
    for (const ObjectRow& o : r.device_objects) {
        h.raw("<tr>");
        object_cells(h, o);
        h.raw("</tr>\n");
    }
    h.raw("</tbody></table>\n");
}

void findings(Html& h, const Report& r) {
    // No findings at all, which happens when read_configuration found no configuration, drops the
    // section; an empty list reports a clean check.
    if (!r.findings) return;
    h.raw("<div class=\"part\">").element("h2", "Configuration check").raw("</div>\n");
    if (r.findings->empty()) {
        h.element("p", "The check found nothing to report.", "good");
        return;
    }
    h.raw("<table class=\"grid\" width=\"100%\">\n")
        .head_row_widths({{"Severity", 10}, {"Document", 14}, {"Where", 26}, {"Finding", 50}})
        .raw("<tbody>\n");
    // Only the "error" severity is styled as bad.
    for (const Finding& f : *r.findings)
        h.raw("<tr>")
            .element("td", f.severity, f.severity == "error" ? "bad" : "")
            .element("td", f.document)
            .element("td", f.place)
            .element("td", f.text)
            .raw("</tr>\n");
    h.raw("</tbody></table>\n");
}

void banks(Html& h, const Report& r) {
    const BankSet& b = r.banks;
    h.raw("<div class=\"part\">").element("h2", "Bank files").raw("</div>\n");
    // Without bank files the section is a single note.
    if (!b.present) {
        h.element("p", "No bank files: the configuration has not been built.", "note");
        return;
    }
    // The manifest line is green when the set matches its manifest and red otherwise.
    h.open("p", b.manifest_sound ? "good" : "bad").text(b.manifest).close("p").raw("\n");
    h.raw("<table class=\"grid\" width=\"100%\">\n")
        .head_row({"File", "Size", "Checksum", "SHA-256", "Older than documents"})
        .raw("<tbody>\n");
    for (const BankRow& f : b.files) {
        h.raw("<tr>")
            .element("td", f.name, "nowrap")
            .element("td", with_thousands(f.bytes) + " bytes", "num nowrap");
        // "holds" is good and "none" (no checksum to test) is plain; every other result, such as
        // "not read" or "does not hold", is bad.
        h.element("td", f.checksum, f.checksum == "holds" ? "good" : f.checksum == "none" ? "" : "bad");
        h.element("td", f.sha256, "mono");
        h.element("td", f.older_than_documents ? "yes: build again" : "no",
                  f.older_than_documents ? "bad" : "");
        h.raw("</tr>\n");
        // Each problem gets its own row beneath the file, spanning the four columns after the
        // name.
        for (const std::string& p : f.problems)
            h.raw("<tr><td></td><td class=\"bad\" colspan=\"4\">").text(p).raw("</td></tr>\n");
    }
    h.raw("</tbody></table>\n");
}

} // namespace

std::string report_html(const Report& r) {
    Html h;
    // Reserves 4096 bytes plus 2048 per meter up front, so 10 meters reserve 24576. This is only a
    // hint: the string grows past it as needed.
    h.out.reserve(4096 + r.meters.size() * 2048);
    // The configuration name in the title is escaped like any other text.
    h.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
        .text("Commissioning report - " + r.configuration)
        .raw("</title>\n<style>")
        .raw(StyleSheet)
        .raw("</style>\n<style>")
        .raw(PageStyleSheet)
        .raw("</style>\n</head>\n<body>\n");
    // The order of these calls is the page order of the printed report.
    cover(h, r);
    converter(h, r);
    summary(h, r);
    findings(h, r);
    meter_table(h, r);
    meter_objects(h, r);
    banks(h, r);
    h.raw("</body>\n</html>\n");
    return std::move(h.out);
}

} // namespace gw::report

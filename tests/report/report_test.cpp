/*
 * Checks `build_report` and `report_html` against the EDE export. For two sample projects and a
 * hand-written mixed project, under both name limits, the set of (type, instance, name, unit) the
 * report places must equal the set parsed from the EDE text. Further tests cover placement of
 * objects on meters and values, the summary counts, escaping and self-containment of the HTML, and
 * the state of bank files including a damaged one. They also cover the carried check findings,
 * refusal of unreadable XML, and the refusal shown when a network has too many objects.
 * `report_of` and `ede_objects` turn both sources into sorted vectors so order doesn't matter.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/bacnet/ede_file.hpp"
#include "core/common/encoding.hpp"
#include "core/lang/language_table.hpp"
#include "core/report/html_text.hpp"
#include "core/report/report_html.hpp"
#include "core/report/report_model.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::report::ObjectRow;
using gw::report::Report;
using gw::test::read_file;
using gw::test::TempDir;
using gw::test::write_file;

// Build-supplied directory holding the sample projects `sample-ip` and `sample-mstp`.
const fs::path Examples = GW_EXAMPLES_DIR;
// One fixed time for both the report and the EDE export, so neither depends on the clock.
const gw::LocalTime Fixed{2026, 3, 4, 10, 20, 30};

// type, instance, name, unit
using Object = std::tuple<int, long long, std::string, int>;

// Failure is recorded with `EXPECT_TRUE` because `ASSERT_*` is unusable in a function that returns
// a value.
Report report_of(const fs::path& dir) {
    auto r = gw::report::build_report(dir, "Plant", Fixed, gw::LanguageTable());
    EXPECT_TRUE(r.found()) << r.message();
    return r.value();
}

// Collects every object row the report places: node state, identification and each value of every
// meter, then the device objects. Absent optionals are skipped. Sorting makes the comparison with
// the EDE list independent of order.
std::vector<Object> report_objects(const Report& r) {
    std::vector<Object> out;
    auto add = [&](const std::optional<ObjectRow>& o) {
        if (o) out.emplace_back(o->object_type, o->instance, o->name, o->unit);
    };
    for (const auto& m : r.meters) {
        add(m.node_state);
        add(m.identification);
        for (const auto& v : m.values)
            add(v.object);
    }
    for (const auto& o : r.device_objects)
        add(o);
    std::sort(out.begin(), out.end());
    return out;
}

// The fields of one EDE line, with the file's quoting undone.
std::vector<std::string> ede_fields(const std::string& line) {
    // Starts with one empty field, so a line with no `;` yields one field and a trailing `;`
    // yields an empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes, `""` is a literal quote and `++i` skips its second half. Example:
        // `"a""b";c` gives the fields `a"b` and `c`, because the lone `"` before `;` closes the
        // quoting.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::vector<Object> ede_objects(const fs::path& dir) {
    // The export is built from the same two documents the report reads, with the same site name
    // and time.
    const gw::EdeExport e = gw::ede_export_text("Plant", dir / "ParGen.xml", dir / "M_Bus.xml", Fixed);
    EXPECT_FALSE(e.error);
    // The export text is CP1252. It is converted to UTF-8 so names like "Küche" compare equal to
    // the report's.
    const std::string text = gw::utf8_from_cp1252(e.text);
    std::vector<Object> out;
    std::size_t line_no = 0;
    // Each line ends in CRLF and `at = end + 2` steps past it. A last line without CRLF would not
    // be read.
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        if (++line_no <= 7) continue; // the header
        const auto f = ede_fields(text.substr(at, end - at));
        // Fields 3, 4, 2 and 6 are taken as type, instance, name and unit, matching the tuple
        // order of `Object`.
        out.emplace_back(std::stoi(f[3]), std::stoll(f[4]), f[2], std::stoi(f[6]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Names of other kinds, a radio meter listed first (the device takes wired meters first), a value without
// an object, names longer than the cut, and texts that HTML and the EDE file must both carry as written.
void write_mixed_project(const fs::path& dir, const std::string& limit) {
    // `limit` goes into BACnet_Desc_Chars_Limit. The placement test shows that "0" cuts names,
    // e.g. "NS_Küche <1> & \"".
    write_file(dir / "ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>700</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>" +
                                       limit +
                                       "</BACnet_Desc_Chars_Limit><BACnet_Type>0</BACnet_Type></Par_Gen>");
    // The `&#252;`, `&lt;`, `&amp;`, `&quot;` and `&apos;` are XML escapes that both outputs must
    // show decoded. Node 4 is disabled and its variable must produce nothing.
    write_file(
        dir / "M_Bus.xml",
        "<M-Bus_Network>"
        "<Nodo Enable_Node=\"1\" MBus_Type=\"0\" wMBus_Add=\"439041101\" wMBus_DevType=\"7\" "
        "Descrizione=\"Radio\" Node_State=\"0\" Ident_Num=\"1\">"
        "<Variabile Enable=\"1\" Desc=\"Radio volume\" Type=\"2\" Dim=\"2\" BACnet_EngUnits=\"80\"/></Nodo>"
        "<Nodo Enable_Node=\"1\" ID_Primary=\"3\" Descrizione=\"K&#252;che &lt;1&gt; &amp; "
        "&quot;S&#252;d&quot;\" "
        "Node_State=\"1\" NS_VarType=\"1\" Ident_Num=\"1\">"
        "<Variabile Enable=\"1\" Desc=\"W&#228;rme &lt;kWh&gt; &amp; &apos;total&apos; of the kitchen\" "
        "Type=\"0\" Dim=\"2\" BACnet_EngUnits=\"19\" Post_Operation=\"3\"/>"
        "<Variabile Enable=\"0\" Desc=\"Off\" Type=\"0\" Dim=\"2\"/>"
        "<Variabile Enable=\"1\" Desc=\"Not selected\" Type=\"19\" VIFE=\"0\" Dim=\"2\"/>"
        "<Variabile Enable=\"1\" Desc=\"When\" Type=\"20\" Dim=\"3\"/>"
        "<Variabile Enable=\"1\" Desc=\"Serial text\" Type=\"0\" Dim=\"7\" Length=\"8\"/></Nodo>"
        "<Nodo Enable_Node=\"0\" ID_Primary=\"4\" Descrizione=\"Off\">"
        "<Variabile Enable=\"1\" Desc=\"Ignored\" Type=\"0\" Dim=\"2\"/></Nodo>"
        "<Nodo Enable_Node=\"1\" Node_ID_Type=\"1\" ID_Secondary=\"12345678\" Var_List_Type=\"1\" "
        "Descrizione=\"By position\">"
        "<Variabile Enable=\"1\" Desc=\"Count\" Type=\"0\" Dim=\"2\" BACnet_DataType=\"2\"/>"
        "<Variabile Enable=\"1\" Desc=\"None\" Type=\"0\" Dim=\"2\" BACnet_DataType=\"3\"/></Nodo>"
        "</M-Bus_Network>");
}

TEST(Report, ListsEveryObjectOfTheEdeFileWithItsInstanceNameAndUnits) {
    TempDir tmp;
    // The same project twice, once per name limit, in the subdirectories "short" and "long".
    write_mixed_project(tmp / "short", "0");
    write_mixed_project(tmp / "long", "1");
    for (const fs::path& dir :
         {Examples / "sample-ip", Examples / "sample-mstp", tmp / "short", tmp / "long"}) {
        SCOPED_TRACE(dir.string());
        const Report r = report_of(dir);
        const std::vector<Object> ede = ede_objects(dir);
        ASSERT_FALSE(ede.empty());
        // Equal sorted vectors mean the same objects with the same instances, names and units,
        // including duplicates.
        EXPECT_EQ(report_objects(r), ede);

        // And the report as written shows each of them: instance, name as cut, unit code.
        const std::string html = gw::report::report_html(r);
        for (const auto& [type, instance, name, unit] : ede) {
            // The expected row fragment: instance, then the HTML-escaped name, then the unit code.
            // It ends at the space after the code, so whatever follows the code is not matched.
            const std::string cells = "<td class=\"num\">" + std::to_string(instance) +
                                      "</td><td class=\"name\">" + gw::report::html_text(name) + "</td><td>" +
                                      std::to_string(unit) + " ";
            EXPECT_NE(html.find(cells), std::string::npos) << name;
        }
    }
}

TEST(Report, PlacesObjectsOnTheirMetersAndValues) {
    TempDir tmp;
    write_mixed_project(tmp.path(), "0");
    const Report r = report_of(tmp.path());
    // Four nodes, the disabled one included: the report lists it but shows it as not enabled.
    ASSERT_EQ(r.meters.size(), 4u);
    const auto& radio = r.meters[0];
    EXPECT_TRUE(radio.wireless);
    EXPECT_EQ(radio.address, "1A2B3C4D");
    EXPECT_EQ(radio.medium, "Water");
    ASSERT_TRUE(radio.identification);
    // Wired meters come first in the device: the radio meter's identification number follows the
    // positive integers of both wired meters.
    EXPECT_EQ(radio.identification->instance, 2);

    const auto& kitchen = r.meters[1];
    EXPECT_EQ(kitchen.description, "K\u00fcche <1> & \"S\u00fcd\"");
    ASSERT_TRUE(kitchen.node_state);
    EXPECT_EQ(kitchen.node_state->object_type, 0);
    // The node-state object is named "NS_" plus the description, cut under limit "0".
    EXPECT_EQ(kitchen.node_state->name, "NS_K\u00fcche <1> & \"");
    ASSERT_EQ(kitchen.values.size(), 5u);
    ASSERT_TRUE(kitchen.values[0].object);
    EXPECT_EQ(kitchen.values[0].object->name, "W\u00e4rme <kWh> & 't");
    EXPECT_EQ(kitchen.values[0].object->unit_text, "kilowatt-hours");
    // Post_Operation 3 is expected to show as " : 1000" next to the value.
    EXPECT_EQ(kitchen.values[0].post_operation, " : 1000");
    EXPECT_FALSE(kitchen.values[1].enabled);
    EXPECT_FALSE(kitchen.values[2].object); // type 19 without a VIFE: no object
    EXPECT_EQ(kitchen.values[3].object->object_type, 44);
    EXPECT_EQ(kitchen.values[4].object->object_type, 40);

    EXPECT_FALSE(r.meters[2].enabled);
    EXPECT_EQ(r.meters[3].address_kind, "Secondary");
    EXPECT_EQ(r.meters[3].values[0].object->object_type, 48);
    EXPECT_FALSE(r.meters[3].values[1].object);

    const auto& s = r.summary;
    // Wired are the kitchen, "Off" and "By position" (3), and wireless is the radio (1). Enabled
    // are 3, since only node 4 is disabled.
    EXPECT_EQ(std::tie(s.wired, s.wireless, s.enabled, s.disabled), std::make_tuple(3u, 1u, 3u, 1u));
    EXPECT_EQ(s.objects.total(), report_objects(r).size());
    EXPECT_EQ(s.objects.command, 4u);
    // Every counted object takes one record; 2048 is the room available for them.
    EXPECT_EQ(s.object_records.used, s.objects.total());
    EXPECT_EQ(s.object_records.room, 2048u);
    EXPECT_FALSE(s.refusal);
    // This project has no bin directory, so no bank files are reported.
    EXPECT_FALSE(r.banks.present);
}

TEST(Report, HtmlCarriesTheConfigurationsTextsEscapedAndAsWritten) {
    TempDir tmp;
    write_mixed_project(tmp.path(), "1");
    // A BDT mnemonic holding escaped script tags must reach the HTML as text, never as markup.
    write_file(tmp / "BACnet_BDT.xml",
               "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" "
               "Port=\"47808\" Mnemonic=\"&lt;/td&gt;&lt;script&gt;x()&lt;/script&gt;\"/></BACnet_BDT>");
    // A site name carrying every character that HTML escapes.
    auto loaded = gw::report::build_report(tmp.path(), "Site <A> & \"B\"", Fixed, gw::LanguageTable());
    ASSERT_TRUE(loaded.found());
    const std::string html = gw::report::report_html(loaded.value());

    // No raw `<script` or `<kWh>` anywhere proves that both the mnemonic and the value name were
    // escaped.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<kWh>"), std::string::npos);
    // The apostrophe is expected as `&#39;` and quotes as `&quot;`.
    for (const char* shown :
         {"Site &lt;A&gt; &amp; &quot;B&quot;", "K\u00fcche &lt;1&gt; &amp; &quot;S\u00fcd&quot;",
          "W\u00e4rme &lt;kWh&gt; &amp; &#39;total&#39; of the kitchen",
          "&lt;/td&gt;&lt;script&gt;x()&lt;/script&gt;"})
        EXPECT_NE(html.find(shown), std::string::npos) << shown;

    // Self-contained: nothing is fetched and nothing runs.
    for (const char* outside : {"src=", "href=", "@import", "url(", "<link", "<img", "<iframe", "<object"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // The declared charset lets the UTF-8 names display as written.
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST(Report, TellsTheStateOfTheBankFiles) {
    TempDir tmp;
    // The sample project's bin directory is copied too, so the bank files exist.
    fs::copy(Examples / "sample-ip", tmp.path(), fs::copy_options::recursive);
    // The documents written after the build.
    const auto built = fs::last_write_time(tmp / "M_Bus.xml");
    // Each bank's time is set an hour before M_Bus.xml, so every bank counts as older than the
    // documents.
    for (const char* bank : {"bank1.bin", "bank2.bin", "bank3.bin", "bank1_ESP32.bin", "bank2_ESP32.bin"})
        fs::last_write_time(tmp.path() / "bin" / bank, built - std::chrono::hours(1));
    Report r = report_of(tmp.path());
    ASSERT_TRUE(r.banks.present);
    EXPECT_TRUE(r.banks.manifest_sound) << r.banks.manifest;
    ASSERT_EQ(r.banks.files.size(), 5u);
    for (const auto& f : r.banks.files) {
        EXPECT_TRUE(f.older_than_documents) << f.name;
        // A SHA-256 digest written in hexadecimal is 64 characters.
        EXPECT_EQ(f.sha256.size(), 64u);
        EXPECT_TRUE(f.problems.empty()) << f.name;
    }
    EXPECT_EQ(r.banks.files[2].name, "bank3.bin");
    EXPECT_EQ(r.banks.files[2].checksum, "holds");

    // A damaged file: its checksum fails and the set no longer matches its manifest.
    std::string bank3 = read_file(tmp / "bin" / "bank3.bin");
    // The byte 100 from the end is XORed with 0x5A, so it always differs from before.
    const auto damaged_at = bank3.size() - 100; // inside the parameter block and BDT, before the end
    bank3[damaged_at] = static_cast<char>(bank3[damaged_at] ^ 0x5A);
    // Rewriting the file also gives it a new modification time, which is why
    // `older_than_documents` turns false below.
    write_file(tmp / "bin" / "bank3.bin", bank3);
    r = report_of(tmp.path());
    EXPECT_FALSE(r.banks.manifest_sound);
    // The manifest text names the file that no longer matches.
    EXPECT_NE(r.banks.manifest.find("bank3.bin"), std::string::npos) << r.banks.manifest;
    EXPECT_FALSE(r.banks.files[2].older_than_documents);
}

TEST(Report, CarriesTheFindingsOfTheCheck) {
    const Report r = report_of(Examples / "sample-ip");
    ASSERT_TRUE(r.findings);
    const auto meter_without_variables =
        std::find_if(r.findings->begin(), r.findings->end(), [](const gw::report::Finding& f) {
            // `rfind(..., 0) == 0` tests that `place` starts with "node 4".
            return f.document == "M_Bus.xml" && f.place.rfind("node 4", 0) == 0;
        });
    ASSERT_NE(meter_without_variables, r.findings->end());
    EXPECT_EQ(meter_without_variables->severity, "warning");
    const std::string html = gw::report::report_html(r);
    EXPECT_NE(html.find("<h2>Configuration check</h2>"), std::string::npos);
    // The finding's text appears in the HTML in its escaped form.
    EXPECT_NE(html.find(gw::report::html_text(meter_without_variables->text)), std::string::npos);
}

TEST(Report, RefusesADocumentThatCannotBeRead) {
    TempDir tmp;
    // An unclosed element, so the XML cannot be read.
    write_file(tmp / "M_Bus.xml", "<M-Bus_Network><Nodo>");
    const auto r = gw::report::build_report(tmp.path(), "Plant", Fixed, gw::LanguageTable());
    ASSERT_TRUE(r.failed());
    EXPECT_NE(r.message().find("M_Bus.xml"), std::string::npos) << r.message();
}

TEST(Report, ShowsWhyTheImagesCannotBeBuilt) {
    TempDir tmp;
    std::string network = "<M-Bus_Network>";
    // 120 nodes of 20 variables each give 2400 value objects; with four more, the total checked
    // below is 2404.
    for (int n = 0; n < 120; ++n) {
        network +=
            "<Nodo ID_Primary=\"" + std::to_string(n) + "\" Descrizione=\"M" + std::to_string(n) + "\">";
        for (int v = 0; v < 20; ++v)
            network += "<Variabile Enable=\"1\" Desc=\"V" + std::to_string(v) + "\" Type=\"0\" Dim=\"2\"/>";
        network += "</Nodo>";
    }
    write_file(tmp / "M_Bus.xml", network + "</M-Bus_Network>");
    const Report r = report_of(tmp.path());
    ASSERT_TRUE(r.summary.refusal);
    EXPECT_EQ(r.summary.objects.total(), 120u * 20 + 4);
    const std::string html = gw::report::report_html(r);
    EXPECT_NE(html.find("The images cannot be built"), std::string::npos);
}

} // namespace

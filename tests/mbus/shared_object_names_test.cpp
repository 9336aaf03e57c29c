// Object names that several BACnet objects of a device share, found from the names exactly as the image
// holds them.
#include "core/image/shared_object_names.hpp"

#include <gtest/gtest.h>

#include "core/common/encoding.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/image/image_builder.hpp"
#include "core/lang/language_table.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

// Wraps elements in a ParGen root with BACnet type 0 and device instance 1000. The command name
// Dev1000_ApReS in a case below carries the same number.
std::string pargen(const std::string& elements) {
    return "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>1000</BACnet_DEV_IDE>" + elements +
           "</Par_Gen>";
}
// A limit of 1 cuts names to 32 characters instead of the default 16, as the cases and the
// name_length check show.
const std::string long_names = "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>";

// An enabled energy value unless told otherwise.
std::string var(const std::string& desc, const std::string& attrs = "Enable=\"1\" Type=\"0\" Dim=\"2\"") {
    // desc and attrs are pasted in without escaping, so they must not hold quotes or markup.
    return "<Variabile Desc=\"" + desc + "\" Fun_Field=\"0\" " + attrs + "/>";
}
std::string node(const std::string& desc, const std::string& vars, const std::string& more = "") {
    // more goes inside the start tag, so it must begin with a space.
    return "<Nodo Descrizione=\"" + desc + "\" ID_Primary=\"5\"" + more + ">" + vars + "</Nodo>";
}
std::string network(const std::string& nodes) {
    return "<M-Bus_Network>" + nodes + "</M-Bus_Network>";
}

// An empty text stands for a missing document.
SharedObjectNames shared_in(const std::string& pargen_xml, const std::string& network_xml) {
    // A missing ParGen counts as ok, but the network text must actually be found.
    const Loaded<xml::Document> p =
        pargen_xml.empty() ? Loaded<xml::Document>::missing() : xml::Document::parse(pargen_xml);
    const Loaded<xml::Document> n = xml::Document::parse(network_xml);
    EXPECT_TRUE(p.ok() && n.found());
    return shared_object_names(n->root(), p->root());
}

// Each case lists only the names that occur more than once, with their counts, in the order
// compared.
TEST(SharedObjectNames, OnlyNamesTheDeviceHoldsTwiceCount) {
    // The three tariffs differ only at character 17. Cutting to 16 ("Energy Wh (U0S0T") merges
    // them into one name held 3 times, while the volume stays distinct.
    const std::string tariffs = var("Energy Wh (U0S0T0)") + var("Energy Wh (U0S0T1)") +
                                var("Energy Wh (U0S0T2)") + var("Volume m3 (U0S0T0)");
    struct Case {
        const char* what;
        std::string pargen_xml, network_xml;
        std::vector<SharedObjectName> shared;
    };
    // In "values the device does not get" only the first Energy of node On becomes an object. The
    // others are dropped by Enable 0, by Type 19 with VIFE 0 (kind None), by Enable_Node 0 and by
    // a missing Enable. With Node_State and Ident_Num set, the node's own objects and the command
    // objects take names that match the variable descriptions, hence each count of 2.
    const Case cases[] = {
        {"descriptions that differ after 16 characters",
         pargen(""),
         network(node("Heat", tariffs)),
         {{"Energy Wh (U0S0T", 3}}},
        {"the same with names of 32 characters", pargen(long_names), network(node("Heat", tariffs)), {}},
        {"without ParGen.xml names are cut to 16",
         "",
         network(node("Heat", tariffs)),
         {{"Energy Wh (U0S0T", 3}}},
        {"across meters",
         pargen(""),
         network(node("Flat 1", var("Energy")) + node("Flat 2", var("Energy")) +
                 node("Flat 3", var("Energy"))),
         {{"Energy", 3}}},
        {"values the device does not get",
         pargen(""),
         network(node("On", var("Energy") + var("Energy", "Enable=\"0\" Type=\"0\" Dim=\"2\"") +
                                var("Energy", "Enable=\"1\" Type=\"19\" VIFE=\"0\" Dim=\"2\"")) + // no object
                 node("Off", var("Energy"), " Enable_Node=\"0\"") +
                 node("Nothing enabled", var("Energy", "Type=\"0\" Dim=\"2\""))),
         {}},
        {"node values and command objects",
         pargen(""),
         network(node("Boiler", var("NS_Boiler") + var("Dev1000_ApReS") + var("IN_Boiler"),
                      " Node_State=\"1\" Ident_Num=\"1\"")),
         {{"NS_Boiler", 2}, {"Dev1000_ApReS", 2}, {"IN_Boiler", 2}}},
        {"characters the image holds in one byte",
         pargen(""),
         network(node("Heat", var("\xC5\x81 1") + var("A 1"))), // U+0141 keeps its low byte, "A"
         {{"A 1", 2}}},
    };
    for (const Case& c : cases) {
        const SharedObjectNames found = shared_in(c.pargen_xml, c.network_xml);
        EXPECT_EQ(found.shared, c.shared) << c.what;
    }
}

// The names compared are those the object table of bank3.bin holds, with either name length.
TEST(SharedObjectNames, TheNamesAreThoseOfTheImage) {
    // A long node description, a description that cuts differently at 16 and at 32, a character
    // with a zero low byte, a four-byte volume, an empty description and a clock. Node_State and
    // Ident_Num add the node state and identification objects.
    const std::string net =
        network(node("Chaufferie \xC3\xA9t\xC3\xA9 sous-sol nord-est", // cut inside the prefixed name
                     var("Temp\xC3\xA9rature d\xE2\x80\x99"
                         "entr\xC3\xA9"
                         "e circuit primaire (U0S0T0)") +
                         var("Zero \xC4\x80 inside") + // U+0100: a zero byte ends the name in the image
                         var("Volume", "Enable=\"1\" Type=\"2\" Dim=\"7\" Length=\"4\"") + var("") +
                         var("Clock", "Enable=\"1\" Type=\"20\" Dim=\"3\""),
                     " Node_State=\"1\" NS_VarType=\"1\" Ident_Num=\"1\""));
    // The first pass uses the default limit and the second uses 32-character names. Each pass
    // compiles the two files and collects the Name field of every record in the object table of
    // bank3.bin.
    for (const std::string& limit : {std::string(), long_names}) {
        test::TempDir dir;
        test::write_file(dir / "ParGen.xml", pargen(limit));
        test::write_file(dir / "M_Bus.xml", net);
        update::ImageBuilder builder;
        const update::BuildReport report = builder.Compile(dir.path());
        // *report.refusal is streamed only when the assertion fails, that is, when refusal holds a
        // value.
        ASSERT_FALSE(report.refusal) << *report.refusal;
        std::vector<std::string> image;
        for (const update::BankFile& f : builder.banks()) {
            if (f.name != "bank3.bin") continue;
            const update::InspectOutcome inspected = update::inspect_bank(f.name, f.bytes);
            ASSERT_TRUE(inspected.bank);
            for (const update::InspectSection& s : inspected.bank->sections)
                if (s.name == "object table")
                    for (const update::InspectRecord& r : s.records)
                        for (const update::InspectField& field : r.fields)
                            if (field.name == "Name") image.push_back(std::get<std::string>(field.value));
        }

        // The names are rebuilt from the files on disk, the same input the builder compiled.
        const Loaded<xml::Document> p = xml::Document::load(dir / "ParGen.xml");
        const Loaded<xml::Document> n = xml::Document::load(dir / "M_Bus.xml");
        const DeviceObjectNames device = device_object_names(n->root(), p->root());
        EXPECT_EQ(device.name_length, limit.empty() ? 16u : 32u);
        std::vector<std::string> shown;
        for (const std::string& name : device.names)
            shown.push_back(utf8_from_latin1(name));
        EXPECT_EQ(shown, image);
        EXPECT_EQ(shown.size(), 11u); // node state, identification number, 5 variables, 4 commands
    }
}

// An empty result gives an empty warning. Otherwise each name is quoted with its count, the single
// byte \xE9 appears as the bytes \xC3\xA9, and the cut length comes from name_length, which is 16
// by default.
TEST(SharedObjectNames, TheWarningNamesTheFirstFew) {
    const LanguageTable english;
    SharedObjectNames found;
    EXPECT_EQ(shared_names_warning(found, english), "");

    found.shared = {{"Energy Wh (U0S0T", 3}, {"Temp\xE9rature", 2}};
    EXPECT_EQ(shared_names_warning(found, english),
              "Several BACnet objects of the device have the same name: \"Energy Wh (U0S0T\" (3 objects) and "
              "\"Temp\xC3\xA9rature\" (2 objects). Object names are cut to 16 characters; BACnet needs each "
              "name once in a device.");

    found.name_length = 32;
    found.shared.clear();
    // Seven names, A to G: the first five are quoted and the remaining 2 are summed as "2 more".
    for (char c = 'A'; c < 'H'; ++c)
        found.shared.push_back({std::string(1, c), 2});
    EXPECT_EQ(
        shared_names_warning(found, english),
        "Several BACnet objects of the device have the same name: \"A\" (2 objects), \"B\" (2 objects), "
        "\"C\" (2 objects), \"D\" (2 objects), \"E\" (2 objects) and 2 more. Object names are cut to 32 "
        "characters; BACnet needs each name once in a device.");
}

// Without ParGen.xml the network is still read, and the two Energy names give one shared entry. A
// ParGen.xml that cannot be parsed empties the whole result.
TEST(SharedObjectNames, DocumentsThatCannotBeReadGiveNone) {
    test::TempDir dir;
    test::write_file(dir / "M_Bus.xml", network(node("Heat", var("Energy") + var("Energy"))));
    EXPECT_EQ(shared_object_names(dir / "M_Bus.xml", dir / "ParGen.xml").shared.size(), 1u); // no ParGen.xml
    // The root element is never closed, so parsing fails.
    test::write_file(dir / "ParGen.xml", "<Par_Gen>");
    EXPECT_TRUE(shared_object_names(dir / "M_Bus.xml", dir / "ParGen.xml").empty());
}

} // namespace
} // namespace gw

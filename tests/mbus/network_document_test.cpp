#include "core/mbus/network_document.hpp"

#include <set>

#include <gtest/gtest.h>

#include "core/common/xml_document.hpp"
#include "core/common/xml_text.hpp"
#include "core/mbus/network_lists.hpp"
#include "support/record_printers.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace gw {
namespace {

using test::fixture;
using test::read_file;
using test::TempDir;
using test::write_file;

Loaded<NetworkDocument> parse(const std::string& body) {
    return read_network_text("<M-Bus_Network>" + body + "</M-Bus_Network>", "M_Bus.xml");
}

TEST(NetworkDocument, EveryAttributeSurvivesAReadAndAWriteByteForByte) {
    const auto file = fixture("mbus/every_attribute.xml");
    const Loaded<NetworkDocument> r = read_network_document(file);
    ASSERT_TRUE(gw::test::succeeded(r));
    ASSERT_EQ(r->nodes.size(), 3u);

    const Meter& n = r->nodes[0];
    EXPECT_FALSE(n.Enable);
    EXPECT_EQ(n.Description, "Heat & <flow> \"A\" \u00b0C");
    EXPECT_EQ(n.Node_ID_Primary, 250);
    EXPECT_EQ(n.Node_ID_Secondary, 12345678);
    EXPECT_EQ(n.Send_SNK, 1);
    EXPECT_EQ(n.Reset_App, 1);
    EXPECT_EQ(n.Node_State, 1);
    EXPECT_EQ(n.Ident_Num, 1);
    EXPECT_EQ(n.BCDtoINT_IN, 1);
    EXPECT_EQ(n.Swap_Ident, 1);
    EXPECT_EQ(n.Node_ID_Type, 1);
    EXPECT_EQ(n.Var_List_Type, 0);
    EXPECT_EQ(n.Cut_After, 249);
    EXPECT_EQ(n.NS_VarType, 1);
    ASSERT_EQ(n.values.size(), 2u);

    const MeterValue& v = n.values[0];
    EXPECT_TRUE(v.Enable);
    EXPECT_EQ(v.Description, "Energy");
    EXPECT_EQ(v.Type_Of_Data, 19);
    EXPECT_EQ(v.Function_Field, 3);
    EXPECT_EQ(v.Dimension, 7);
    EXPECT_EQ(v.unit, 10);
    EXPECT_EQ(v.Storage_Number, 4294967295u);
    EXPECT_EQ(v.Tariff, 1048575);
    EXPECT_EQ(v.VIFE, 151);
    EXPECT_TRUE(v.BCDtoINT);
    EXPECT_EQ(v.VIF_ASCII, "kWh");
    EXPECT_EQ(v.Length, 191);
    EXPECT_EQ(v.Position, 100);
    EXPECT_EQ(v.BACnet_EngUnit, 65535);
    EXPECT_EQ(v.BACnet_DataType, 3);
    EXPECT_EQ(v.Post_Operation, 18);
    EXPECT_EQ(n.values[1].Description, "");
    EXPECT_EQ(n.values[1].BACnet_EngUnit, 0); // stored 0 is not "missing"
    EXPECT_EQ(r->nodes[1].values[0].VIFE, 255);
    EXPECT_EQ(r->nodes[1].values[0].Storage_Number, 2147483648u);

    EXPECT_EQ(network_xml(r->nodes), read_file(file));
}

TEST(NetworkDocument, WrittenTwiceKeepsOneVersionCommentAfterTheRoot) {
    TempDir dir;
    const auto file = dir / "M_Bus.xml";
    const Loaded<NetworkDocument> r = read_network_document(fixture("mbus/every_attribute.xml"));
    ASSERT_TRUE(gw::test::succeeded(write_network_document(file, r->nodes)));
    ASSERT_TRUE(gw::test::succeeded(write_network_document(file, read_network_document(file)->nodes)));
    const std::string text = read_file(file);
    EXPECT_EQ(text, read_file(fixture("mbus/every_attribute.xml")));
    EXPECT_EQ(text.find("<!--SW_VERSION = 1.612-->"), text.size() - 25);

    EXPECT_EQ(network_xml({}), "<M-Bus_Network/><!--SW_VERSION = 1.612-->");
}

TEST(NetworkDocument, WrittenTextIsPugixmlsOwnSerialisation) {
    // The writer emits text directly; parsing it and serialising the DOM again must give the same bytes.
    Meter odd;
    odd.Description = "quote\" apos' amp& lt< gt> tab\t nl\n cr\r bell\x07 \xC3\xA9 bad\xFF";
    MeterValue v;
    v.Description = "";
    v.VIF_ASCII = "m\xC2\xB3/h &amp;";
    v.Type_Of_Data = 255; // codes are read as the images hold them: one byte
    v.Tariff = -2147483647 - 1;
    v.Storage_Number = 4294967295u;
    odd.values = {v, v};
    // An attribute another tool wrote, its name not UTF-8, is kept under its name's stand-in.
    odd.kept.attributes = {{"M\x91g", "1"}};
    const std::vector<std::vector<Meter>> networks = {
        {},
        {Meter{}},
        {odd, Meter{}, odd},
        read_network_document(fixture("mbus/every_attribute.xml"))->nodes};
    for (const auto& nodes : networks) {
        const std::string text = network_xml(nodes);
        const Loaded<xml::Document> doc = xml::Document::parse(text);
        ASSERT_TRUE(gw::test::succeeded(doc));
        EXPECT_EQ(xml::serialize(doc->dom()), text);
        const Loaded<NetworkDocument> back = read_network_text(text, "M_Bus.xml");
        ASSERT_TRUE(gw::test::succeeded(back));
        // What XML cannot hold (the bell, a byte that is not UTF-8) comes back as its stand-in.
        std::vector<Meter> shown = nodes;
        for (Meter& n : shown) {
            n.Description = xml::legal_text(n.Description);
            for (auto& [name, value] : n.kept.attributes)
                name = xml::legal_text(name);
        }
        EXPECT_EQ(back->nodes, shown);
    }
}

TEST(NetworkDocument, BareElementsTakeTheirDefaults) {
    const Loaded<NetworkDocument> r =
        parse("<Nodo Descrizione=\"n\"><Variabile Desc=\"v\" Type=\"2\" Fun_Field=\"0\" Dim=\"0\"/>"
              "<Variabile Desc=\"w\" Type=\"19\" Fun_Field=\"0\" Dim=\"0\" VIFE=\"39\"/></Nodo>");
    ASSERT_TRUE(gw::test::succeeded(r));
    const Meter& n = r->nodes.at(0);
    Meter expected_node;
    expected_node.Description = "n";
    expected_node.values = n.values;
    expected_node.kept = n.kept;
    expected_node.Cut_After = 249; // 250 frames, as the images read it
    EXPECT_EQ(n, expected_node);   // enabled, both addresses 1, every other code 0
    EXPECT_TRUE(n.Enable);
    // What was missing is written with the value the window shows for it, so that the images and the EDE
    // file get that value too.
    EXPECT_EQ(
        network_xml(r->nodes),
        "<M-Bus_Network>"
        "<Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"1\" Descrizione=\"n\" Send_SND_NKE=\"0\" "
        "Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" "
        "Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"249\" NS_VarType=\"0\" IN_VarType=\"0\">"
        "<Variabile Enable=\"0\" Desc=\"v\" Type=\"2\" Fun_Field=\"0\" Dim=\"0\" Unit=\"0\" "
        "StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"\" Length=\"0\" "
        "Position=\"1\" BACnet_EngUnits=\"80\" BACnet_DataType=\"0\" Post_Operation=\"0\"/>"
        "<Variabile Enable=\"0\" Desc=\"w\" Type=\"19\" Fun_Field=\"0\" Dim=\"0\" Unit=\"0\" "
        "StoNumber=\"0\" Tariff=\"0\" VIFE=\"39\" BCDtoINT=\"0\" VIF_ASCII=\"\" Length=\"0\" "
        "Position=\"1\" BACnet_EngUnits=\"3\" BACnet_DataType=\"0\" Post_Operation=\"0\"/></Nodo>"
        "</M-Bus_Network><!--SW_VERSION = 1.612-->");

    const MeterValue& v = n.values.at(0);
    EXPECT_FALSE(v.Enable); // only "1" enables a variable
    EXPECT_EQ(v.unit, 0);
    EXPECT_EQ(v.Storage_Number, 0u);
    EXPECT_EQ(v.Tariff, 0);
    EXPECT_EQ(v.VIFE, 0);
    EXPECT_FALSE(v.BCDtoINT);
    EXPECT_EQ(v.VIF_ASCII, "");
    EXPECT_EQ(v.Length, 0);
    EXPECT_EQ(v.Position, 1);
    EXPECT_EQ(v.BACnet_EngUnit, 80); // default unit of type 2
    EXPECT_EQ(v.BACnet_DataType, 0);
    EXPECT_EQ(v.Post_Operation, 0);
    EXPECT_EQ(n.values.at(1).BACnet_EngUnit, 3); // type 19 with VIFE 39
}

// Numbers are read as the images read them: the low bits that fit the field. A number that cannot be read
// takes the window's default.
TEST(NetworkDocument, FlagsAndHandEditedNumbers) {
    const Loaded<NetworkDocument> r = parse(
        "<Nodo Descrizione=\"a\" Enable_Node=\"yes\" Cut_After=\"256\" ID_Primary=\"$10\" "
        "ID_Secondary=\"9x\" Node_ID_Type=\"2\">"
        "<Variabile Desc=\"v\" Type=\" 0x13\" Fun_Field=\"0\" Dim=\"0\" Enable=\"true\" BCDtoINT=\"01\""
        " VIFE=\"256\" StoNumber=\"4294967296\" Tariff=\"-1\" Position=\"0\" BACnet_EngUnits=\"70000\"/>"
        "<Variabile Desc=\"w\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\" StoNumber=\"-1\" VIFE=\"-1\""
        " BACnet_EngUnits=\"\" Enable=\"01\" BACnet_DataType=\"258\"/></Nodo>"
        "<Nodo Descrizione=\"b\" Enable_Node=\"0\"/><Nodo Descrizione=\"c\" Enable_Node=\"4294967297\"/>"
        "<Nodo Descrizione=\"d\" Enable_Node=\"00\" NS_VarType=\"4294967297\" Swap_IN=\"257\"/>");
    ASSERT_TRUE(gw::test::succeeded(r));
    EXPECT_TRUE(r->nodes[0].Enable); // no number: enabled
    EXPECT_FALSE(r->nodes[1].Enable);
    EXPECT_FALSE(r->nodes[2].Enable); // a number other than 1 disables the node, as in the images
    EXPECT_FALSE(r->nodes[3].Enable);
    EXPECT_EQ(r->nodes[0].Cut_After, 0);
    EXPECT_EQ(r->nodes[0].Node_ID_Primary, 16);
    EXPECT_EQ(r->nodes[0].Node_ID_Secondary, 1);
    EXPECT_TRUE(r->nodes[0].uses_secondary()); // any kind of addressing but 0 is the secondary address
    EXPECT_EQ(r->nodes[3].NS_VarType, 0);      // only 1 makes the node state an analog input
    EXPECT_EQ(r->nodes[3].Swap_Ident, 1);

    const MeterValue& v = r->nodes[0].values[0];
    EXPECT_EQ(v.Type_Of_Data, 19);
    EXPECT_FALSE(v.Enable); // only "1" enables a variable
    EXPECT_EQ(v.BCDtoINT, 1);
    EXPECT_EQ(v.VIFE, 0);
    EXPECT_EQ(v.Storage_Number, 0u);
    EXPECT_EQ(v.Tariff, -1); // kept as read; the window's check catches it on the next edit
    EXPECT_EQ(v.Position, 0);
    EXPECT_EQ(v.BACnet_EngUnit, 70000 & 0xFFFF);
    const MeterValue& w = r->nodes[0].values[1];
    EXPECT_FALSE(w.Enable);
    EXPECT_EQ(w.Storage_Number, 4294967295u);
    EXPECT_EQ(w.VIFE, 255);
    EXPECT_EQ(w.BACnet_EngUnit, 18); // no number: the default unit of the type
    EXPECT_EQ(w.BACnet_DataType, 258);
}

// A radio meter written by another product of the family, an attribute of no product, a repeated name and
// a variable with content: all go back as they were, after the attributes the window writes.
TEST(NetworkDocument, WhatTheWindowDoesNotEditGoesBackInItsPlace) {
    const std::string radio =
        "<Nodo Enable_Node=\"1\" ID_Primary=\"7\" ID_Secondary=\"1\" Descrizione=\"Radio\" "
        "Send_SND_NKE=\"0\" "
        "Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"1\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"0\" "
        "Var_List_Type=\"0\" Cut_After=\"0\" NS_VarType=\"0\" IN_VarType=\"0\" MBus_Type=\"0\" "
        "wMBus_Add=\"12345678\" wMBus_En_Key=\"1\" wMBus_Key_1=\"255\" Note=\"a &amp; &lt;b> "
        "&quot;c&quot;\" "
        "Enable_Node=\"0\">"
        "<Variabile Enable=\"1\" Desc=\"Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" "
        "StoNumber=\"0\" "
        "Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"\" Length=\"0\" Position=\"1\" "
        "BACnet_EngUnits=\"18\" BACnet_DataType=\"0\" Post_Operation=\"0\" ModReg=\"3\">"
        "<Scale Factor=\"10\">x<!--kept--></Scale><![CDATA[<raw>]]></Variabile></Nodo>";
    const std::string document = "<M-Bus_Network>" + radio + "</M-Bus_Network><!--SW_VERSION = 1.612-->";
    const Loaded<NetworkDocument> r = read_network_text(document, "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(r));
    ASSERT_EQ(r->nodes.size(), 1u);
    EXPECT_TRUE(r->nodes[0].Enable); // the first of a name counts
    EXPECT_EQ(network_xml(r->nodes), document);

    // Made in the window: none of it. Copied: all of it, whatever the window changes.
    std::vector<Meter> nodes = r->nodes;
    Meter copy = nodes[0];
    copy.Node_ID_Primary = 8;
    copy.Description = "Copy";
    nodes.push_back(copy);
    Meter fresh;
    fresh.Description = "New";
    fresh.values.push_back(MeterValue{});
    nodes.push_back(fresh);
    nodes[0].values.push_back(MeterValue{});
    const Loaded<NetworkDocument> again = read_network_text(network_xml(nodes), "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(again));
    ASSERT_EQ(again->nodes.size(), 3u);
    EXPECT_EQ(again->nodes[0], nodes[0]);
    EXPECT_EQ(again->nodes[1].kept.attributes, nodes[0].kept.attributes);
    EXPECT_EQ(again->nodes[1].values[0].kept, nodes[0].values[0].kept);
    EXPECT_TRUE(again->nodes[2].kept.empty());
    EXPECT_TRUE(again->nodes[2].values[0].kept.empty());
    EXPECT_TRUE(again->nodes[0].values[1].kept.empty());
}

// Around the nodes: the root's attributes, comments, processing instructions and text beside the nodes and
// around the root go back in their place; what stood before a node stays before the node written at its
// position, and what stood before nodes no longer there goes after the last one.
TEST(NetworkDocument, WhatLiesAroundTheNodesGoesBackInItsPlace) {
    const std::string node =
        "<Nodo Enable_Node=\"1\" ID_Primary=\"5\" ID_Secondary=\"1\" Descrizione=\"Heat\" "
        "Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" "
        "BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"0\" Var_List_Type=\"0\" "
        "Cut_After=\"0\" NS_VarType=\"0\" IN_VarType=\"0\"/>";
    const std::string document = "<!--made by hand--><M-Bus_Network Site=\"N &amp; S\" Rev=\"3\"><?tool 2?>" +
                                 node + "<!--two-->x &lt; y" + node +
                                 "<!--last--></M-Bus_Network><!--note--><!--SW_VERSION = 1.612--><?end?>";
    const Loaded<NetworkDocument> r = read_network_text(document, "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(r));
    EXPECT_EQ(network_xml(r->nodes, r->frame), document);

    std::vector<Meter> first_gone(r->nodes.begin() + 1, r->nodes.end());
    EXPECT_EQ(network_xml(first_gone, r->frame),
              "<!--made by hand--><M-Bus_Network Site=\"N &amp; S\" Rev=\"3\"><?tool 2?>" + node +
                  "<!--two-->x &lt; y<!--last--></M-Bus_Network><!--note--><!--SW_VERSION = 1.612--><?end?>");
    EXPECT_EQ(network_xml({}, r->frame),
              "<!--made by hand--><M-Bus_Network Site=\"N &amp; S\" Rev=\"3\"><?tool 2?><!--two-->x &lt; y"
              "<!--last--></M-Bus_Network><!--note--><!--SW_VERSION = 1.612--><?end?>");
    EXPECT_EQ(network_xml({}, read_network_text("<M-Bus_Network/>", "M_Bus.xml")->frame),
              "<M-Bus_Network/><!--SW_VERSION = 1.612-->");
}

// The window's own attributes that the document held otherwise stand as they stood while the window
// keeps their value; a value the user changes is written the window's way, in its place.
TEST(NetworkDocument, OwnAttributesHeldOtherwiseStandUntilChanged) {
    auto document = [](const std::string& enable_node, const std::string& primary, const std::string& cut,
                       const std::string& enable, const std::string& tariff) {
        return "<M-Bus_Network><Nodo Enable_Node=\"" + enable_node + "\" ID_Primary=\"" + primary +
               "\" ID_Secondary=\"1\" Descrizione=\"n\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\" 1\" "
               "Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"256\" Var_List_Type=\"0\" "
               "Cut_After=\"" +
               cut + "\" NS_VarType=\"0\" IN_VarType=\"0\"><Variabile Enable=\"" + enable +
               "\" Desc=\"v\" Type=\"+2\" Fun_Field=\"0\" Dim=\"0\" Unit=\"0\" StoNumber=\"-1\" Tariff=\"" +
               tariff +
               "\" VIFE=\"0\" BCDtoINT=\"true\" VIF_ASCII=\"\" Length=\"0\" Position=\"1\" "
               "BACnet_EngUnits=\"80\" "
               "BACnet_DataType=\"0\" Post_Operation=\"0\"/></Nodo></M-Bus_Network><!--SW_VERSION = 1.612-->";
    };
    Loaded<NetworkDocument> r =
        read_network_text(document("yes", "0x05", "0", "01", "4294967295"), "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(r));
    EXPECT_EQ(network_xml(r->nodes), document("yes", "0x05", "0", "01", "4294967295"));

    Meter& n = r->nodes[0];
    EXPECT_EQ(n.Node_ID_Primary, 5);
    n.Node_ID_Primary = 6;
    n.Cut_After = 4;
    n.Enable = false;
    MeterValue& v = n.values[0];
    EXPECT_EQ(v.Type_Of_Data, 2);
    EXPECT_EQ(v.Tariff, -1);
    v.Enable = true;
    v.Tariff = 7;
    EXPECT_EQ(network_xml(r->nodes), document("0", "6", "4", "1", "7"));
}

// A network saved by a scan holds only some of the attributes: the window writes every other one with the
// value it shows (the engineering unit of each value's type, above all), keeps the scan's own attributes
// after them, and a second save changes nothing.
TEST(NetworkDocument, AScanSavedNetworkIsWrittenWithEveryValueTheWindowShows) {
    const Loaded<NetworkDocument> r = read_network_document(fixture("mbus/scan_saved.xml"));
    ASSERT_TRUE(gw::test::succeeded(r));
    const std::string written = network_xml(r->nodes, r->frame);
    const Loaded<xml::Document> doc = xml::Document::parse(written);
    ASSERT_TRUE(gw::test::succeeded(doc));

    std::size_t variables = 0;
    std::set<std::string> units;
    for (pugi::xml_node n : doc->root().children("Nodo")) {
        for (const char* a : {"Node_State", "Ident_Num", "BCDtoINT_IN", "Swap_IN", "Var_List_Type",
                              "NS_VarType", "IN_VarType"})
            EXPECT_STREQ(n.attribute(a).value(), "0") << a;
        for (pugi::xml_node v : n.children("Variabile")) {
            ++variables;
            const int type = v.attribute("Type").as_int();
            const int vife = v.attribute("VIFE").as_int();
            EXPECT_EQ(v.attribute("BACnet_EngUnits").as_int(-1), default_engineering_unit(type, vife))
                << v.attribute("Desc").value();
            units.insert(v.attribute("BACnet_EngUnits").value());
            EXPECT_STREQ(v.attribute("BACnet_DataType").value(), "0");
            EXPECT_STREQ(v.attribute("Post_Operation").value(), "0");
            // The scan's own attributes follow the window's.
            EXPECT_STREQ(v.last_attribute().name(), "SWAP");
            EXPECT_STREQ(v.attribute("ModReg").next_attribute().name(), "ModScale");
        }
    }
    EXPECT_GT(variables, 10u);
    EXPECT_TRUE(units.contains("18") && units.contains("80")) << "energy in Wh and volume in m3";

    const Loaded<NetworkDocument> again = read_network_text(written, "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(again));
    EXPECT_EQ(network_xml(again->nodes, again->frame), written);
}

TEST(NetworkDocument, LegacyIdAndHandEditedLayout) {
    const Loaded<NetworkDocument> r = read_network_document(fixture("mbus/legacy_id.xml"));
    ASSERT_TRUE(gw::test::succeeded(r));
    ASSERT_EQ(r->nodes.size(), 3u); // comments and blanks are no nodes; element names do not matter
    EXPECT_EQ(r->nodes[0].Node_ID_Secondary, 12345678);
    EXPECT_EQ(r->nodes[0].Node_ID_Primary, 1);
    ASSERT_EQ(r->nodes[0].values.size(), 2u);
    EXPECT_EQ(r->nodes[0].values[1].BACnet_EngUnit, 3);
    EXPECT_EQ(r->nodes[1].Node_ID_Primary, 17); // ID wins over ID_Primary
    EXPECT_EQ(r->nodes[1].Node_ID_Secondary, 1);
    EXPECT_EQ(r->nodes[2].Node_ID_Primary, 23); // an ID that is no number is ignored
    EXPECT_EQ(r->nodes[2].Node_ID_Secondary, 45);

    // Saved, the meaning of an ID moves into the two addresses; an ID that is no number is kept.
    const std::string text = network_xml(r->nodes);
    EXPECT_NE(text.find("<Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"12345678\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(" ID=\"1"), std::string::npos) << text;
    EXPECT_NE(text.find(" ID=\"x\""), std::string::npos) << text;
}

TEST(NetworkDocument, AMissingOrBadRequiredAttributeMakesTheDocumentUnreadable) {
    const std::string ok_var = "<Variabile Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/>";
    struct Case {
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"<Nodo Descrizione=\"a\"/><Nodo/>",
         "\"M_Bus.xml\": Nodo 2: the attribute \"Descrizione\" is missing"},
        {"<Nodo Descrizione=\"a\">" + ok_var + "<Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>",
         "\"M_Bus.xml\": Nodo 1 (\"a\"), Variabile 2: the attribute \"Desc\" is missing"},
        {"<Nodo Descrizione=\"a\"><Variabile Desc=\"v\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>",
         "\"M_Bus.xml\": Nodo 1 (\"a\"), Variabile 1: the attribute \"Type\" is missing"},
        {"<Nodo Descrizione=\"a\"><Variabile Desc=\"v\" Type=\"0\" Fun_Field=\"x\" Dim=\"0\"/></Nodo>",
         "\"M_Bus.xml\": Nodo 1 (\"a\"), Variabile 1: the attribute \"Fun_Field\" is not a number (\"x\")"},
        {"<Nodo Descrizione=\"a\"><Variabile Desc=\"v\" Type=\"0\" Fun_Field=\"0\" "
         "Dim=\"99999999999999999999\"/></Nodo>",
         "\"M_Bus.xml\": Nodo 1 (\"a\"), Variabile 1: the attribute \"Dim\" is not a number "
         "(\"99999999999999999999\")"},
    };
    for (const Case& c : cases) {
        const Loaded<NetworkDocument> r = parse(c.body);
        EXPECT_EQ(r.message(), c.message);
        EXPECT_TRUE(r->nodes.empty()) << "nothing half-read is handed on";
    }
}

TEST(NetworkDocument, MissingAndMalformedFiles) {
    TempDir dir;
    const Loaded<NetworkDocument> missing = read_network_document(dir / "M_Bus.xml");
    EXPECT_TRUE(missing.ok());
    EXPECT_TRUE(missing->nodes.empty());

    write_file(dir / "M_Bus.xml", "<M-Bus_Network><Nodo Descrizione=\"a\"></M-Bus_Network>");
    const Loaded<NetworkDocument> bad = read_network_document(dir / "M_Bus.xml");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message().find("M_Bus.xml"), std::string::npos) << bad.message();
    EXPECT_NE(bad.message().find("line 1"), std::string::npos) << bad.message();

    EXPECT_EQ(read_network_text("", "x.xml").message().rfind("\"x.xml\": ", 0), 0u);
}

} // namespace
} // namespace gw

#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/file_read.hpp"
#include "common/xml_document.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace xml = gw::xml;
using gw::test::TempDir;

TEST(XmlDocument, RootIsTheFirstTopLevelElement) {
    // A hand-edited file that starts with a declaration and a comment keeps every value.
    auto doc =
        xml::Document::parse("<?xml version=\"1.0\"?>\n<!-- edited -->\n"
                             "<Par_Gen><BACnet_PORT>47809</BACnet_PORT></Par_Gen><!--SW_VERSION = 1.612-->");
    ASSERT_TRUE(doc.loaded());
    EXPECT_STREQ(doc.root().name(), "Par_Gen");
    EXPECT_EQ(xml::child_int_or(doc.root(), "BACnet_PORT", 47808), 47809);
}

TEST(XmlDocument, EachValueFallsBackOnItsOwn) {
    auto doc = xml::Document::parse("<R><A>12</A><B>abc</B><C></C><D>x</D><D>y</D><F>1</F><G>true</G>"
                                    "<H> </H><n a=\"5\" b=\"z\"/></R>");
    pugi::xml_node r = doc.root();
    EXPECT_EQ(xml::child_int_or(r, "A", 0), 12);
    EXPECT_EQ(xml::child_int_or(r, "B", -1), -1);     // not a number
    EXPECT_EQ(xml::child_int_or(r, "Missing", 7), 7); // missing
    EXPECT_EQ(xml::child_text(r, "C"), "");           // present but empty is not missing
    EXPECT_EQ(xml::child_text(r, "D"), "x");          // the first of a repeated element
    EXPECT_EQ(xml::child_text(r, "a"), std::nullopt); // names compare exactly, letter case included
    EXPECT_TRUE(xml::child_flag_or(r, "F", false));
    EXPECT_FALSE(xml::child_flag_or(r, "G", true)); // only "1" is set
    EXPECT_TRUE(xml::child_flag_or(r, "Missing", true));
    EXPECT_EQ(xml::child_text(r, "H"), " "); // a value of blanks survives
    pugi::xml_node n = xml::child(r, "n");
    EXPECT_EQ(xml::attr_int_or(n, "a", 0), 5);
    EXPECT_EQ(xml::attr_int(n, "b"), std::nullopt);
    EXPECT_EQ(xml::attr_text(n, "c"), std::nullopt);
    EXPECT_EQ(xml::attr_text_or(n, "c", "d"), "d");
}

TEST(XmlDocument, MissingAndMalformedFiles) {
    TempDir dir;
    EXPECT_EQ(xml::Document::load(dir / "none.xml").status(), xml::LoadStatus::Missing);

    gw::test::write_file(dir / "bad.xml", "<Par_Gen>\n<BACnet_PORT>1</BACnet_PRT>\n</Par_Gen>");
    auto bad = xml::Document::load(dir / "bad.xml");
    EXPECT_EQ(bad.status(), xml::LoadStatus::Malformed);
    EXPECT_NE(bad.error().find("bad.xml"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("line 2"), std::string::npos) << bad.error();
}

TEST(XmlDocument, WhatIsNoRegularFileOrTooLargeIsAnErrorNamingIt) {
    TempDir dir;
    fs::create_directory(dir / "M_Bus.xml");
    ASSERT_EQ(::mkfifo((dir / "ParGen.xml").c_str(), 0600), 0); // must not wait for a writer
    gw::test::write_file(dir / "BACnet_BDT.xml", "");
    fs::resize_file(dir / "BACnet_BDT.xml", gw::MaxDocumentBytes + 1); // sparse
    for (const char* name : {"M_Bus.xml", "ParGen.xml", "BACnet_BDT.xml"}) {
        auto doc = xml::Document::load(dir / name);
        EXPECT_EQ(doc.status(), xml::LoadStatus::Malformed) << name;
        EXPECT_NE(doc.error().find((dir / name).string()), std::string::npos) << doc.error();
    }
}

TEST(XmlDocument, DeclaredEightBitEncodingsAreDecodedOthersRefused) {
    // "Zähler €" as the declared encoding stores it; ISO-8859-1 has no Euro sign.
    const std::string utf8 = "Z\xC3\xA4hler \xE2\x82\xAC";
    struct Case {
        std::string bytes;
        std::string expected; // empty: refused
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><R>Z\xE4hler \x80</R>", utf8},
        {"<?xml version='1.0' encoding = 'Windows-1252' standalone='yes'?>\n<R>Z\xE4hler \x80</R>", utf8},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>Z\xE4hler</R>", "Z\xC3\xA4hler"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><R>" + utf8 + "</R>", utf8},
        {"<R>" + utf8 + "</R>", utf8},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><R>" + utf8 + "</R>",
         utf8}, // the mark wins
        {std::string("\xFF\xFE<\0R\0>\0\xE4\0<\0/\0R\0>\0", 18), "\xC3\xA4"},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><R>x</R>", ""},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><R>x</R>", ""},
    };
    for (const Case& c : cases) {
        auto doc = xml::Document::parse(c.bytes);
        if (c.expected.empty()) {
            EXPECT_EQ(doc.status(), xml::LoadStatus::Malformed) << c.bytes;
            EXPECT_NE(doc.error().find("is not supported"), std::string::npos) << doc.error();
        } else {
            ASSERT_TRUE(doc.loaded()) << c.bytes << ": " << doc.error();
            EXPECT_EQ(std::string(doc.root().text().get()), c.expected) << c.bytes;
        }
    }

    // From a file the refusal names it.
    TempDir dir;
    gw::test::write_file(dir / "ParGen.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Par_Gen/>");
    EXPECT_EQ(xml::Document::load(dir / "ParGen.xml").error(),
              "\"" + (dir / "ParGen.xml").string() +
                  "\": the encoding \"Shift_JIS\" is not supported; save the document as UTF-8");
}

TEST(XmlDocument, RebuiltDocumentHasOneVersionCommentAfterTheRoot) {
    TempDir dir;
    const auto file = dir / "BACnet_BDT.xml";
    for (int i = 0; i < 2; ++i) {
        pugi::xml_document doc;
        pugi::xml_node root = xml::start_document(doc, "BACnet_BDT", true);
        root.append_child("row").append_attribute("Enable").set_value("Y");
        xml::append_text_element(root, "Empty", "");
        xml::append_text_element(root, "Text", "a<b & \xC3\xA9");
        ASSERT_FALSE(xml::save(doc, file));
    }
    EXPECT_EQ(gw::test::read_file(file),
              "<BACnet_BDT><row Enable=\"Y\"/><Empty/><Text>a&lt;b &amp; \xC3\xA9</Text>"
              "</BACnet_BDT><!--SW_VERSION = 1.612-->");
}

} // namespace

/*
 * Tests the gw::xml helpers over pugixml: parsing and loading with a status, reading child and
 * attribute values each with its own fallback, and writing a rebuilt document. The readers take
 * the first matching element and compare names exactly. They return nullopt or the given fallback
 * when a value is missing or not a number. A saved document ends with one SW_VERSION comment after
 * the root.
 */
#include <gtest/gtest.h>

#include "project/xml_document.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace xml = gw::xml;
using gw::test::TempDir;

// The root is the first element, after any declaration or comment; the trailing version comment is
// not taken as a root.
TEST(XmlDocument, RootIsTheFirstTopLevelElement) {
    // A hand-edited file that starts with a declaration and a comment keeps every value.
    auto doc =
        xml::Document::parse("<?xml version=\"1.0\"?>\n<!-- edited -->\n"
                             "<Par_Gen><BACnet_PORT>47809</BACnet_PORT></Par_Gen><!--SW_VERSION = 1.612-->");
    ASSERT_TRUE(doc.loaded());
    EXPECT_STREQ(doc.root().name(), "Par_Gen");
    // The fallback 47808 is not used because the element holds 47809.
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
    // child gives the node for the attribute readers: "b" is not a number and gives nullopt, a
    // missing "c" gives nullopt or the given "d".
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

TEST(XmlDocument, RebuiltDocumentHasOneVersionCommentAfterTheRoot) {
    TempDir dir;
    const auto file = dir / "BACnet_BDT.xml";
    // Saving twice to one file: the second save replaces the first, so the file holds one version
    // comment, not two.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_document doc;
        pugi::xml_node root = xml::start_document(doc, "BACnet_BDT", true);
        root.append_child("row").append_attribute("Enable").set_value("Y");
        // An empty text is written as a self-closing <Empty/>.
        xml::append_text_element(root, "Empty", "");
        // "<" and "&" are escaped, and the UTF-8 bytes are kept as they are.
        xml::append_text_element(root, "Text", "a<b & \xC3\xA9");
        // ASSERT_FALSE: save gives back a false value when it succeeds.
        ASSERT_FALSE(xml::save(doc, file));
    }
    EXPECT_EQ(gw::test::read_file(file),
              "<BACnet_BDT><row Enable=\"Y\"/><Empty/><Text>a&lt;b &amp; \xC3\xA9</Text>"
              "</BACnet_BDT><!--SW_VERSION = 1.612-->");
}

} // namespace

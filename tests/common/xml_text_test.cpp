// Documents stay well-formed XML 1.0 whatever text they carry: characters XML cannot hold are written as
// visible stand-ins, never as character references, and a 0x00 does not cut a value.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/common/xml_document.hpp"
#include "core/common/xml_text.hpp"
#include "core/update/ethernet_update_xml.hpp"

namespace {

namespace xml = gw::xml;
using namespace std::string_view_literals;

// A well-formed document holds no reference to a character XML forbids and no such character itself.
void expect_only_legal_characters(const std::string& doc) {
    EXPECT_TRUE(xml::is_legal_text(doc)) << doc;
    for (int c = 0; c < 32; ++c) {
        if (c == 9 || c == 10 || c == 13) continue;
        for (const std::string& ref : {"&#" + std::to_string(c) + ";", "&#0" + std::to_string(c) + ";"})
            EXPECT_EQ(doc.find(ref), std::string::npos) << ref << " in " << doc;
    }
}

TEST(XmlText, CharactersXmlCannotHoldBecomeVisibleStandIns) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"plain é €", "plain é €"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"}, // allowed in XML
        {"a\x01z", "a␁z"},
        {"kg\0m3"sv, "kg␀m3"},
        {"\x1B[0m\x1F", "␛[0m␟"},
        {"\x7F", "\x7F"},                                           // allowed, if discouraged
        {"Caf\xE9 \xFF", "Caf\uEFE9 \uEFFF"},                       // not UTF-8: the bytes can be had back
        {"\xEF\xBF\xBE|\xEF\xBF\xBF", "\xEF\xBF\xBD|\xEF\xBF\xBD"}, // U+FFFE, U+FFFF
        {"\xED\xA0\x80", "\uEFED\uEFA0\uEF80"},                     // a surrogate
        {"\xC3", "\uEFC3"},                                         // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xml::legal_text(c.text), c.shown) << c.text;
        EXPECT_EQ(xml::is_legal_text(c.text), c.text == c.shown) << c.text;
    }
    EXPECT_EQ(xml::restore_bytes(xml::legal_text("Caf\xE9 \xED\xA0\x80 é")), "Caf\xE9 \xED\xA0\x80 é");
}

TEST(XmlText, EveryWriterProducesAWellFormedDocument) {
    // A DOM built by a writer: attributes, text and a comment carrying control characters.
    pugi::xml_document doc;
    pugi::xml_node root = xml::start_document(doc, "R", true);
    xml::set_attribute(root, "a", "x\x01y\0z"sv);
    xml::append_text_element(root, "T", "p\x02q\tr");
    root.append_child(pugi::node_comment).set_value("c\x03");
    EXPECT_EQ(xml::serialize(doc), "<R a=\"x␁y␀z\"><T>p␂q\tr</T><!--c␃--></R><!--SW_VERSION = 1.612-->");
    expect_only_legal_characters(xml::serialize(doc));
    EXPECT_STREQ(root.attribute("a").value(), "x␁y␀z");

    // A reference a lenient parser took in is not written back as one.
    const auto loaded = xml::Document::parse("<R a=\"&#1;\">&#27;<S b=\"&#9;\"/></R>");
    ASSERT_TRUE(loaded.found());
    EXPECT_EQ(xml::serialize(loaded->dom()), "<R a=\"␁\">␛<S b=\"&#09;\"/></R>");
    EXPECT_EQ(xml::node_text(loaded->root()), "<R a=\"␁\">␛<S b=\"&#09;\"/></R>");

    // The text writer escapes as pugixml does, with the same stand-ins.
    for (std::string_view value : {"a&b<c>d\"e'f\tg\nh\ri é"sv, "x\x01y\0z\xFF\xEF\xBF\xBE"sv}) {
        std::string written = "<R a=\"";
        xml::append_attribute_value(written, value);
        written += "\"/>";
        pugi::xml_document ref;
        xml::set_attribute(ref.append_child("R"), "a", value);
        EXPECT_EQ(written, xml::serialize(ref)) << value;
    }

    // The updater's parameter file with a program directory holding 0x01.
    const std::string update =
        gw::update::ethernet_update_xml({}, "192.168.0.5", {"/opt/gw\x01/MASTER", "/opt/gw\x01/P"});
    expect_only_legal_characters(update);
    EXPECT_NE(update.find("/opt/gw␁/MASTER"), std::string::npos) << update;
}

} // namespace

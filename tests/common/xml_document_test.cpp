/*
 * Checks gw::xml: Document::parse and load, the child and attribute helpers with their fallbacks,
 * and the handling of declared encodings. Saving is covered by start_document,
 * append_text_element, save and serialize. Most cases concern carry_through, which merges a loaded
 * document into a freshly built one: it keeps loaded content the writer does not produce, in its
 * place. record_frame splits a loaded document into text pieces around its records, and the last
 * test checks that those pieces put everything where carry_through does.
 */
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/common/file_read.hpp"
#include "core/common/xml_document.hpp"
#include "support/result_checks.hpp"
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
    // The declaration and comment before the root, and the comment after it, do not prevent
    // parsing.
    ASSERT_TRUE(doc.found());
    EXPECT_STREQ(doc->root().name(), "Par_Gen");
    // 47809 comes from the file; the fallback 47808 would show that the element was missed.
    EXPECT_EQ(xml::child_int_or(doc->root(), "BACnet_PORT", 47808), 47809);
}

TEST(XmlDocument, EachValueFallsBackOnItsOwn) {
    auto doc = xml::Document::parse("<R><A>12</A><B>abc</B><C></C><D>x</D><D>y</D><F>1</F><G>true</G>"
                                    "<H> </H><n a=\"5\" b=\"z\"/></R>");
    pugi::xml_node r = doc->root();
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
    // xml::child gives the <n> element whose attributes the helpers below read.
    pugi::xml_node n = xml::child(r, "n");
    EXPECT_EQ(xml::attr_int_or(n, "a", 0), 5);
    // "z" is not a number, so the attribute has no integer value.
    EXPECT_EQ(xml::attr_int(n, "b"), std::nullopt);
    EXPECT_EQ(xml::attr_text(n, "c"), std::nullopt);
    EXPECT_EQ(xml::attr_text_or(n, "c", "d"), "d");
}

TEST(XmlDocument, MissingAndMalformedFiles) {
    TempDir dir;
    // A missing file is absent rather than failed.
    EXPECT_TRUE(xml::Document::load(dir / "none.xml").absent());

    gw::test::write_file(dir / "bad.xml", "<Par_Gen>\n<BACnet_PORT>1</BACnet_PRT>\n</Par_Gen>");
    auto bad = xml::Document::load(dir / "bad.xml");
    EXPECT_TRUE(bad.failed());
    EXPECT_NE(bad.message().find("bad.xml"), std::string::npos) << bad.message();
    // The mismatched closing tag is on the second line, and the message must say so along with the
    // file name.
    EXPECT_NE(bad.message().find("line 2"), std::string::npos) << bad.message();
}

TEST(XmlDocument, WhatIsNoRegularFileOrTooLargeIsAnErrorNamingIt) {
    TempDir dir;
    fs::create_directory(dir / "M_Bus.xml");
    ASSERT_EQ(::mkfifo((dir / "ParGen.xml").c_str(), 0600), 0); // must not wait for a writer
    gw::test::write_file(dir / "BACnet_BDT.xml", "");
    // One byte over MaxDocumentBytes, without using the disk space.
    fs::resize_file(dir / "BACnet_BDT.xml", gw::MaxDocumentBytes + 1); // sparse
    for (const char* name : {"M_Bus.xml", "ParGen.xml", "BACnet_BDT.xml"}) {
        auto doc = xml::Document::load(dir / name);
        EXPECT_TRUE(doc.failed()) << name;
        // Each message contains the full path, not just the name.
        EXPECT_NE(doc.message().find((dir / name).string()), std::string::npos) << doc.message();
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
            EXPECT_TRUE(doc.failed()) << c.bytes;
            EXPECT_NE(doc.message().find("is not supported"), std::string::npos) << doc.message();
        } else {
            ASSERT_TRUE(doc.found()) << c.bytes << ": " << doc.message();
            EXPECT_EQ(std::string(doc->root().text().get()), c.expected) << c.bytes;
        }
    }

    // From a file the refusal names it.
    TempDir dir;
    gw::test::write_file(dir / "ParGen.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Par_Gen/>");
    // Loaded from a file, the message starts with the quoted path; from parse it does not.
    EXPECT_EQ(xml::Document::load(dir / "ParGen.xml").message(),
              "\"" + (dir / "ParGen.xml").string() +
                  "\": the encoding \"Shift_JIS\" is not supported; save the document as UTF-8");
}

TEST(XmlDocument, RebuiltDocumentHasOneVersionCommentAfterTheRoot) {
    TempDir dir;
    const auto file = dir / "BACnet_BDT.xml";
    // The same document is saved twice over the same file. The result must show the version
    // comment only once, so a save does not add to what the file held.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_document doc;
        pugi::xml_node root = xml::start_document(doc, "BACnet_BDT", true);
        root.append_child("row").append_attribute("Enable").set_value("Y");
        xml::append_text_element(root, "Empty", "");
        xml::append_text_element(root, "Text", "a<b & \xC3\xA9");
        ASSERT_TRUE(gw::test::succeeded(xml::save(doc, file)));
    }
    // No declaration is written. The empty element becomes <Empty/>, < and & are escaped, and the
    // UTF-8 é passes through unchanged.
    EXPECT_EQ(gw::test::read_file(file),
              "<BACnet_BDT><row Enable=\"Y\"/><Empty/><Text>a&lt;b &amp; \xC3\xA9</Text>"
              "</BACnet_BDT><!--SW_VERSION = 1.612-->");
}

// A writer of fields <A>, <B> and <C> under <R> (with the version comment), carried over `loaded`.
std::string fields_over(const std::string& loaded, const char* a = "1") {
    pugi::xml_document doc;
    pugi::xml_node root = xml::start_document(doc, "R", true);
    xml::append_text_element(root, "A", a);
    pugi::xml_node b = root.append_child("B");
    xml::append_text_element(b, "B1", "x");
    xml::append_text_element(root, "C", "");
    // The loaded document is parsed only after the writer's tree is complete, since carry_through
    // merges into that finished tree.
    const auto before = xml::Document::parse(loaded);
    EXPECT_TRUE(before.found()) << loaded;
    // Fields mode matches root children to written ones by name, as the cases below show.
    xml::carry_through(doc, before->dom(), xml::RootChildren::Fields);
    return xml::serialize(doc);
}

TEST(XmlDocument, CarryThroughKeepsWhatTheWriterDoesNotProduceInItsPlace) {
    const std::string written = "<R><A>1</A><B><B1>x</B1></B><C/></R><!--SW_VERSION = 1.612-->";
    const struct {
        const char* what;
        std::string loaded;
        std::string saved; // empty: the loaded document as it is
    } cases[] = {
        {"what the writer writes", written, ""},
        {"nothing loaded beyond it", "<R/>", written},
        {"an older version's comment is replaced", "<R/><!--SW_VERSION = 1.500-->", written},
        {"around the root", "<!--a--><?pi b?><R/><!--c--><!--SW_VERSION = 1.612--><!--d--><Other/>",
         "<!--a--><?pi b?><R><A>1</A><B><B1>x</B1></B><C/></R><!--c--><!--SW_VERSION = "
         "1.612--><!--d--><Other/>"},
        {"the root's attributes and children of unknown names, before the next written one",
         "<R v=\"2\"><X/><A>1</A>t<!--c--><?p?><C/><Y><Z/></Y></R>",
         "<R v=\"2\"><X/><A>1</A><B><B1>x</B1></B>t<!--c--><?p?><C/><Y><Z/></Y></R><!--SW_VERSION = "
         "1.612-->"},
        {"inside written elements, at any depth",
         "<R><A n=\"1\" n=\"2\">0<!--c--></A><B k=\"v\"><B0/><B1 m=\"\">y</B1><B1>z</B1></B></R>",
         "<R><A n=\"1\" n=\"2\">1<!--c--></A><B k=\"v\"><B0/><B1 m=\"\">x</B1><B1>z</B1></B><C/></R>"
         "<!--SW_VERSION = 1.612-->"},
        {"repeats of a written name stay after it", "<R><A>9</A><C/><A>8</A></R>",
         "<R><A>1</A><B><B1>x</B1></B><C/><A>8</A></R><!--SW_VERSION = 1.612-->"},
        {"a repeat never goes before the written one of its name, whatever the loaded order",
         "<R><C>k</C><C>r</C><A>1</A></R>",
         "<R><A>1</A><B><B1>x</B1></B><C/><C>r</C></R><!--SW_VERSION = 1.612-->"},
        {"any root name; the writer's is written", "<Old q=\"1\"><A>1</A></Old>",
         "<R q=\"1\"><A>1</A><B><B1>x</B1></B><C/></R><!--SW_VERSION = 1.612-->"},
    };
    // An empty `saved` means the loaded text is already what the writer produces, so it must come
    // back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(fields_over(c.loaded), c.saved.empty() ? c.loaded : c.saved) << c.what;
    // The value written replaces the loaded text, whatever it was.
    EXPECT_EQ(fields_over("<R><A>old</A></R>", ""),
              "<R><A/><B><B1>x</B1></B><C/></R><!--SW_VERSION = 1.612-->");
}

// Records are placed, never merged: what stood between them stays before the record written at its position,
// and what stood before records no longer written goes after the last one written. The text frame of a
// writer that writes text places everything exactly where the DOM rule does.
TEST(XmlDocument, RecordsKeepWhatStandsBetweenThemByPosition) {
    // Three records, with comments, text and a processing instruction around and between them,
    // plus an old version comment to be replaced.
    const std::string loaded =
        "<!--a--><L k=\"v\"><!--0--><r i=\"0\" x=\"1\"/>t<r/><?p 2?><r/><!--end--></L><!--c-->"
        "<!--SW_VERSION = 1.0--><!--d-->";
    const auto before = xml::Document::parse(loaded);
    const xml::RecordFrame frame = xml::record_frame(before->dom());
    const std::string expected[] = {
        "<!--a--><L k=\"v\"><!--0-->t<?p 2?><!--end--></L><!--c--><!--SW_VERSION = 1.612--><!--d-->",
        "<!--a--><L k=\"v\"><!--0--><r n=\"0\"/>t<?p 2?><!--end--></L><!--c--><!--SW_VERSION = "
        "1.612--><!--d-->",
        "<!--a--><L k=\"v\"><!--0--><r n=\"0\"/>t<r n=\"1\"/><?p 2?><!--end--></L><!--c-->"
        "<!--SW_VERSION = 1.612--><!--d-->",
        "<!--a--><L k=\"v\"><!--0--><r n=\"0\"/>t<r n=\"1\"/><?p 2?><r n=\"2\"/><!--end--></L>"
        "<!--c--><!--SW_VERSION = 1.612--><!--d-->",
        "<!--a--><L k=\"v\"><!--0--><r n=\"0\"/>t<r n=\"1\"/><?p 2?><r n=\"2\"/><r n=\"3\"/><!--end--></L>"
        "<!--c--><!--SW_VERSION = 1.612--><!--d-->",
    };
    // Writes 0 to 4 records against the 3 loaded ones. With fewer, the content from before the
    // dropped records moves after the last one written; with 4, before(3) is empty, so the fourth
    // follows right after the third.
    for (std::size_t count = 0; count < std::size(expected); ++count) {
        pugi::xml_document doc;
        pugi::xml_node root = xml::start_document(doc, "L", true);
        // Builds the expected output by hand from the frame's pieces. It must equal what
        // carry_through produces, so the two ways of placing content agree.
        std::string text = frame.before_root + "<L";
        for (const auto& [name, value] : frame.root_attributes)
            text += " " + name + "=\"" + value + "\"";
        text += ">";
        for (std::size_t k = 0; k < count; ++k) {
            root.append_child("r").append_attribute("n").set_value(std::to_string(k).c_str());
            // E.g. for k = 1, before(1) is "t", the text between loaded records 0 and 1.
            text += std::string(frame.before(k)) + "<r n=\"" + std::to_string(k) + "\"/>";
        }
        // For count 1, after(1) is "t<?p 2?><!--end-->": everything after the last written record,
        // up to the root's end.
        text += frame.after(count) + "</L>" + frame.before_version + "<!--SW_VERSION = 1.612-->" +
                frame.after_version;
        // Records mode places the loaded record attributes i and x nowhere; only what the writer
        // sets appears.
        xml::carry_through(doc, before->dom(), xml::RootChildren::Records);
        EXPECT_EQ(xml::serialize(doc), expected[count]) << count;
        EXPECT_EQ(text, expected[count]) << count;
    }
}

} // namespace

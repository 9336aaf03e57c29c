#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/comm/pargen_document.hpp"
#include "support/record_printers.hpp"
#include "support/result_checks.hpp"
#include "support/temp_dir.hpp"

namespace {

using gw::ParGen;
using gw::test::fixture;
using gw::test::TempDir;

// Names of the root's child elements, in document order.
std::vector<std::string> element_names(const ParGen& p) {
    pugi::xml_document doc;
    gw::build_pargen(doc, p);
    std::vector<std::string> out;
    for (pugi::xml_node n : doc.first_child().children())
        out.emplace_back(n.name());
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> BACnetIPHead = {
    "BACnet_IP1",    "BACnet_IP2",  "BACnet_IP3",      "BACnet_IP4",    "BACnet_SM1",  "BACnet_SM2",
    "BACnet_SM3",    "BACnet_SM4",  "BACnet_GAT1",     "BACnet_GAT2",   "BACnet_GAT3", "BACnet_GAT4",
    "BACnet_EN_GAT", "BACnet_PORT", "BACnet_NAME_STA", "BACnet_DEV_IDE"};
const std::vector<std::string> Desc = {"BACnet_Desc_Chars_Limit"};
const std::vector<std::string> Middle = {
    "BACnet_EN_BBMD",      "BACnet_EN_FDR",         "BACnet_Type",
    "BACnet_Ser_Baudrate", "BACnet_Ser_Parity",     "BACnet_Ser_ID",
    "BACnet_Ser_NAME_STA", "BACnet_Ser_Max_Master", "BACnet_Ser_Max_Info_Frames",
    "BACnet_Ser_DEV_IDE",  "BACnet_Ser_Network"};
const std::vector<std::string> Eth2 = {"Eth2_IP1",  "Eth2_IP2",  "Eth2_IP3",   "Eth2_IP4",  "Eth2_SM1",
                                       "Eth2_SM2",  "Eth2_SM3",  "Eth2_SM4",   "Eth2_GAT1", "Eth2_GAT2",
                                       "Eth2_GAT3", "Eth2_GAT4", "Eth2_EN_GAT"};
const std::vector<std::string> MBus = {"Meter_Baud",
                                       "Meter_Par",
                                       "Meter_Req_Delay",
                                       "Meter_NS_Error_Code",
                                       "Enable_Use_Fix_C_Field",
                                       "Use_Fix_C_Field_Value",
                                       "Meter_Extention_TimeOut",
                                       "Reset_24H"};

TEST(ParGenDocument, ElementsWrittenForEachVariant) {
    ParGen p;
    p.BACnet_Type = gw::TypeBACnetIP;
    EXPECT_EQ(element_names(p), BACnetIPHead + Desc + Middle + MBus);
    p.BACnet_Type = gw::TypeMSTP;
    EXPECT_EQ(element_names(p), BACnetIPHead + Middle + Desc + MBus);
    p.BACnet_Type = gw::TypeMSTPEth2;
    EXPECT_EQ(element_names(p), BACnetIPHead + Middle + Desc + Eth2 + MBus);
}

TEST(ParGenDocument, NewConfigurationIsWrittenByteForByte) {
    TempDir dir;
    ASSERT_TRUE(gw::test::succeeded(gw::write_pargen(dir / "ParGen.xml", ParGen{})));
    EXPECT_EQ(gw::test::read_file(dir / "ParGen.xml"),
              gw::test::read_file(fixture("comm/new_configuration.xml")));
}

TEST(ParGenDocument, DescriptionLimitComesFromTheGroupOfTheVariant) {
    auto written = [](int type, bool ip_box, bool ser_box) {
        ParGen p;
        p.BACnet_Type = type;
        p.BACnet_Desc_Chars_Limit = ip_box;
        p.BACnet_Ser_Desc_Chars_Limit = ser_box;
        pugi::xml_document doc;
        gw::build_pargen(doc, p);
        return std::string(doc.first_child().child("BACnet_Desc_Chars_Limit").text().get());
    };
    EXPECT_EQ(written(gw::TypeBACnetIP, true, false), "1");
    EXPECT_EQ(written(gw::TypeBACnetIP, false, true), "0");
    EXPECT_EQ(written(gw::TypeMSTP, true, false), "0");
    EXPECT_EQ(written(gw::TypeMSTPEth2, false, true), "1");
}

TEST(ParGenDocument, EveryValueSurvivesWriteAndRead) {
    ParGen p;
    p.BACnet_IP = {"010", "$0A", " 7", "x"}; // kept as typed, valid or not
    p.BACnet_SM = {"255", "255", "0", "0"};
    p.BACnet_GAT = {"10", "0", "0", "254"};
    p.BACnet_EN_GAT = true;
    p.BACnet_PORT = "47809";
    p.BACnet_NAME_STA = " <Plant & \"Room\"> ";
    p.BACnet_DEV_IDE = "4194303";
    p.BACnet_EN_BBMD = true;
    p.BACnet_EN_FDR = true;
    p.BACnet_Type = gw::TypeMSTPEth2;
    p.BACnet_Ser_Baudrate = 8;
    p.BACnet_Ser_Parity = 1;
    p.BACnet_Ser_ID = "127";
    p.BACnet_Ser_NAME_STA = "Heizraum \xC3\xBC"; // UTF-8 kept
    p.BACnet_Ser_Max_Master = "127";
    p.BACnet_Ser_Max_Info_Frames = "100";
    p.BACnet_Ser_DEV_IDE = "12";
    p.BACnet_Ser_Network = "65534";
    p.BACnet_Desc_Chars_Limit = true; // one element feeds both boxes
    p.BACnet_Ser_Desc_Chars_Limit = true;
    p.Eth2_IP = {"172", "16", "1", "2"};
    p.Eth2_SM = {"255", "255", "0", "0"};
    p.Eth2_GAT = {"172", "16", "0", "1"};
    p.Eth2_EN_GAT = true;
    p.Meter_Baud = 7;
    p.Meter_Par = 0;
    p.Meter_Req_Delay = "864000";
    p.Meter_NS_Error_Code = "";
    p.Enable_Use_Fix_C_Field = true;
    p.Use_Fix_C_Field_Value = 1;
    p.Meter_Extention_TimeOut = "5000";
    p.Reset_24H = true;

    TempDir dir;
    ASSERT_TRUE(gw::test::succeeded(gw::write_pargen(dir / "ParGen.xml", p)));
    const gw::Loaded<ParGen> back = gw::read_pargen(dir / "ParGen.xml");
    ASSERT_TRUE(gw::test::succeeded(back));
    ASSERT_TRUE(back.found());
    EXPECT_EQ(back.value(), p);
}

TEST(ParGenDocument, HandEditedDocumentReadsValueByValue) {
    const gw::Loaded<ParGen> r = gw::read_pargen(fixture("comm/hand_edited.xml"));
    ASSERT_TRUE(gw::test::succeeded(r));
    ASSERT_TRUE(r.found());

    ParGen expected; // everything missing or unreadable keeps its default
    expected.BACnet_IP[0] = "010";
    expected.BACnet_EN_GAT = false;  // "true" is not "1"
    expected.BACnet_EN_BBMD = false; // nor is "01"
    expected.BACnet_EN_FDR = true;
    expected.BACnet_Type = gw::TypeMSTP;
    expected.BACnet_Ser_Parity = 1; // "$1" is a number
    expected.BACnet_Ser_NAME_STA = "Boiler room";
    expected.BACnet_Desc_Chars_Limit = true; // read into both boxes
    expected.BACnet_Ser_Desc_Chars_Limit = true;
    expected.Meter_Baud = 5;
    expected.Meter_Req_Delay = " 100 "; // text kept as it stands; validation judges it
    expected.Reset_24H = true;          // the first of two elements
    // BACnet_Ser_Baudrate "fast", Meter_Par 3 and Use_Fix_C_Field_Value -1 lie outside their lists,
    // BACnet_DEV_IDE is missing, and the second interface is not read for plain MS/TP.
    EXPECT_EQ(r.value(), expected);
    EXPECT_EQ(r.value().BACnet_DEV_IDE, "1");
}

TEST(ParGenDocument, SecondInterfaceIsReadOnlyForItsVariant) {
    const std::string body = "<Eth2_IP1>10</Eth2_IP1><Eth2_GAT4>9</Eth2_GAT4><Eth2_EN_GAT>1</Eth2_EN_GAT>";
    auto read = [&](const std::string& type) {
        return gw::pargen_from(gw::xml::Document::parse("<Par_Gen>" + type + body + "</Par_Gen>")->root());
    };
    ParGen eth2 = read("<BACnet_Type>2</BACnet_Type>");
    EXPECT_EQ(eth2.Eth2_IP[0], "10");
    EXPECT_EQ(eth2.Eth2_GAT[3], "9");
    EXPECT_TRUE(eth2.Eth2_EN_GAT);
    for (const std::string type : {"<BACnet_Type>1</BACnet_Type>", "<BACnet_Type>0</BACnet_Type>", ""}) {
        ParGen other = read(type);
        EXPECT_EQ(other.Eth2_IP[0], "192") << type;
        EXPECT_FALSE(other.Eth2_EN_GAT) << type;
    }
}

TEST(ParGenDocument, VariantOutsideTheListIsBACnetIP) {
    for (const char* type : {"", "<BACnet_Type>3</BACnet_Type>", "<BACnet_Type>-1</BACnet_Type>",
                             "<BACnet_Type>MS/TP</BACnet_Type>"}) {
        std::string text = std::string("<Par_Gen>") + type + "</Par_Gen>";
        EXPECT_EQ(gw::pargen_from(gw::xml::Document::parse(text)->root()).BACnet_Type, gw::TypeBACnetIP)
            << type;
    }
}

// What a save writes over `before`, with `edit` applied to the values the window read from it.
template <typename Edit> std::string saved_over(const std::string& before, Edit edit) {
    TempDir dir;
    gw::test::write_file(dir / "ParGen.xml", before);
    ParGen p = gw::read_pargen(dir / "ParGen.xml").value();
    edit(p);
    EXPECT_TRUE(gw::test::succeeded(gw::write_pargen(dir / "ParGen.xml", p)));
    return gw::test::read_file(dir / "ParGen.xml");
}
std::string saved_over(const std::string& before) {
    return saved_over(before, [](ParGen&) {});
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Open and OK without edits: byte for byte, for the documents this system writes and for one holding what
// another tool of the family wrote (root attribute, unknown elements, an attribute and a comment on
// elements the window writes, the second interface under a variant without one, a repeated element, flags
// and positions written otherwise, comments and processing instructions inside and around the root).
TEST(ParGenDocument, AnUneditedDocumentIsWrittenBackByteForByte) {
    ParGen mstp;
    mstp.BACnet_Type = gw::TypeMSTPEth2;
    pugi::xml_document written;
    gw::build_pargen(written, mstp);
    for (const std::string& before :
         {gw::test::read_file(fixture("comm/new_configuration.xml")), gw::xml::serialize(written),
          gw::test::read_file(fixture("comm/other_product.xml"))})
        EXPECT_EQ(saved_over(before), before);
}

TEST(ParGenDocument, AnEditedValueKeepsItsElementsAttributesAndPlace) {
    const std::string before = gw::test::read_file(fixture("comm/other_product.xml"));
    const std::string after = saved_over(before, [](ParGen& p) {
        p.BACnet_IP[0] = "11";
        p.BACnet_EN_FDR = true;    // held as "no"
        p.BACnet_Ser_Baudrate = 5; // held as "04"
        p.Meter_Req_Delay = "60";
    });
    std::string expected = before;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"first octet\">10<", "first octet\">11<"},
          {">no<", ">1<"},
          {">04<", ">5<"},
          {">300<!--seconds-->", ">60<!--seconds-->"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(after, expected);
}

// The second interface is the window's while the document's variant has one: it goes when the variant
// changes. Under a variant without one it is not the window's and stays, until the variant that has one
// writes the window's values in its place.
TEST(ParGenDocument, TheSecondInterfaceGoesOnlyWithTheVariantThatHadIt) {
    ParGen eth2;
    eth2.BACnet_Type = gw::TypeMSTPEth2;
    eth2.Eth2_IP[0] = "172";
    pugi::xml_document doc;
    gw::build_pargen(doc, eth2);
    const std::string with_eth2 = gw::xml::serialize(doc);
    const std::string plain = saved_over(with_eth2, [](ParGen& p) { p.BACnet_Type = gw::TypeMSTP; });
    EXPECT_EQ(count(plain, "Eth2_"), 0u);

    const std::string other = gw::test::read_file(fixture("comm/other_product.xml"));
    EXPECT_NE(
        saved_over(other, [](ParGen& p) { p.BACnet_Type = gw::TypeMSTP; })
            .find("<BACnet_Ser_Network>1</BACnet_Ser_Network><BACnet_Desc_Chars_Limit>0</"
                  "BACnet_Desc_Chars_Limit><Eth2_IP1>172</Eth2_IP1><Eth2_EN_GAT>1</Eth2_EN_GAT><!-- the "
                  "meter line --><Meter_Baud>"),
        std::string::npos);
    const std::string switched = saved_over(other, [](ParGen& p) {
        p.BACnet_Type = gw::TypeMSTPEth2;
        p.Eth2_IP[0] = "10";
    });
    EXPECT_EQ(count(switched, "<Eth2_IP1>"), 1u);
    EXPECT_EQ(count(switched, "<Eth2_IP1>10</Eth2_IP1>"), 1u);
    EXPECT_EQ(count(switched, "<Eth2_EN_GAT>"), 1u);
    EXPECT_EQ(gw::pargen_from(gw::xml::Document::parse(switched)->root()).Eth2_IP[0], "10");
}

TEST(ParGenDocument, MissingAndBrokenDocuments) {
    TempDir dir;
    const gw::Loaded<ParGen> missing = gw::read_pargen(dir / "ParGen.xml");
    EXPECT_TRUE(missing.absent());
    EXPECT_EQ(missing.value(), ParGen{});

    const gw::Loaded<ParGen> broken = gw::read_pargen(fixture("comm/not_well_formed.xml"));
    EXPECT_TRUE(broken.failed());
    EXPECT_NE(broken.message().find("not_well_formed.xml"), std::string::npos) << broken.message();
    EXPECT_EQ(broken.value(), ParGen{});
}

TEST(ParGenDocument, FailedSaveReportsAndKeepsTheOldFile) {
    TempDir dir;
    // A directory standing where the file should go cannot be replaced by it.
    std::filesystem::create_directories(dir / "ParGen.xml" / "inside");
    const gw::Status failure = gw::write_pargen(dir / "ParGen.xml", ParGen{});
    ASSERT_TRUE(failure.failed());
    EXPECT_FALSE(failure.message().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ParGen.xml" / "inside"));
}

} // namespace

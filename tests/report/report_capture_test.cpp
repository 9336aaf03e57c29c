/*
 * Checks that attaching a commissioning capture to a built report links each configured meter to
 * the captured meter with its identification number. Captured meters that no node claims are kept
 * apart, and the HTML shows both kinds. The second test shows that each kind of faulty capture
 * directory fails with a message naming the problem and leaves `r.capture` empty.
 * `report_with_capture` writes a two-meter network into a temporary directory and builds the
 * report that both tests start from.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/lang/language_table.hpp"
#include "core/report/report_html.hpp"
#include "core/report/report_model.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using gw::report::Report;
using gw::test::TempDir;
using gw::test::write_file;

// The first test expects exactly two captured meters from this directory, the first with
// identification 12345678.
const fs::path Captures = GW_REPORT_FIXTURES "/capture";

// Two wired meters: one by secondary address, found by the capture (meter_001.hex), one by primary
// address that nothing answered at; the capture's second meter is on no node of the network.
Report report_with_capture(const TempDir& dir) {
    // The first node is addressed by secondary 12345678 (Node_ID_Type 1), which is what the
    // capture's first meter answers with. The second is primary 9 only. The `&lt;`/`&gt;` are XML
    // escapes in the description.
    write_file(dir.path() / "M_Bus.xml",
               "<M-Bus_Network>"
               "<Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" "
               "Descrizione=\"Heat &lt;flat 1&gt;\"><Variabile Enable=\"1\" Desc=\"Energy\" Type=\"0\" "
               "Fun_Field=\"0\" Dim=\"2\"/></Nodo>"
               "<Nodo Enable_Node=\"1\" ID_Primary=\"9\" ID_Secondary=\"1\" Node_ID_Type=\"0\" "
               "Descrizione=\"Water\"><Variabile Enable=\"1\" Desc=\"Volume\" Type=\"2\" Fun_Field=\"0\" "
               "Dim=\"2\"/></Nodo></M-Bus_Network>");
    // `EXPECT_TRUE` rather than `ASSERT_TRUE`, because gtest's `ASSERT_*` can only be used in
    // functions returning void. The streamed message says why the build failed.
    auto r = gw::report::build_report(dir.path(), "Plant", gw::LocalTime{2026, 3, 4, 10, 20, 30},
                                      gw::LanguageTable());
    EXPECT_TRUE(r.found()) << r.message();
    return r.value();
}

TEST(ReportCapture, EachMeterShowsWhatItSentAtCommissioning) {
    TempDir dir;
    Report r = report_with_capture(dir);
    // `attach_capture` both fills `r.capture` and sets `captured` on each matched meter, so the
    // checks below read both.
    ASSERT_TRUE(gw::report::attach_capture(r, Captures).ok());
    ASSERT_TRUE(r.capture);
    ASSERT_EQ(r.capture->meters.size(), 2u);
    const auto& found = r.capture->meters[0];
    EXPECT_EQ(found.identification, "12345678");
    EXPECT_EQ(found.values.size(), 17u);
    EXPECT_EQ(found.values[1].quantity, "Volume m3");
    EXPECT_EQ(found.values[1].value, "6128.35");

    ASSERT_EQ(r.meters.size(), 2u);
    // `captured` is an index into `r.capture->meters`: configured meter 0 (secondary 12345678)
    // points at captured meter 0.
    EXPECT_EQ(r.meters[0].captured, std::optional<std::size_t>(0));
    EXPECT_FALSE(r.meters[1].captured); // primary 9: nothing answered there
    // `unmatched` holds indices of captured meters no node claimed. Here it is captured meter 1,
    // which the HTML shows with identification 12349876.
    EXPECT_EQ(r.capture->unmatched, std::vector<std::size_t>{1});

    const std::string html = gw::report::report_html(r);
    EXPECT_NE(html.find("At commissioning (meter_001.hex): identification number 12345678"),
              std::string::npos);
    EXPECT_NE(html.find("6128.35"), std::string::npos);
    EXPECT_NE(html.find("Not in the capture of commissioning"), std::string::npos);
    EXPECT_NE(html.find("In the capture, not in the network"), std::string::npos);
    EXPECT_NE(html.find("identification number 12349876"), std::string::npos);
}

TEST(ReportCapture, AFaultyCaptureIsNamedAndLeavesTheReportAsItWas) {
    TempDir dir;
    Report r = report_with_capture(dir);
    struct Case {
        std::string file_text; // of meter_001.hex; empty: no meter file at all
        std::string message;
    };
    const Case cases[] = {
        {"", "holds no meter file of a capture"},
        {"# Meter 1\n68 0Z\n", "\"meter_001.hex\", line 2: not a telegram in hexadecimal"},
        {"68 03 03 68 08 01 72 00 16\n",
         "\"meter_001.hex\", line 1: the telegram fails the M-Bus frame check"},
        {"# nothing but comments\n\n", "\"meter_001.hex\" holds no telegram"},
    };
    // The same report is reused for every case. `EXPECT_FALSE(r.capture)` after each one shows
    // that a failed attach never sets a capture.
    for (const Case& c : cases) {
        TempDir capture;
        // Empty text means no meter file is written at all, which is a different failure from an
        // empty file.
        if (!c.file_text.empty()) write_file(capture.path() / "meter_001.hex", c.file_text);
        const gw::Status st = gw::report::attach_capture(r, capture.path());
        ASSERT_TRUE(st.failed()) << c.file_text;
        EXPECT_NE(st.message().find(c.message), std::string::npos) << st.message();
        EXPECT_FALSE(r.capture);
    }
}

} // namespace

// Meters that share an identification number: the secondary search tells them apart by manufacturer,
// version and medium where it used to give up at the last digit, reads each, and reports a collision
// only for meters alike in all of these.
#include <gtest/gtest.h>

#include <algorithm>

#include "scan_rig.hpp"
#include "support/temp_dir.hpp"
#include "telegram_builder.hpp"

namespace gw {
namespace {

using test::ScanRig;
using Strings = std::vector<std::string>;

// A line description with these slaves, all reading one telegram file.
sim::LineDescription line_of(const test::TempDir& dir, std::string_view slaves) {
    test::write_file(dir / "meter.hex", sim::hex_text(test::telegram("04 13 10 27 00 00"), 1000) + "\n");
    const auto line = sim::parse_line("{\"slaves\": [" + std::string(slaves) + "]}", dir.path(), "line.json");
    if (!line.found()) throw std::runtime_error(line.message());
    return line.value();
}

struct SharedCase {
    const char* name;
    const char* second; // what sets the second meter apart
    const char* first_device_selection;
};

class SharedNumber : public testing::TestWithParam<SharedCase> {};

TEST_P(SharedNumber, BothMetersAreReadWithoutACollision) {
    const test::TempDir dir;
    const auto line =
        line_of(dir, std::string(R"({"primary": 1, "id": "55555555", "telegrams": ["meter.hex"]},
                                                   {"primary": 2, "id": "55555555", "telegrams": ["meter.hex"], )") +
                         GetParam().second + R"(},
                                                   {"primary": 3, "id": "60000000", "telegrams": ["meter.hex"]})");
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});

    EXPECT_TRUE(rig.collisions.empty());
    ASSERT_EQ(rig.slaves.size(), 3u);
    EXPECT_EQ(rig.slaves[0].secondary_address, "55555555");
    EXPECT_EQ(rig.slaves[1].secondary_address, "55555555");
    EXPECT_EQ(rig.slaves[2].secondary_address, "60000000");
    EXPECT_NE(std::tie(rig.slaves[0].manufacturer, rig.slaves[0].version, rig.slaves[0].medium),
              std::tie(rig.slaves[1].manufacturer, rig.slaves[1].version, rig.slaves[1].medium));
    // The byte search starts once the last digit collides, and the search of the digits goes on after it.
    const Strings sent = rig.sent_text();
    const auto first = std::find(sent.begin(), sent.end(), GetParam().first_device_selection);
    ASSERT_NE(first, sent.end());
    EXPECT_EQ(*(first - 1), "selection C=73 55555555");
    EXPECT_NE(std::find(first, sent.end(), "selection C=73 55555556"), sent.end());
}

INSTANTIATE_TEST_SUITE_P(
    Scan, SharedNumber,
    testing::Values(SharedCase{"manufacturer", R"("manufacturer": "ABC")",
                               "selection C=73 55555555 00 FF FF FF"},
                    SharedCase{"version", R"("version": 2)", "selection C=73 55555555 00 FF FF FF"},
                    SharedCase{"medium", R"("medium": 7)", "selection C=73 55555555 00 FF FF FF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SharedNumber, MetersAlikeInEveryByteAreACollision) {
    const test::TempDir dir;
    const auto line = line_of(dir, R"({"primary": 1, "id": "55555555", "telegrams": ["meter.hex"]},
                                     {"primary": 2, "id": "55555555", "telegrams": ["meter.hex"]},
                                     {"primary": 3, "id": "55555555", "telegrams": ["meter.hex"], "medium": 7})");
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});
    // The one that differs is read; the two alike are reported.
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].medium, 7);
    EXPECT_EQ(rig.collisions, (std::vector<std::uint32_t>{0x55555555}));
}

TEST(SharedNumber, MuteMeterAndGarbledTelegramOnTheSharedNumber) {
    const test::TempDir dir;
    // The mute one takes its selection but never sends; the other's first telegram comes garbled once.
    const auto line =
        line_of(dir, R"({"primary": 1, "id": "55555555", "telegrams": ["meter.hex"], "mute": true},
                                     {"primary": 2, "id": "55555555", "telegrams": ["meter.hex"], "medium": 7,
                                      "garble_once": 1})");
    ScanRig rig;
    sim::SimConverter converter(line);
    rig.respond = sim::converter_responder(converter);
    rig.scan({.secondary = true});
    ASSERT_EQ(rig.slaves.size(), 1u);
    EXPECT_EQ(rig.slaves[0].medium, 7);
    EXPECT_TRUE(rig.collisions.empty());
}

// Digits A to E are tried only when asked: a line of BCD numbers is searched as before.
TEST(SecondaryScan, HexDigitsFindANumberThatIsNotBcd) {
    const auto line =
        test::make_line({{1, 0x1234567A, {"04 13 10 27 00 00"}}, {2, 0x12345678, {"04 13 10 27 00 00"}}});
    for (const bool hex : {false, true}) {
        ScanRig rig;
        sim::SimConverter converter(line);
        rig.respond = sim::converter_responder(converter);
        rig.scan({.secondary = true, .hex_digits = hex});
        Strings found;
        for (const auto& s : rig.slaves)
            found.push_back(s.secondary_address);
        EXPECT_EQ(found, hex ? (Strings{"12345678", "1234567A"}) : (Strings{"12345678"})) << hex;
        const Strings sent = rig.sent_text();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "selection C=73 EFFFFFFF"), hex ? 1 : 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "selection C=73 FFFFFFFF"), 0);
    }
}

} // namespace
} // namespace gw

// The scan request the window's fields and the CLI's flags both go through, and the parity's codings.
#include "core/scan/scan_request.hpp"

#include <cstdlib>

#include <gtest/gtest.h>

#include "core/scan/sim_time_scale.hpp"

namespace gw::scan {
namespace {

// Gives null when the build returned a ScanFieldFault instead of a request, so ASSERT_NE on it
// checks that a request was built at all.
const ScanRequest* request_of(const std::variant<ScanRequest, ScanFieldFault>& built) {
    return std::get_if<ScanRequest>(&built);
}

TEST(ScanRequest, ResetByteIsAByteOrEmptyWhenTheResetIsTicked) {
    struct Case {
        bool reset;
        const char* text;
        bool refused;
        std::optional<std::uint8_t> byte;
    };
    // With the box ticked, an empty field means no byte is sent. Decimal, $-hex and 0x-hex are
    // read, and a leading space is allowed. 256, negatives, trailing letters and a lone space fail
    // check 1343. With the box unticked the text is never read.
    const Case cases[] = {
        {true, "", false, std::nullopt},
        {true, "0", false, 0},
        {true, "$FF", false, 255},
        {true, "0x1f", false, 31},
        {true, " 7", false, 7},
        {true, "256", true, std::nullopt},
        {true, "-1", true, std::nullopt},
        {true, "12a", true, std::nullopt},
        {true, " ", true, std::nullopt},
        {false, "xyz", false, std::nullopt},
        {false, "12", false, std::nullopt}, // not sent, whatever the field holds
    };
    for (const Case& c : cases) {
        ScanFields fields;
        fields.application_reset = c.reset;
        fields.reset_byte = c.text;
        const auto built = make_scan_request(fields);
        if (c.refused) {
            const auto* fault = std::get_if<ScanFieldFault>(&built);
            ASSERT_NE(fault, nullptr) << c.text;
            EXPECT_EQ(fault->field, ScanFieldFault::Field::ResetByte);
            EXPECT_EQ(fault->check, CheckResult::fails(1343)) << c.text;
        } else {
            ASSERT_NE(request_of(built), nullptr) << c.text;
            EXPECT_EQ(request_of(built)->application_reset, c.reset) << c.text;
            EXPECT_EQ(request_of(built)->reset_byte, c.byte) << c.text;
        }
    }
}

TEST(ScanRequest, FieldsAsTypedAndTheDefaultsOfUnreadableOnes) {
    ScanFields fields;
    fields.type = ScanType::Secondary;
    fields.converter_address = "10.0.0.5";
    fields.baud = "9600";
    fields.parity = Parity::Odd;
    fields.snd_nke = true;
    fields.cut_after = "$10";
    fields.fixed_c_field = true;
    fields.fixed_c_field_value = 1;
    fields.remote = true;
    // Only the fields set above differ from their defaults; the checks after this show each one
    // reaching the request unchanged, except that "$10" is read as hex 16.
    const auto built = make_scan_request(fields);
    const ScanRequest* r = request_of(built);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, ScanType::Secondary);
    EXPECT_EQ(r->converter_address, "10.0.0.5");
    EXPECT_EQ(r->baud, 9600);
    EXPECT_EQ(r->parity, Parity::Odd);
    EXPECT_TRUE(r->snd_nke);
    EXPECT_FALSE(r->application_reset);
    EXPECT_EQ(r->cut_after, 16);
    EXPECT_TRUE(r->fixed_c_field);
    EXPECT_EQ(r->fixed_c_field_value, 1);
    EXPECT_TRUE(r->remote);
    // The decimal separator was never set in the fields, so this is the request's own default.
    EXPECT_EQ(r->decimal_separator, ".");

    // A baud rate that is no positive number gives 2400; a "Cut After" that is no number 3, and one below
    // 1 reads one telegram.
    const struct {
        const char* text;
        std::int32_t baud, cut_after;
    } typed[] = {{"", 2400, 3}, {"fast", 2400, 3}, {"0", 2400, 0}, {"-2400", 2400, -2400}};
    // Traced: "" and "fast" give baud 2400 and cut_after 3. "0" reads as a number, so cut_after
    // keeps 0, but the baud falls back to 2400. "-2400" does the same: cut_after stays -2400 and
    // the baud is 2400.
    for (const auto& t : typed) {
        fields.baud = t.text;
        fields.cut_after = t.text;
        const auto again = make_scan_request(fields);
        ASSERT_NE(request_of(again), nullptr);
        EXPECT_EQ(request_of(again)->baud, t.baud) << t.text;
        EXPECT_EQ(request_of(again)->cut_after, t.cut_after) << t.text;
    }
}

TEST(ScanRequest, BaudListsExtraTimeOutAndPace) {
    using Bauds = std::vector<std::int32_t>;
    // "all" is matched in any case and with outer spaces trimmed. A list keeps the typed order and
    // drops repeats, so "300, 2400 ,300" gives 300, 2400. A trailing comma, a rate other than
    // these three, a word inside a list, or a value past 32 bits fails check 2500. A single
    // unreadable rate still falls back to 2400.
    const struct {
        const char* baud;
        std::optional<Bauds> bauds; // none: refused
    } rates[] = {
        {"2400", Bauds{2400}},           {"fast", Bauds{2400}}, // one rate as before: unreadable gives 2400
        {"all", Bauds{300, 2400, 9600}}, {" All ", Bauds{300, 2400, 9600}},
        {"9600,300", Bauds{9600, 300}},  {"300, 2400 ,300", Bauds{300, 2400}},
        {"300,", std::nullopt},          {"300,1000", std::nullopt},
        {"300,fast", std::nullopt},      {"4294967596,300", std::nullopt}, // 2^32 + 300
    };
    for (const auto& c : rates) {
        ScanFields fields;
        fields.baud = c.baud;
        const auto built = make_scan_request(fields);
        if (!c.bauds) {
            const auto* fault = std::get_if<ScanFieldFault>(&built);
            ASSERT_NE(fault, nullptr) << c.baud;
            EXPECT_EQ(fault->field, ScanFieldFault::Field::Baud);
            EXPECT_EQ(fault->check, CheckResult::fails(2500));
            continue;
        }
        ASSERT_NE(request_of(built), nullptr) << c.baud;
        EXPECT_EQ(request_of(built)->bauds, *c.bauds) << c.baud;
        // baud is always the first rate of the list, so code that reads only baud uses the first
        // rate tried.
        EXPECT_EQ(request_of(built)->baud, c.bauds->front()) << c.baud;
    }

    // Empty fields keep the fixed waits: extra 0 and no pace. The extra time-out is allowed from 0
    // to 60000 and the pace from 0 to 10000, and the pace also reads $-hex ("$64" gives 100).
    // Out-of-range values fail check 2501 for the extra time-out and 2502 for the pace. A word in
    // the pace field is refused rather than falling back the way baud does.
    const struct {
        const char* extra;
        const char* pace;
        std::optional<ScanFieldFault::Field> refused;
        std::int32_t extra_ms;
        std::optional<std::int32_t> pace_ms;
    } timings[] = {
        {"", "", std::nullopt, 0, std::nullopt}, // the fixed waits
        {"0", "0", std::nullopt, 0, 0},
        {"60000", "10000", std::nullopt, 60000, 10000},
        {" 250", "$64", std::nullopt, 250, 100},
        {"60001", "", ScanFieldFault::Field::ExtraTimeout, 0, std::nullopt},
        {"-1", "", ScanFieldFault::Field::ExtraTimeout, 0, std::nullopt},
        {"", "10001", ScanFieldFault::Field::Pace, 0, std::nullopt},
        {"", "fast", ScanFieldFault::Field::Pace, 0, std::nullopt},
    };
    // Each case starts from fresh fields, so only the two timing fields differ from the defaults.
    for (const auto& c : timings) {
        ScanFields fields;
        fields.extra_timeout = c.extra;
        fields.pace = c.pace;
        const auto built = make_scan_request(fields);
        if (c.refused) {
            const auto* fault = std::get_if<ScanFieldFault>(&built);
            ASSERT_NE(fault, nullptr) << c.extra << "/" << c.pace;
            EXPECT_EQ(fault->field, *c.refused);
            EXPECT_EQ(fault->check,
                      CheckResult::fails(*c.refused == ScanFieldFault::Field::Pace ? 2502 : 2501));
            continue;
        }
        ASSERT_NE(request_of(built), nullptr) << c.extra << "/" << c.pace;
        EXPECT_EQ(request_of(built)->pacing.extra_timeout_ms, c.extra_ms);
        EXPECT_EQ(request_of(built)->pacing.pace_ms, c.pace_ms);
    }
}

// save_options reads the fields on their own, without make_scan_request's checks. Secondary gives
// Node_ID_Type 1 and primary gives 0, and an unreadable Cut After gives no value here instead of
// the scan's 3.
TEST(ScanRequest, SaveOptionsFollowTheFieldsAsTheyStand) {
    ScanFields fields;
    fields.type = ScanType::Secondary;
    fields.snd_nke = true;
    fields.application_reset = true;
    fields.reset_byte = "not a byte"; // the scan's concern, not the save's
    fields.cut_after = "5";
    fields.check_bcd_to_int = true;
    WiredSaveOptions o = save_options(fields);
    EXPECT_EQ(o.Node_ID_Type, 1);
    EXPECT_TRUE(o.Send_SND_NKE);
    EXPECT_TRUE(o.Reset_App);
    EXPECT_EQ(o.Cut_After, 5);
    EXPECT_TRUE(o.Check_BCD_to_Int);

    fields.type = ScanType::Primary;
    fields.cut_after = "many";
    o = save_options(fields);
    EXPECT_EQ(o.Node_ID_Type, 0);
    EXPECT_EQ(o.Cut_After, std::nullopt);
}

TEST(ScanRequest, ConverterAddressJoinsTheOctetsAsTyped) {
    EXPECT_EQ(converter_address({"192", "168", "2", "205"}), "192.168.2.205");
    // Octets are joined with dots exactly as typed: empty parts stay empty and spaces are kept,
    // with no check here.
    EXPECT_EQ(converter_address({"10", "", " 1", "x"}), "10.. 1.x"); // the scan's start says what is wrong
}

TEST(Parity, EachCodingNamesTheSameParity) {
    struct Case {
        Parity parity;
        std::uint8_t device_code; // ParGen.xml's Meter_Par, the converter's command
        int list_position;        // the scan window's list: NONE, EVEN, ODD
        const char* name;
    };
    // The device code and the list position order the parities differently: Odd is 1 on the
    // converter but 2 in the list. Each conversion must round-trip through both.
    const Case cases[] = {
        {Parity::None, 0, 0, "none"},
        {Parity::Odd, 1, 2, "odd"},
        {Parity::Even, 2, 1, "even"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device_code(c.parity), c.device_code) << c.name;
        EXPECT_EQ(parity_from_device_code(c.device_code), c.parity) << c.name;
        EXPECT_EQ(list_position(c.parity), c.list_position) << c.name;
        EXPECT_EQ(parity_from_list_position(c.list_position), c.parity) << c.name;
        EXPECT_EQ(parity_name(c.parity), c.name);
        EXPECT_EQ(parity_from_name(c.name), c.parity) << c.name;
    }
    // Device codes outside 0..2 map to no parity.
    for (int outside : {-1, 3})
        EXPECT_EQ(parity_from_device_code(outside), std::nullopt) << outside;
    EXPECT_EQ(parity_from_list_position(-1), std::nullopt); // a list with nothing chosen
    // Names are matched in lower case only.
    EXPECT_EQ(parity_from_name("EVEN"), std::nullopt);
    EXPECT_EQ(parity_from_name(""), std::nullopt);
}

// Faster time only towards the simulator on a loopback address: a real line is never paced faster.
TEST(SimTimeScale, OnlyTowardsLoopbackAndOnlyAWholeNumberUpTo1000) {
    const struct {
        const char* env; // nullptr: unset
        const char* address;
        double scale;
    } cases[] = {
        {nullptr, "127.0.0.1", 1}, {"", "127.0.0.1", 1},        {"25", "127.0.0.1", 25},
        {"25", "127.45.6.7", 25},  {"1000", "127.0.0.1", 1000}, {"1001", "127.0.0.1", 1},
        {"0", "127.0.0.1", 1},     {"2.5", "127.0.0.1", 1},     {"25", "192.168.2.205", 1},
        {"25", "128.0.0.1", 1},    {"25", "127.0.0", 1},        {"25", "", 1},
    };
    // setenv and unsetenv change the environment of the whole process, so every case sets or
    // clears the variable first.
    for (const auto& c : cases) {
        if (c.env)
            setenv("GATEWRIGHT_SIM_TIME_SCALE", c.env, 1);
        else
            unsetenv("GATEWRIGHT_SIM_TIME_SCALE");
        EXPECT_EQ(sim_time_scale(c.address), c.scale) << (c.env ? c.env : "(unset)") << " " << c.address;
    }
    // Cleared at the end so later tests in the process do not see the last case's value.
    unsetenv("GATEWRIGHT_SIM_TIME_SCALE");
}

} // namespace
} // namespace gw::scan

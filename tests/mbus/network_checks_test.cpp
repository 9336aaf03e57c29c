/*
 * Checks the input rules for meters and their variables; each check returns an empty CheckResult
 * on success or one holding the message index of the first rule that fails. Table cases start from
 * an input that passes and change one or two fields, so the expected index shows which rule fires
 * and in what order. Address checks also take the existing nodes, the selected row and whether the
 * edit adds or modifies.
 */
#include "core/mbus/network_checks.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

// Addressing type 0 polls the node by its primary address, type 1 by its secondary one; nodes are
// enabled unless told otherwise.
Meter node(int type, int primary, int secondary, bool enabled = true) {
    Meter n;
    n.Enable = enabled;
    n.Node_ID_Type = static_cast<std::uint8_t>(type);
    n.Node_ID_Primary = primary;
    n.Node_ID_Secondary = secondary;
    return n;
}

// The tables give the message index of the first failing rule, 0 when the input passes.
CheckResult outcome(int message) {
    return message == 0 ? CheckResult{} : CheckResult::fails(message);
}

TEST(NetworkChecks, VariableCheckStopsAtTheFirstFailingRule) {
    struct Case {
        const char* what;
        ValueInput in;
        int expected;
    };
    // Every case edits a copy of the input from the "defaults" case, which passes every rule.
    auto by_type = [](auto&& change) {
        ValueInput in{false, 0, 0, 0, 0, 0, "0", "0", "0", "1", "95"};
        change(in);
        return in;
    };
    // Storage number passes up to 4294967295 in decimal or 0x hexadecimal and fails with 327 when
    // larger, negative or empty; tariff passes up to 1048575.
    const Case cases[] = {
        {"defaults", by_type([](auto&) {}), 0},
        {"largest storage number", by_type([](auto& i) { i.storage_number = "4294967295"; }), 0},
        {"storage number in hexadecimal", by_type([](auto& i) { i.storage_number = "0xFFFFFFFF"; }), 0},
        {"storage number too large", by_type([](auto& i) { i.storage_number = "4294967296"; }), 327},
        {"storage number negative", by_type([](auto& i) { i.storage_number = "-1"; }), 327},
        {"storage number empty", by_type([](auto& i) { i.storage_number = ""; }), 327},
        {"storage before tariff", by_type([](auto& i) {
             // With both fields bad, 327 wins: storage number is checked before tariff.
             i.storage_number = "x";
             i.tariff = "x";
         }),
         327},
        {"tariff 0xFFFFF", by_type([](auto& i) { i.tariff = "1048575"; }), 0},
        {"tariff too large", by_type([](auto& i) { i.tariff = "1048576"; }), 328},
        {"length unchecked without variable length", by_type([](auto& i) { i.length = "999"; }), 0},
        {"length 191", by_type([](auto& i) {
             // Length is checked only with dimension 7: 191 passes, 192 fails with 329, and empty
             // counts as 0.
             i.dimension = 7;
             i.length = "191";
         }),
         0},
        {"length empty counts as 0", by_type([](auto& i) {
             i.dimension = 7;
             i.length = "";
         }),
         0},
        {"length too large", by_type([](auto& i) {
             i.dimension = 7;
             i.length = "192";
         }),
         329},
        {"position 0", by_type([](auto& i) { i.position = "0"; }), 330},
        {"position 101", by_type([](auto& i) { i.position = "101"; }), 330},
        {"unit 65535", by_type([](auto& i) { i.eng_unit = "65535"; }), 0},
        {"unit 70000", by_type([](auto& i) { i.eng_unit = "70000"; }), 331},
        {"string needs variable length", by_type([](auto& i) {
             // Data type 3 needs dimension 7 on a By Position node only.
             i.by_position = true;
             i.bacnet_data_type = 3;
         }),
         332},
        {"string on a By Type node is not looked at", by_type([](auto& i) { i.bacnet_data_type = 3; }), 0},
        {"string with variable length", by_type([](auto& i) {
             i.by_position = true;
             i.bacnet_data_type = 3;
             i.dimension = 7;
         }),
         0},
        {"post operation on a By Position positive integer", by_type([](auto& i) {
             // A post operation on a By Position node fails with 333 when the data type is 2.
             i.by_position = true;
             i.bacnet_data_type = 2;
             i.post_operation = 7;
         }),
         333},
        {"post operation on a By Position analog input", by_type([](auto& i) {
             // Type 20 refuses a post operation with 334 on a By Type node only, so this passes.
             i.by_position = true;
             i.post_operation = 7;
             i.type_of_data = 20;
         }),
         0},
        {"post operation on a time point", by_type([](auto& i) {
             i.type_of_data = 20;
             i.post_operation = 7;
         }),
         334},
        {"post operation on type 18", by_type([](auto& i) {
             i.type_of_data = 18;
             i.post_operation = 1;
         }),
         0},
        {"post operation on Ampere", by_type([](auto& i) {
             // For type 19 a post operation depends on VIFE: 39 passes, 12 fails with 335.
             i.type_of_data = 19;
             i.vife = 39;
             i.post_operation = 1;
         }),
         0},
        {"post operation on Customer", by_type([](auto& i) {
             i.type_of_data = 19;
             i.vife = 12;
             i.post_operation = 1;
         }),
         335},
        {"Customer without post operation", by_type([](auto& i) {
             i.type_of_data = 19;
             i.vife = 12;
         }),
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_value_input(c.in), outcome(c.expected)) << c.what;
}

TEST(NetworkChecks, NodeAddressRangesAndClashes) {
    // Node 0 polled by primary 5, node 1 by secondary 7 (its primary 9 is not in use), node 2 disabled.
    const std::vector<Meter> nodes = {node(0, 5, 1), node(1, 9, 7), node(0, 12, 1, false)};
    struct Case {
        const char* what;
        MeterInput in;
        int selected;
        MeterEdit edit;
        int expected;
    };
    // Primary passes up to 255 and fails with 336 above it or when not a number; secondary passes
    // up to 99999999, else 337; only the address the node is polled by is read, and a disabled
    // input is not checked at all. Any node's polled address, of either kind and disabled or not,
    // clashes with 340, except the selected row's own on a modify.
    const Case cases[] = {
        {"free primary", {true, false, "6", "1"}, -1, MeterEdit::Add, 0},
        {"primary 255", {true, false, "255", "1"}, -1, MeterEdit::Add, 0},
        {"primary 256", {true, false, "256", "1"}, -1, MeterEdit::Add, 336},
        {"primary not a number", {true, false, "a", "1"}, -1, MeterEdit::Add, 336},
        {"secondary 99999999", {true, true, "1", "99999999"}, -1, MeterEdit::Add, 0},
        {"secondary too large", {true, true, "1", "100000000"}, -1, MeterEdit::Add, 337},
        {"the other field is not checked", {true, true, "x", "8"}, -1, MeterEdit::Add, 0},
        {"primary clashes with a secondary", {true, false, "7", "1"}, -1, MeterEdit::Add, 340},
        {"secondary clashes with a primary", {true, true, "1", "5"}, -1, MeterEdit::Add, 340},
        {"an address not in use is free", {true, false, "9", "1"}, -1, MeterEdit::Add, 0},
        {"disabled nodes count", {true, false, "12", "1"}, -1, MeterEdit::Add, 340},
        {"a disabled node is not checked", {false, false, "300", "1"}, -1, MeterEdit::Add, 0},
        {"modify keeps its own address", {true, false, "5", "1"}, 0, MeterEdit::Modify, 0},
        {"modify onto another node", {true, false, "5", "1"}, 1, MeterEdit::Modify, 340},
        {"add next to the parent of the selected variable", {true, true, "1", "7"}, 1, MeterEdit::Add, 339},
    };
    // Selected -1 is no row; adding at the selected node's own address gives 339 rather than 340.
    for (const Case& c : cases)
        EXPECT_EQ(check_meter_input(c.in, nodes, c.selected, c.edit), outcome(c.expected)) << c.what;
}

TEST(NetworkChecks, NewNodeIdComparesOnlyTheSameKindOfAddressing) {
    const std::vector<Meter> nodes = {node(0, 5, 1), node(1, 9, 7), node(0, 12, 1, false)};
    // Here only addresses of the same kind clash, with 338, disabled nodes included: primary 7 is
    // free though node 1 answers to secondary 7. Out-of-range addresses give 284 and 285, not 336
    // and 337.
    EXPECT_EQ(check_new_meter_address(false, "5", "1", nodes), CheckResult::fails(338));
    EXPECT_EQ(check_new_meter_address(false, "12", "1", nodes),
              CheckResult::fails(338));                                        // disabled nodes count
    EXPECT_EQ(check_new_meter_address(false, "7", "1", nodes), CheckResult{}); // 7 is a secondary address
    EXPECT_EQ(check_new_meter_address(true, "1", "7", nodes), CheckResult::fails(338));
    EXPECT_EQ(check_new_meter_address(true, "1", "5", nodes), CheckResult{});
    EXPECT_EQ(check_new_meter_address(false, "256", "1", nodes), CheckResult::fails(284));
    EXPECT_EQ(check_new_meter_address(true, "1", "100000000", nodes), CheckResult::fails(285));
}

} // namespace
} // namespace gw

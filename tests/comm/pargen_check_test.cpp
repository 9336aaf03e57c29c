/*
 * Tests check_communication_parameters with a table of cases. Each case starts from a default
 * ParGen (BACnet/IP) or one set to an MS/TP variant, changes a few fields through `with`, and
 * expects either a pass or one message number. Only the first failing check is reported, so the
 * cases pin each range at its bounds, the fields each variant skips, and the order in which checks
 * run. Each result is compared as a whole CheckResult, so both pass or fail and the message number
 * must match.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/comm/pargen_check.hpp"

namespace {

using gw::ParGen;

// A default ParGen is BACnet/IP, and it passes every check, as the first case shows.
ParGen bacnet_ip() {
    return ParGen{};
}
// The type defaults to plain MS/TP. The Ethernet cases call mstp(2) to select the variant with a
// second interface.
ParGen mstp(int type = gw::TypeMSTP) {
    ParGen p;
    p.BACnet_Type = type;
    return p;
}

// One row of the table: a label printed on failure, the parameters to check, and the expected
// message number.
struct Case {
    const char* what;
    ParGen p;
    std::optional<int> message; // nothing: every check passes
};

// Takes p by value and edits the copy, so every case owns its own ParGen and no edit leaks into
// another row.
template <typename F> ParGen with(ParGen p, F&& edit) {
    edit(p);
    return p;
}

TEST(CommunicationParameterChecks, BoundariesAndOrder) {
    // Names the passing outcome so the table reads "ok" where no message is expected.
    constexpr std::nullopt_t ok = std::nullopt;
    const Case cases[] = {
        {"new configuration, BACnet/IP", bacnet_ip(), ok},
        {"new configuration, MS/TP", mstp(), ok},
        {"new configuration, MS/TP with Ethernet", mstp(gw::TypeMSTPEth2), ok},

        // BACnet/IP octets
        {"IP 1 = 0", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = "0"; }), ok},
        {"IP 1 = 255", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = "255"; }), ok},
        {"IP 1 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = "256"; }), 206},
        {"IP 1 = abc", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = "abc"; }), 206},
        {"IP 1 empty", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = ""; }), 206},
        {"IP 1 = $FF", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[0] = "$FF"; }), ok},
        {"IP 2 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[1] = "256"; }), 207},
        {"IP 3 = -1", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[2] = "-1"; }), 208},
        {"IP 4 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_IP[3] = "256"; }), 209},
        {"mask 1 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_SM[0] = "256"; }), 210},
        {"mask 2 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_SM[1] = "256"; }), 211},
        {"mask 3 = 256", with(bacnet_ip(), [](ParGen& p) { p.BACnet_SM[2] = "256"; }), 212},
        {"mask 4 = abc", with(bacnet_ip(), [](ParGen& p) { p.BACnet_SM[3] = "abc"; }), 213},
        {"gateway 1 = 256, not ticked", with(bacnet_ip(), [](ParGen& p) { p.BACnet_GAT[0] = "256"; }), ok},
        {"gateway 1 = 256, ticked",
         with(bacnet_ip(),
              [](ParGen& p) {
                  // The gateway octets are checked only while the gateway box is ticked. The same
                  // 256 passed in the case above with the box clear.
                  p.BACnet_EN_GAT = true;
                  p.BACnet_GAT[0] = "256";
              }),
         214},
        {"gateway 2 = 256, ticked",
         with(bacnet_ip(),
              [](ParGen& p) {
                  p.BACnet_EN_GAT = true;
                  p.BACnet_GAT[1] = "256";
              }),
         215},
        {"gateway 3 = x, ticked",
         with(bacnet_ip(),
              [](ParGen& p) {
                  p.BACnet_EN_GAT = true;
                  p.BACnet_GAT[2] = "x";
              }),
         216},
        {"gateway 4 = 256, ticked",
         with(bacnet_ip(),
              [](ParGen& p) {
                  p.BACnet_EN_GAT = true;
                  p.BACnet_GAT[3] = "256";
              }),
         217},

        // Port and device identifier
        {"port 0", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "0"; }), ok},
        {"port 9999", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "9999"; }), ok},
        {"port 10000", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "10000"; }), 218},
        {"port 10001", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "10001"; }), 218},
        {"port 10002", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "10002"; }), ok},
        {"port 47808", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "47808"; }), ok},
        {"port 65535", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "65535"; }), ok},
        {"port 65536", with(bacnet_ip(), [](ParGen& p) { p.BACnet_PORT = "65536"; }), 218},
        {"device 4194303", with(bacnet_ip(), [](ParGen& p) { p.BACnet_DEV_IDE = "4194303"; }), ok},
        {"device 4194304", with(bacnet_ip(), [](ParGen& p) { p.BACnet_DEV_IDE = "4194304"; }), 220},
        {"first failure wins",
         with(bacnet_ip(),
              [](ParGen& p) {
                  // Three faults at once give 218, the port. The port is checked before the device
                  // identifier (220) and before the M-Bus cyclic delay (241).
                  p.BACnet_DEV_IDE = "-1";
                  p.BACnet_PORT = "10000";
                  p.Meter_Req_Delay = "x";
              }),
         218},
        {"BACnet/IP ignores MS/TP and Ethernet",
         with(bacnet_ip(),
              [](ParGen& p) {
                  // Under BACnet/IP, a failing baud, an MS/TP address of 128 and a bad Ethernet
                  // octet raise nothing.
                  p.BACnet_Ser_Baudrate = 0;
                  p.BACnet_Ser_ID = "128";
                  p.Eth2_IP[0] = "256";
              }),
         ok},

        // MS/TP
        {"baud 1200", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Baudrate = 0; }), 221},
        {"baud 2400", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Baudrate = 1; }), 221},
        {"baud 4800", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Baudrate = 2; }), 221},
        {"baud 9600", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Baudrate = 3; }), ok},
        {"baud 76800", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Baudrate = 8; }), ok},
        {"MS/TP ignores BACnet/IP",
         with(mstp(),
              [](ParGen& p) {
                  // Under MS/TP, the BACnet/IP octets, port and device identifier are not checked.
                  // The second interface is checked even for plain MS/TP, as the Ethernet IP 1
                  // case gives 1985.
                  p.BACnet_IP[0] = "999";
                  p.BACnet_PORT = "10000";
                  p.BACnet_DEV_IDE = "x";
              }),
         ok},
        {"Ethernet IP 1 = 256 (plain MS/TP too)", with(mstp(), [](ParGen& p) { p.Eth2_IP[0] = "256"; }),
         1985},
        {"Ethernet IP 2 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_IP[1] = "256"; }), 1986},
        {"Ethernet IP 3 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_IP[2] = "256"; }), 1987},
        {"Ethernet IP 4 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_IP[3] = "256"; }), 1988},
        {"Ethernet mask 1 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_SM[0] = "256"; }), 1989},
        {"Ethernet mask 2 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_SM[1] = "256"; }), 1990},
        {"Ethernet mask 3 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_SM[2] = "256"; }), 1991},
        {"Ethernet mask 4 = 256", with(mstp(2), [](ParGen& p) { p.Eth2_SM[3] = "256"; }), 1992},
        {"Ethernet gateway 1 = 256, not ticked", with(mstp(2), [](ParGen& p) { p.Eth2_GAT[0] = "256"; }), ok},
        {"Ethernet gateway 1 = 256, ticked",
         with(mstp(2),
              [](ParGen& p) {
                  // As with BACnet/IP, the second gateway is checked only while its box is ticked,
                  // with one message per octet from 1993 to 1996.
                  p.Eth2_EN_GAT = true;
                  p.Eth2_GAT[0] = "256";
              }),
         1993},
        {"Ethernet gateway 2 = 256, ticked",
         with(mstp(2),
              [](ParGen& p) {
                  p.Eth2_EN_GAT = true;
                  p.Eth2_GAT[1] = "256";
              }),
         1994},
        {"Ethernet gateway 3 = 256, ticked",
         with(mstp(2),
              [](ParGen& p) {
                  p.Eth2_EN_GAT = true;
                  p.Eth2_GAT[2] = "256";
              }),
         1995},
        {"Ethernet gateway 4 = 256, ticked",
         with(mstp(2),
              [](ParGen& p) {
                  p.Eth2_EN_GAT = true;
                  p.Eth2_GAT[3] = "256";
              }),
         1996},
        {"baud before Ethernet",
         with(mstp(2),
              [](ParGen& p) {
                  // Baud index 2 fails before the bad Ethernet octet is looked at: the baud is
                  // checked first. Index 3 is the lowest that passes.
                  p.BACnet_Ser_Baudrate = 2;
                  p.Eth2_IP[0] = "256";
              }),
         221},
        {"Ethernet before MAC",
         with(mstp(2),
              [](ParGen& p) {
                  // The Ethernet mask fault wins over an MS/TP address of 128, so the second
                  // interface is checked before the address. Together with the case above, the
                  // MS/TP order starts with baud, then Ethernet, then address.
                  p.Eth2_SM[3] = "256";
                  p.BACnet_Ser_ID = "128";
              }),
         1992},
        {"MAC 127", with(mstp(), [](ParGen& p) { p.BACnet_Ser_ID = "127"; }), ok},
        {"MAC 128", with(mstp(), [](ParGen& p) { p.BACnet_Ser_ID = "128"; }), 222},
        {"max master 0", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Master = "0"; }), 1053},
        {"max master 1", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Master = "1"; }), ok},
        {"max master 127", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Master = "127"; }), ok},
        {"max master 128", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Master = "128"; }), 1053},
        {"max info frames 0", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Info_Frames = "0"; }), 1054},
        {"max info frames 100", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Info_Frames = "100"; }), ok},
        {"max info frames 101", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Max_Info_Frames = "101"; }), 1054},
        {"device instance 4194303", with(mstp(), [](ParGen& p) { p.BACnet_Ser_DEV_IDE = "4194303"; }), ok},
        {"device instance 4194304", with(mstp(), [](ParGen& p) { p.BACnet_Ser_DEV_IDE = "4194304"; }), 1050},
        {"network 0", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Network = "0"; }), 1056},
        {"network 1", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Network = "1"; }), ok},
        {"network 65534", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Network = "65534"; }), ok},
        {"network 65535", with(mstp(), [](ParGen& p) { p.BACnet_Ser_Network = "65535"; }), 1056},

        // M-Bus, for every variant
        {"cyclic delay 864000", with(bacnet_ip(), [](ParGen& p) { p.Meter_Req_Delay = "864000"; }), ok},
        {"cyclic delay 864001", with(bacnet_ip(), [](ParGen& p) { p.Meter_Req_Delay = "864001"; }), 241},
        {"cyclic delay -1, MS/TP", with(mstp(), [](ParGen& p) { p.Meter_Req_Delay = "-1"; }), 241},
        {"node state 255", with(bacnet_ip(), [](ParGen& p) { p.Meter_NS_Error_Code = "255"; }), ok},
        {"node state 256", with(mstp(2), [](ParGen& p) { p.Meter_NS_Error_Code = "256"; }), 242},
        {"extension time-out 5000", with(bacnet_ip(), [](ParGen& p) { p.Meter_Extention_TimeOut = "5000"; }),
         ok},
        {"extension time-out 5001", with(bacnet_ip(), [](ParGen& p) { p.Meter_Extention_TimeOut = "5001"; }),
         2337},
        {"names, boxes and M-Bus lists are not checked",
         with(bacnet_ip(),
              [](ParGen& p) {
                  // A 200-character station name, an empty serial station name, M-Bus baud 7 and
                  // the fixed C field pass. None of these is checked by this function.
                  p.BACnet_NAME_STA = std::string(200, 'x');
                  p.BACnet_Ser_NAME_STA = "";
                  p.Meter_Baud = 7;
                  p.Enable_Use_Fix_C_Field = true;
              }),
         ok},
    };
    for (const Case& c : cases) {
        // A default CheckResult is a pass, and fails(n) carries message n.
        const gw::CheckResult expected = c.message ? gw::CheckResult::fails(*c.message) : gw::CheckResult{};
        // The case label is printed with any mismatch so the failing row can be found in the
        // table.
        EXPECT_EQ(gw::check_communication_parameters(c.p), expected) << c.what;
    }
}

} // namespace

/*
 * Validates the window's ParGen against a table of range checks, each guarded by the BACnet
 * variant and the gateway boxes. A row names its condition, a function that extracts an int64 from
 * one field, an inclusive range, an optional refused sub-range and the message to report.
 * check_communication_parameters walks the rows in table order and skips those whose condition
 * does not hold. It stops at the first failing row, whose message becomes the result.
 */
#include "core/comm/pargen_check.hpp"

#include <cstdint>

#include "core/common/parse_int.hpp"
#include "core/lang/messages.hpp"

namespace gw {

namespace {

// applies() turns each value into a test on BACnet_Type and the two gateway boxes.
enum class When {
    BACnetIP,      // "Type" is BACnet/IP
    BACnetGateway, // BACnet/IP with its gateway ticked
    MSTP,          // either MS/TP variant
    Eth2Gateway,   // either MS/TP variant with the second interface's gateway ticked
    Always,
};

using Value = std::optional<std::int64_t> (*)(const ParGen&);

// One table row. Every member is a constant or a plain function pointer, so the table can be
// constexpr.
struct Check {
    When when;
    Value value;
    // Bounds are inclusive. The refused defaults, 1 and 0, make that test in passes() accept every
    // value, because any v is below 1 or above 0.
    std::int64_t lo, hi;
    int message;
    // A range refused inside [lo, hi] (empty unless set).
    std::int64_t refused_lo = 1, refused_hi = 0;
};

template <Octets ParGen::*Four, int I> std::optional<std::int64_t> octet(const ParGen& p) {
    return parse_int((p.*Four)[I]);
}

template <std::string ParGen::*Field> std::optional<std::int64_t> number(const ParGen& p) {
    return parse_int(p.*Field);
}

template <int ParGen::*Field> std::optional<std::int64_t> position(const ParGen& p) {
    return p.*Field;
}

// clang-format off
constexpr Check checks[] = {
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 0>,  0, 255, msg::CommIpOctet1Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 1>,  0, 255, msg::CommIpOctet2Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 2>,  0, 255, msg::CommIpOctet3Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 3>,  0, 255, msg::CommIpOctet4Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 0>,  0, 255, msg::CommSubnetOctet1Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 1>,  0, 255, msg::CommSubnetOctet2Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 2>,  0, 255, msg::CommSubnetOctet3Range},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 3>,  0, 255, msg::CommSubnetOctet4Range},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 0>, 0, 255, msg::CommGatewayOctet1Range},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 1>, 0, 255, msg::CommGatewayOctet2Range},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 2>, 0, 255, msg::CommGatewayOctet3Range},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 3>, 0, 255, msg::CommGatewayOctet4Range},
    // 10000 and 10001 are the converter's own service ports.
    {When::BACnetIP,      number<&ParGen::BACnet_PORT>,    0, 65535,   msg::CommPortRange, 10000, 10001},
    {When::BACnetIP,      number<&ParGen::BACnet_DEV_IDE>, 0, 4194303, msg::CommDeviceIdentifierRange},

    // 1200 to 4800 baud are in the list but the MS/TP line does not run at them.
    {When::MSTP,          position<&ParGen::BACnet_Ser_Baudrate>, 3, 8, msg::CommSerialBaudrateRange},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 0>,  0, 255, msg::CommEthernetIpOctet1Range},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 1>,  0, 255, msg::CommEthernetIpOctet2Range},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 2>,  0, 255, msg::CommEthernetIpOctet3Range},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 3>,  0, 255, msg::CommEthernetIpOctet4Range},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 0>,  0, 255, msg::CommEthernetSubnetOctet1Range},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 1>,  0, 255, msg::CommEthernetSubnetOctet2Range},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 2>,  0, 255, msg::CommEthernetSubnetOctet3Range},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 3>,  0, 255, msg::CommEthernetSubnetOctet4Range},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 0>, 0, 255, msg::CommEthernetGatewayOctet1Range},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 1>, 0, 255, msg::CommEthernetGatewayOctet2Range},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 2>, 0, 255, msg::CommEthernetGatewayOctet3Range},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 3>, 0, 255, msg::CommEthernetGatewayOctet4Range},
    {When::MSTP,          number<&ParGen::BACnet_Ser_ID>,              0, 127,     msg::CommMacAddressRange},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Max_Master>,      1, 127,     msg::CommMaxMasterRange},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Max_Info_Frames>, 1, 100,     msg::CommMaxInfoFramesRange},
    {When::MSTP,          number<&ParGen::BACnet_Ser_DEV_IDE>,         0, 4194303, msg::CommDeviceInstanceRange},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Network>,         1, 65534,   msg::CommNetworkRange},

    {When::Always,        number<&ParGen::Meter_Req_Delay>,         0, 864000, msg::CommCyclicDelayRange},
    {When::Always,        number<&ParGen::Meter_NS_Error_Code>,     0, 255,    msg::CommNodeStateValueRange},
    {When::Always,        number<&ParGen::Meter_Extention_TimeOut>, 0, 5000,   msg::CommExtensionTimeoutRange},
};
// clang-format on

bool applies(When when, const ParGen& p) {
    // Only the three variant values count. A BACnet_Type outside them leaves only the Always rows,
    // so only the M-Bus fields are checked.
    const bool ip = p.BACnet_Type == TypeBACnetIP;
    const bool mstp = p.BACnet_Type == TypeMSTP || p.BACnet_Type == TypeMSTPEth2;
    switch (when) {
    case When::BACnetIP:
        return ip;
    case When::BACnetGateway:
        return ip && p.BACnet_EN_GAT;
    case When::MSTP:
        return mstp;
    case When::Eth2Gateway:
        return mstp && p.Eth2_EN_GAT;
    case When::Always:
        return true;
    }
    // Reached only for a When outside the enum; such a row never applies.
    return false;
}

// Example with the port row: "10000" parses to 10000, which is inside 0..65535 but inside the
// refused 10000..10001, so the row fails. "47808" passes. Text that parse_int does not read gives
// none and fails.
bool passes(const Check& c, const ParGen& p) {
    std::optional<std::int64_t> v = c.value(p);
    if (!v || *v < c.lo || *v > c.hi) return false;
    return *v < c.refused_lo || *v > c.refused_hi;
}

} // namespace

// Table order decides which message is shown: a bad first IP octet hides a bad port. A default
// CheckResult comes back only when every applicable row passes.
CheckResult check_communication_parameters(const ParGen& p) {
    for (const Check& c : checks)
        if (applies(c.when, p) && !passes(c, p)) return CheckResult::fails(c.message);
    return {};
}

} // namespace gw

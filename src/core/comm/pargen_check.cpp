#include "core/comm/pargen_check.hpp"

#include <cstdint>

#include "core/common/parse_int.hpp"

namespace gw {

namespace {

enum class When {
    BACnetIP,      // "Type" is BACnet/IP
    BACnetGateway, // BACnet/IP with its gateway ticked
    MSTP,          // either MS/TP variant
    Eth2Gateway,   // either MS/TP variant with the second interface's gateway ticked
    Always,
};

using Value = std::optional<std::int64_t> (*)(const ParGen&);

struct Check {
    When when;
    Value value;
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
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 0>,  0, 255, 206},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 1>,  0, 255, 207},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 2>,  0, 255, 208},
    {When::BACnetIP,      octet<&ParGen::BACnet_IP, 3>,  0, 255, 209},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 0>,  0, 255, 210},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 1>,  0, 255, 211},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 2>,  0, 255, 212},
    {When::BACnetIP,      octet<&ParGen::BACnet_SM, 3>,  0, 255, 213},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 0>, 0, 255, 214},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 1>, 0, 255, 215},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 2>, 0, 255, 216},
    {When::BACnetGateway, octet<&ParGen::BACnet_GAT, 3>, 0, 255, 217},
    // 10000 and 10001 are the converter's own service ports.
    {When::BACnetIP,      number<&ParGen::BACnet_PORT>,    0, 65535,   218, 10000, 10001},
    {When::BACnetIP,      number<&ParGen::BACnet_DEV_IDE>, 0, 4194303, 220},

    // 1200 to 4800 baud are in the list but the MS/TP line does not run at them.
    {When::MSTP,          position<&ParGen::BACnet_Ser_Baudrate>, 3, 8, 221},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 0>,  0, 255, 1985},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 1>,  0, 255, 1986},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 2>,  0, 255, 1987},
    {When::MSTP,          octet<&ParGen::Eth2_IP, 3>,  0, 255, 1988},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 0>,  0, 255, 1989},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 1>,  0, 255, 1990},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 2>,  0, 255, 1991},
    {When::MSTP,          octet<&ParGen::Eth2_SM, 3>,  0, 255, 1992},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 0>, 0, 255, 1993},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 1>, 0, 255, 1994},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 2>, 0, 255, 1995},
    {When::Eth2Gateway,   octet<&ParGen::Eth2_GAT, 3>, 0, 255, 1996},
    {When::MSTP,          number<&ParGen::BACnet_Ser_ID>,              0, 127,     222},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Max_Master>,      1, 127,     1053},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Max_Info_Frames>, 1, 100,     1054},
    {When::MSTP,          number<&ParGen::BACnet_Ser_DEV_IDE>,         0, 4194303, 1050},
    {When::MSTP,          number<&ParGen::BACnet_Ser_Network>,         1, 65534,   1056},

    {When::Always,        number<&ParGen::Meter_Req_Delay>,         0, 864000, 241},
    {When::Always,        number<&ParGen::Meter_NS_Error_Code>,     0, 255,    242},
    {When::Always,        number<&ParGen::Meter_Extention_TimeOut>, 0, 5000,   2337},
};
// clang-format on

bool applies(When when, const ParGen& p) {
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
    return false;
}

bool passes(const Check& c, const ParGen& p) {
    std::optional<std::int64_t> v = c.value(p);
    if (!v || *v < c.lo || *v > c.hi) return false;
    return *v < c.refused_lo || *v > c.refused_hi;
}

} // namespace

CheckResult Controllo_Dati(const ParGen& p) {
    for (const Check& c : checks)
        if (applies(c.when, p) && !passes(c, p)) return CheckResult::fails(c.message);
    return {};
}

} // namespace gw

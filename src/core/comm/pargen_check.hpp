#pragma once

#include "core/comm/pargen.hpp"
#include "core/common/check_result.hpp"

namespace gw {

// Validation of the communication parameters before they are written. Only the settings in use are
// checked: the BACnet/IP group for BACnet/IP; the MS/TP group and the second Ethernet interface for
// the MS/TP variants; the M-Bus line always. Checks run in a fixed order and the first failure
// decides.
CheckResult check_communication_parameters(const ParGen& p);

} // namespace gw

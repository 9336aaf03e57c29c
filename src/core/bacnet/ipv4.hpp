#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gw {

struct Ipv4Check {
    bool valid = false;
    std::array<std::uint8_t, 4> octets{}; // in order; a part that fails gives 0
};

// The IPv4 text check: exactly four "."-separated parts, each an integer 0..255. An empty text fails;
// fewer than three dots leave a part empty; more than three leave a dot in the fourth part.
Ipv4Check check_ipv4(std::string_view text);

} // namespace gw

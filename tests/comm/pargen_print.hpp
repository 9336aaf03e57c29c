#pragma once

#include <ostream>
#include <string>

#include "comm/pargen.hpp"

namespace gw {

// Every field by name, so that a failed comparison shows which one differs.
std::string describe(const ParGen& p);
inline void PrintTo(const ParGen& p, std::ostream* os) {
    *os << describe(p);
}

} // namespace gw

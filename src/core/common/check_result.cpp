/*
 * Prints a CheckResult as "passes" or "fails", adding " in row N" only when a row is named, then
 * the message index.
 */
#include "core/common/check_result.hpp"

#include <ostream>

namespace gw {

std::ostream& operator<<(std::ostream& out, const CheckResult& result) {
    if (result.passed()) return out << "passes";
    out << "fails";
    if (result.row() != 0) out << " in row " << result.row();
    return out << " with " << result.message();
}

} // namespace gw

/*
 * Shows a Status as "done", or as "failed: " with its message, both in printouts and in the
 * succeeded assertion.
 */
#include "support/result_checks.hpp"

namespace gw {

void PrintTo(const Status& s, std::ostream* os) {
    if (s.ok())
        *os << "done";
    else
        *os << "failed: " << s.message();
}

namespace test {

::testing::AssertionResult succeeded(const Status& s) {
    if (s.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << s.message();
}

} // namespace test

} // namespace gw

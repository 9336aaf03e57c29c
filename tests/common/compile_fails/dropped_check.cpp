// Must not compile: a check whose outcome nobody looks at.
#include "core/common/check_result.hpp"

gw::CheckResult check_something() {
    return gw::CheckResult::fails(327);
}

int main() {
    check_something();
}

/*
 * Checks reset_byte_check and reset_byte together. With the reset ticked, empty text gives no byte
 * (-1), and decimal or $-hex text from 0 to 255 gives that byte, leading spaces allowed. Text out
 * of range or blank fails with message 1343. Unticked, the text is never checked and gives -1.
 */
#include "core/scan/reset_byte.hpp"

#include <gtest/gtest.h>

namespace gw::scan {
namespace {

TEST(ResetByte, AByteOrEmptyWhenTheResetIsTicked) {
    struct Case {
        bool reset;
        const char* text;
        CheckResult check;
        std::int32_t byte;
    };
    const Case cases[] = {
        {true, "", {}, -1},
        {true, "0", {}, 0},
        {true, "$FF", {}, 255},
        {true, " 7", {}, 7},
        {true, "256", CheckResult::fails(1343), -1},
        {true, " ", CheckResult::fails(1343), -1},
        {false, "xyz", {}, -1},
        {false, "12", {}, -1}, // not sent, whatever the field holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reset_byte_check(c.reset, c.text), c.check) << c.text;
        // reset_byte is called only once the check has passed, so its result for rejected text is
        // not tested here.
        if (c.check.passed()) {
            EXPECT_EQ(reset_byte(c.reset, c.text), c.byte) << c.text;
        }
    }
}

} // namespace
} // namespace gw::scan

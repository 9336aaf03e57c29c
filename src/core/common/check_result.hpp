#pragma once

#include <iosfwd>

namespace gw {

// What a check of the user's input found: it passes, or it names the language-table index of the message
// of the first rule that failed. A check over the rows of a table also names the row (from 1).
// [[nodiscard]] like Status: a check whose outcome is dropped checks nothing.
class [[nodiscard]] CheckResult {
public:
    CheckResult() = default; // passes
    static CheckResult fails(int message) { return CheckResult(message, 0); }
    static CheckResult fails_in_row(int row, int message) { return CheckResult(message, row); }

    bool passed() const { return !failed_; }
    bool failed() const { return failed_; }
    int message() const { return message_; } // 0 when passed
    int row() const { return row_; }         // 0 unless the check names a row

    bool operator==(const CheckResult&) const = default;

private:
    CheckResult(int message, int row) : failed_(true), message_(message), row_(row) {}

    bool failed_ = false;
    int message_ = 0;
    int row_ = 0;
};

// "passes", "fails with 327", "fails in row 2 with 2126": how a failing test shows one.
std::ostream& operator<<(std::ostream& out, const CheckResult& result);

} // namespace gw

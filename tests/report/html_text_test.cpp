/*
 * Checks html_text: the HTML special characters <, >, &, " and ' become entities, other text and
 * UTF-8 letters stay as written, other control characters become their Unicode control-picture
 * symbols, and an invalid byte becomes U+FFFD.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/report/html_text.hpp"

namespace {

TEST(HtmlText, EscapesWhatHtmlReadsAndKeepsTheRestAsWritten) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Heat meter 1", "Heat meter 1"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"A & B", "A &amp; B"},
        {"&amp;", "&amp;amp;"},
        {"say \"hi\" 'there'", "say &quot;hi&quot; &#39;there&#39;"},
        {"Zähler Straße €", "Zähler Straße €"},
        {"tab\tline\nend", "tab\tline\nend"},
        {std::string("a\x01z", 3), "a\u2401z"},
        {std::string("a\0z", 3), "a\u2400z"},
        {"bad \xFF byte", "bad \uFFFD byte"},
        {"", ""},
    };
    // Each failure prints the input that caused it.
    for (const auto& c : cases)
        EXPECT_EQ(gw::report::html_text(c.in), c.out) << c.in;
}

} // namespace

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/common/product.hpp"
#include "core/options/version_check.hpp"
#include "core/options/web_addresses.hpp"

namespace {

TEST(ConvVersion, ReadsTheNumberAfterTheFirstBlank) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"VER. 1.700", 1700},
        {"1.612", 1612},          // no blank: the whole text
        {"VER.   2.000  ", 2000}, // trimmed after the blank
        {"1x612", 1612},          // the second character is skipped, whatever it is
        {"VER. 1.6123", 1612},    // nothing beyond the fifth character is read
        {"VER. 0.000", 0},
        {"VER. 1.61", -1}, // shorter than five
        {"", -1},
        {"VER. ", -1},
        {"VER. 1.6a2", -1},
        {"VER. x.612", -1},
        {"VER. -.612", -1},
        {"A B 1.612", -1}, // only the first blank counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::Conv_Version(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(gw::local_version(), 1612);
}

TEST(UpdateDecision, RepliesOfTheVersionService) {
    struct Case {
        const char* reply;
        bool newer;
    };
    const Case cases[] = {
        {"VER. 1.612", false}, // this version
        {"VER. 1.613", true},
        {"ver. 2.000", true}, // letter case does not count
        {"VER. 0.000", false},
        {"VER. 1.611", false},
        {"\r\n  VER. 1.700 \r\n", true},
        {"", false},
        {" \r\n", false},
        // Not of the service's form: no update, whatever number they hold.
        {"VER. 1,700", false},
        {"VERSION 1.700", false},
        {"ERROR 1x700", false},
        {"<html><body>Error 1.700</body></html>", false},
        {"VER. 1.7", false},
        {"VER. 1.7000", false},
        {"VER.1.700", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gw::newer_version_in_reply(c.reply), c.newer) << '"' << c.reply << '"';
}

TEST(WebAddresses, OnTheMakersHost) {
    const std::string host = "https://" + std::string(gw::product::MakerHost);
    EXPECT_EQ(gw::version_service_url(), host + "/home/download/GetversionSW.asp?nomesw=CFG4011");
    EXPECT_EQ(gw::download_page_url(), host + "/Home/download/download.asp#GW4011");
    EXPECT_EQ(gw::product_page_url(), host + "/HOME/default.asp?frompg=CFG4011");

    // The variable points the check elsewhere; unset or empty, the maker's service is asked.
    unsetenv(gw::VersionUrlVariable);
    EXPECT_EQ(gw::version_service_url_in_use(), gw::version_service_url());
    setenv(gw::VersionUrlVariable, "", 1);
    EXPECT_EQ(gw::version_service_url_in_use(), gw::version_service_url());
    setenv(gw::VersionUrlVariable, "http://127.0.0.1:8080/v", 1);
    EXPECT_EQ(gw::version_service_url_in_use(), "http://127.0.0.1:8080/v");
    unsetenv(gw::VersionUrlVariable);
}

} // namespace

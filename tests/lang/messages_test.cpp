#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"

namespace gw {
namespace {

// Every name of messages.hpp, read from the header itself so that a name added later is checked too.
std::map<std::string, int> named_indexes() {
    std::ifstream in(GW_MESSAGES_HEADER);
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::regex constant(R"(inline constexpr int (\w+) = (\d+);)");
    std::map<std::string, int> names;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator();
         ++it)
        names[(*it)[1]] = std::stoi((*it)[2]);
    return names;
}

TEST(Messages, EveryNameIndexesABuiltInTextOfItsOwn) {
    const auto names = named_indexes();
    ASSERT_EQ(names.count("ScanAnalyzerNotFound"), 1u); // the header was found and read
    EXPECT_EQ(names.at("ScanAnalyzerNotFound"), msg::ScanAnalyzerNotFound);
    const auto& english = builtin_english();
    std::map<int, std::string> owner;
    for (const auto& [name, index] : names) {
        ASSERT_GE(index, 0) << name;
        ASSERT_LT(index, LanguageTable::Size) << name;
        // An unused position holds a single blank: a name there is a wrong number.
        EXPECT_NE(english[static_cast<std::size_t>(index)], " ") << name << " = " << index;
        const auto [it, added] = owner.emplace(index, name);
        EXPECT_TRUE(added) << name << " and " << it->second << " both name " << index;
    }
}

} // namespace
} // namespace gw

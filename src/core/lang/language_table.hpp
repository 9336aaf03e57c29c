#pragma once

#include <array>
#include <string>
#include <string_view>

namespace gw {

// The user-interface texts by fixed index. Windows address texts by index only; a language file
// overrides them entry by entry over the built-in English texts.
class LanguageTable {
public:
    static constexpr int Size = 2600;

    LanguageTable() { reset_to_builtin(); }

    // The text at `index`; an index outside the table gives a single blank, as an unused entry does.
    const std::string& operator[](int index) const;

    void set(int index, std::string text);
    void reset_to_builtin();

private:
    std::array<std::string, Size> texts_;
};

// The built-in English texts, index 0 first.
const std::array<std::string_view, LanguageTable::Size>& builtin_english();

} // namespace gw

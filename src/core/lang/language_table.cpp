/*
 * Keeps a fixed-size table of interface texts. Indexes outside 0..Size-1 give a shared blank on
 * read and are ignored on write, and reset_to_builtin copies every built-in English text back.
 */
#include "core/lang/language_table.hpp"

namespace gw {

const std::string& LanguageTable::operator[](int index) const {
    static const std::string blank = " ";
    if (index < 0 || index >= Size) return blank;
    return texts_[static_cast<std::size_t>(index)];
}

void LanguageTable::set(int index, std::string text) {
    if (index < 0 || index >= Size) return;
    texts_[static_cast<std::size_t>(index)] = std::move(text);
}

void LanguageTable::reset_to_builtin() {
    const auto& english = builtin_english();
    for (std::size_t i = 0; i < texts_.size(); ++i)
        texts_[i].assign(english[i]);
}

} // namespace gw

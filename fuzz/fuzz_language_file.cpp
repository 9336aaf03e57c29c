// Any bytes handed over as a language file: decoding and applying must neither crash nor leave the table
// outside its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/encoding.hpp"
#include "core/lang/language_file.hpp"

namespace {

// Checks the entries the file changed and puts them back, so that each input starts from the built-in
// texts. Left out of coverage: the walk over all 2600 entries would otherwise dominate every run.
__attribute__((no_sanitize("coverage"))) void check_and_restore(gw::LanguageTable& table) {
    const auto& english = gw::builtin_english();
    for (int i = 0; i < gw::LanguageTable::Size; ++i) {
        const std::string& text = table[i];
        std::string_view builtin = english[static_cast<std::size_t>(i)];
        if (text == builtin) continue;
        // No entry can carry a line break or come out as malformed UTF-8, whatever the file holds.
        if (text.find_first_of("\r\n") != std::string::npos) std::abort();
        if (gw::encode_utf8(gw::decode_utf8(text)) != text) std::abort();
        table.set(i, std::string(builtin));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static gw::LanguageTable table;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gw::apply_language_text(table, gw::decode_text_file(bytes));
    check_and_restore(table);
    return 0;
}

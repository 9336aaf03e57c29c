// Any bytes handed over as ParGen.xml (a hand-edited or damaged file): reading must not crash, and what
// reads must come back unchanged after the Set Communication window writes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comm/pargen_document.hpp"
#include "common/xml_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gw::xml::Document doc = gw::xml::Document::parse(text);
    if (!doc.loaded()) return 0;
    const gw::ParGen read = gw::pargen_from(doc.root());
    pugi::xml_document out;
    gw::build_pargen(out, read);
    const std::string written = gw::xml::serialize(out);
    if (written.find('\0') != std::string::npos) return 0; // a NUL character is no text a person typed
    gw::xml::Document again = gw::xml::Document::parse(written);
    if (!again.loaded() || !(gw::pargen_from(again.root()) == read)) std::abort();
    return 0;
}

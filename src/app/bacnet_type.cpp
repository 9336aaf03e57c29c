/*
 * Reads the BACnet variant from the root of ParGen.xml, giving 0 for an empty path, a document
 * that does not load, or a value outside the int range.
 */
#include "app/bacnet_type.hpp"

#include <limits>

#include "common/xml_document.hpp"

namespace gw {

int Get_Type_BACnet(const std::filesystem::path& pargen_file) {
    if (pargen_file.empty()) return 0;
    xml::Document doc = xml::Document::load(pargen_file);
    if (!doc.loaded()) return 0;
    std::int64_t v = xml::child_int_or(doc.root(), "BACnet_Type", 0);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

} // namespace gw

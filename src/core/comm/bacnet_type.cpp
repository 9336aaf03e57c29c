#include "core/comm/bacnet_type.hpp"

#include <limits>

#include "core/common/xml_document.hpp"

namespace gw {

int Get_Type_BACnet(pugi::xml_node pargen_root) {
    const std::int64_t v = xml::child_int_or(pargen_root, "BACnet_Type", 0);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

int Get_Type_BACnet(const std::filesystem::path& pargen_file) {
    if (pargen_file.empty()) return 0;
    // Unread (missing or damaged), the document has no root and the type is 0.
    return Get_Type_BACnet(xml::Document::load(pargen_file)->root());
}

} // namespace gw

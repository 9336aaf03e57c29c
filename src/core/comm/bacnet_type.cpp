#include "core/comm/bacnet_type.hpp"

#include "core/comm/pargen_reader.hpp"
#include "core/common/xml_document.hpp"

namespace gw {

int Get_Type_BACnet(pugi::xml_node pargen_root) {
    return ParGenReader(pargen_root).bacnet_type();
}

int Get_Type_BACnet(const std::filesystem::path& pargen_file) {
    if (pargen_file.empty()) return 0;
    // Unread (missing or damaged), the document has no root and the type is 0.
    return Get_Type_BACnet(xml::Document::load(pargen_file)->root());
}

} // namespace gw

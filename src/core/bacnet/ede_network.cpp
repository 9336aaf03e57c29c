#include "core/bacnet/ede_network.hpp"

#include <limits>
#include <string_view>

#include "core/comm/bacnet_type.hpp"
#include "core/comm/pargen.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/xml_document.hpp"
#include "core/mbus/network_source.hpp"

namespace gw {

namespace {

// The records hold 32-bit numbers: a value that does not fit is as unreadable as one that is no number.
std::int64_t int32_or(std::string_view text, std::int64_t fallback) {
    auto v = parse_int(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return *v;
}

Loaded<EdeNetwork> network_from(Loaded<xml::Document> doc) {
    if (!doc.found()) return Loaded<EdeNetwork>::unread(doc);
    EdeNetwork out;
    if (!doc->root()) return Loaded<EdeNetwork>::read(std::move(out));
    auto kept = std::make_shared<const xml::Document>(std::move(doc).value());
    out.nodes = included_network(NetworkSource(kept->root()));
    out.document = std::move(kept);
    return Loaded<EdeNetwork>::read(std::move(out));
}

EdeParameters read_parameters(pugi::xml_node root) {
    EdeParameters p;
    const int type = Get_Type_BACnet(root);
    const bool serial = type == TypeMSTP || type == TypeMSTPEth2;
    p.DevObjInstance = xml::child_text_or(root, serial ? "BACnet_Ser_DEV_IDE" : "BACnet_DEV_IDE", "");
    p.device_number = int32_or(p.DevObjInstance, 1);
    p.name_limit = xml::child_text(root, "BACnet_Desc_Chars_Limit") == "1" ? 32 : 16;
    return p;
}

Loaded<EdeParameters> parameters_from(const Loaded<xml::Document>& doc) {
    if (!doc.found()) return Loaded<EdeParameters>::unread(doc);
    return Loaded<EdeParameters>::read(doc->root() ? read_parameters(doc->root()) : EdeParameters{});
}

} // namespace

Loaded<EdeNetwork> read_ede_network(const std::filesystem::path& mbus_file) {
    return network_from(xml::Document::load(mbus_file));
}

Loaded<EdeParameters> read_ede_parameters(const std::filesystem::path& pargen_file) {
    return parameters_from(xml::Document::load(pargen_file));
}

Loaded<EdeNetwork> parse_ede_network(std::string_view xml_text) {
    return network_from(xml::Document::parse(xml_text));
}

Loaded<EdeParameters> parse_ede_parameters(std::string_view xml_text) {
    return parameters_from(xml::Document::parse(xml_text));
}

} // namespace gw

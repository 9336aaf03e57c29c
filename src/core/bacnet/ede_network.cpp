/*
 * Reads the two documents the EDE export uses. network_from and parameters_from turn a load result
 * into a Loaded value: a document that was not found passes its state on through unread, and a
 * found one yields values. The network keeps a shared copy of its document, because the nodes are
 * read through NetworkSource from that document's root. ede_parameters picks the device instance
 * text by BACnet type and takes the naming values from object_naming.
 */
#include "core/bacnet/ede_network.hpp"

#include <string_view>

#include "core/comm/object_naming.hpp"
#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_reader.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/common/xml_document.hpp"
#include "core/mbus/network_source.hpp"

namespace gw {

namespace {

Loaded<EdeNetwork> network_from(Loaded<xml::Document> doc) {
    // unread carries the load's own state and message forward.
    if (!doc.found()) return Loaded<EdeNetwork>::unread(doc);
    EdeNetwork out;
    // A document without a root gives an empty network with no document kept.
    if (!doc->root()) return Loaded<EdeNetwork>::read(std::move(out));
    // The document is moved into shared ownership before the nodes are read from it, so the texts
    // the nodes view stay alive in out.document.
    auto kept = std::make_shared<const xml::Document>(std::move(doc).value());
    out.nodes = included_network(NetworkSource(kept->root()));
    out.document = std::move(kept);
    return Loaded<EdeNetwork>::read(std::move(out));
}

} // namespace

EdeParameters ede_parameters(const ParGenReader& pargen) {
    namespace el = pargen_schema;
    EdeParameters p;
    const int type = pargen.bacnet_type();
    // Both MS/TP types read the serial device instance element; any other type reads the BACnet/IP
    // one, with the default text when it is absent.
    const bool serial = type == TypeMSTP || type == TypeMSTPEth2;
    p.DevObjInstance = pargen.text_or(serial ? el::BACnet_Ser_DEV_IDE : el::BACnet_DEV_IDE,
                                      pargen_defaults::ede.device_instance_text);
    // The device rows name the device's own command objects: as the images read the document.
    const ObjectNaming naming = object_naming(pargen);
    p.device_number = naming.device_instance;
    p.name_limit = naming.long_names ? 32 : 16;
    return p;
}

namespace {

// A document with a null root still reaches ede_parameters, which then yields the default values.
Loaded<EdeParameters> parameters_from(const Loaded<xml::Document>& doc) {
    if (!doc.found()) return Loaded<EdeParameters>::unread(doc);
    return Loaded<EdeParameters>::read(ede_parameters(ParGenReader(doc->root())));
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

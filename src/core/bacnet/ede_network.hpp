#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/xml_document.hpp"
#include "core/mbus/included_network.hpp"

namespace gw {

// The M-Bus network as the EDE export reads it from M_Bus.xml: the nodes the device has and their enabled
// variables, read as the image builder reads them (mbus/included_network.hpp), so that the file lists
// exactly the objects of the images. It keeps the document its texts are views of.
struct EdeNetwork {
    std::shared_ptr<const xml::Document> document;
    std::vector<IncludedMeter> nodes;
};

// The values of ParGen.xml the export uses.
struct EdeParameters {
    std::string DevObjInstance; // the device instance text, exactly as read
    // The device instance the command objects are named after, as the images read it
    // (comm/object_naming.hpp): a text that is not a number gives 1 for BACnet/IP and 0 for MS/TP.
    std::int32_t device_number = 1;
    std::size_t name_limit = 16; // 32 when BACnet_Desc_Chars_Limit is "1"
};

class ParGenReader;
// The same values from a document already read (a null root: none).
EdeParameters ede_parameters(const ParGenReader& pargen);

// A missing document gives the defaults (an empty network; empty device text, number 1, 16 characters); one
// that is not well-formed fails with the parser's message and the defaults.
Loaded<EdeNetwork> read_ede_network(const std::filesystem::path& mbus_file);
Loaded<EdeParameters> read_ede_parameters(const std::filesystem::path& pargen_file);

// The same from document text, for callers that hold it in memory.
Loaded<EdeNetwork> parse_ede_network(std::string_view xml_text);
Loaded<EdeParameters> parse_ede_parameters(std::string_view xml_text);

} // namespace gw

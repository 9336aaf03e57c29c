#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/image/image_buffer.hpp"
#include "core/image/node_lists.hpp"
#include "core/image/object_table.hpp"
#include "core/image/pargen_values.hpp"

namespace gw::update {

struct MsTpImageResult {
    ObjectCounts counts;
    std::optional<std::string> refusal; // the objects do not fit
};

// The whole legacy MS/TP image (bank1.bin for the MS/TP variants) into `mbus`: header, M-Bus records,
// object records without command objects, name area, and the trailer when ParGen.xml exists.
// `object_limit` is the builder's flag; the document's setting replaces it when the document exists.
MsTpImageResult BuildLegacyMsTpImage(ImageBuffer& mbus, ObjectTable& table, const ImageMeterLists& lists,
                                     const ParGenReader& pargen, int bacnet_type, bool& object_limit);

} // namespace gw::update

#pragma once

#include <array>
#include <cstdint>

#include <pugixml.hpp>

#include "core/image/image_layout.hpp"

namespace gw::update {

// The Broadcast Distribution Table as the images carry it: 10 entries of 12 bytes.
using BdtTable = std::array<std::uint8_t, layout::BdtTableSize>;

// Fills entry i from the i-th row of BACnet_BDT.xml (a null root: no document). Rows past the tenth
// have no entry and are left out, as are elements that are not rows.
void LoadBdt(BdtTable& table, pugi::xml_node root);

} // namespace gw::update

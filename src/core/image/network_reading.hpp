#pragma once

#include <vector>

#include <pugixml.hpp>

#include "core/mbus/included_network.hpp"

namespace gw::update {

// The images take M_Bus.xml through the reading every reader shares (mbus/included_network.hpp) and use
// its records.
using gw::WirelessDevice;

// The included nodes of M_Bus.xml in document order. A null root (no document) gives none.
std::vector<IncludedMeter> read_included_network(pugi::xml_node root);

} // namespace gw::update

/*
 * Wraps a pugixml root in NetworkSource and hands it to the shared included-network reading.
 */
#include "core/image/network_reading.hpp"

#include "core/mbus/network_source.hpp"

namespace gw::update {

std::vector<IncludedMeter> read_included_network(pugi::xml_node root) {
    return included_network(NetworkSource(root));
}

} // namespace gw::update

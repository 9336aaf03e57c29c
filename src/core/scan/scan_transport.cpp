#include "core/scan/scan_transport.hpp"

namespace gw::scan {

std::string endpoint_text(const Endpoint& e) {
    return std::to_string(e.address >> 24) + "." + std::to_string(e.address >> 16 & 0xFF) + "." +
           std::to_string(e.address >> 8 & 0xFF) + "." + std::to_string(e.address & 0xFF) + ":" +
           std::to_string(e.port);
}

} // namespace gw::scan

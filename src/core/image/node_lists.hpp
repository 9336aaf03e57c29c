#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/image/network_reading.hpp"

namespace gw::update {

// One node as an image pass lays it out: wired or wireless.
struct ListedMeter {
    std::uint32_t ID = 0; // primary or secondary address; the wireless address
    std::uint8_t SND_NKE = 0;
    std::uint8_t Reset_App = 0;
    std::uint8_t Node_State = 0;
    std::uint8_t Ident_Num = 0;
    std::uint8_t BCDtoINT_IN = 0;
    std::uint8_t Swap_IN = 0;
    std::uint8_t ID_Type = 0;
    std::uint8_t Var_Type = 0;
    std::uint8_t Cut_After = 0;
    const IncludedMeter* source = nullptr; // variables, description, wireless device

    std::span<const IncludedValue> values() const { return source->values; }
};

// Where a node's values lie in the converter's value memory.
struct MeterValueAddresses {
    std::uint32_t node_state_address = 0;
    std::uint32_t identification_number_address = 0;
    std::uint32_t first_value_address = 0;
};

// The nodes of one pass with their value memory: wired nodes first, then wireless ones; `value_addresses` and
// `value_offsets` (one per variable) follow the same order.
struct ImageMeterLists {
    std::vector<ListedMeter> wired;
    std::vector<ListedMeter> wireless;
    std::vector<MeterValueAddresses> value_addresses;
    std::vector<std::uint32_t> value_offsets;

    std::size_t node_count() const { return wired.size() + wireless.size(); }
    const ListedMeter& node(std::size_t i) const {
        return i < wired.size() ? wired[i] : wireless[i - wired.size()];
    }
    // Index into value_offsets of the first variable of node i.
    std::vector<std::size_t> first_value;
};

// K310 and ESP32 passes: MBus_Type decides between the wired and the wireless list.
ImageMeterLists image_meter_lists(const std::vector<IncludedMeter>& nodes);
// Legacy images: every node is wired.
ImageMeterLists legacy_meter_lists(const std::vector<IncludedMeter>& nodes);

} // namespace gw::update

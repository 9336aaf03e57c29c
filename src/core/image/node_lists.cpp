/*
 * Sorts included M-Bus nodes into the wired and wireless lists of an image pass. Each node's
 * settings are copied into a ListedMeter that points back at its source node. The value memory is
 * then laid out across both lists in node() order. Since `source` points into the caller's vector,
 * that vector must outlive the returned lists.
 */
#include "core/image/node_lists.hpp"

#include "core/image/variable_rules.hpp"

namespace gw::update {

namespace {

ListedMeter as_wired(const IncludedMeter& s) {
    ListedMeter n;
    n.ID_Type = s.ID_Type;
    // A non-zero ID_Type makes ID the secondary address; zero makes it the primary address.
    n.ID = s.ID_Type != 0 ? s.ID_Secondary : s.ID_Primary;
    n.SND_NKE = s.SND_NKE;
    n.Reset_App = s.Reset_App;
    n.Cut_After = s.Cut_After;
    n.Node_State = s.Node_State;
    n.Ident_Num = s.Ident_Num;
    n.BCDtoINT_IN = s.BCDtoINT_IN;
    n.Swap_IN = s.Swap_IN;
    n.Var_Type = s.Var_Type;
    n.source = &s;
    return n;
}

ListedMeter as_wireless(const IncludedMeter& s) {
    ListedMeter n = as_wired(s);
    // Wireless nodes take the device's Add as ID and clear ID_Type, SND_NKE, Reset_App and
    // Cut_After; every other setting stays as as_wired set it.
    n.ID = s.device.Add;
    n.ID_Type = 0;
    n.SND_NKE = 0;
    n.Reset_App = 0;
    n.Cut_After = 0;
    return n;
}

// Value memory: node state, identification number, then the variables, node after node.
void assign_value_memory(ImageMeterLists& lists) {
    std::uint64_t x = 0;
    const std::size_t count = lists.node_count();
    lists.value_addresses.resize(count);
    lists.first_value.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ListedMeter& n = lists.node(i);
        MeterValueAddresses& a = lists.value_addresses[i];
        // A disabled node state or identification number still gets an address but takes no bytes,
        // so it shares the next item's address. For example, with both enabled and two 4-byte
        // variables, the addresses are 0, 4, 8 and 12, and the next node starts at 16.
        a.node_state_address = static_cast<std::uint32_t>(x);
        if (n.Node_State != 0) x += 4;
        a.identification_number_address = static_cast<std::uint32_t>(x);
        if (n.Ident_Num != 0) x += 4;
        a.first_value_address = static_cast<std::uint32_t>(x);
        // Taken before the pushes. A node without variables therefore points at the next node's
        // first offset.
        lists.first_value[i] = lists.value_offsets.size();
        for (const IncludedValue& v : n.values()) {
            lists.value_offsets.push_back(static_cast<std::uint32_t>(x));
            x += value_size(n.Var_Type, v);
        }
    }
}

} // namespace

ImageMeterLists image_meter_lists(const std::vector<IncludedMeter>& nodes) {
    ImageMeterLists lists;
    for (const IncludedMeter& s : nodes)
        if (s.wireless)
            lists.wireless.push_back(as_wireless(s));
        else
            lists.wired.push_back(as_wired(s));
    // Must run after both lists are complete, because node(i) indexes wireless nodes after all
    // wired ones.
    assign_value_memory(lists);
    return lists;
}

ImageMeterLists legacy_meter_lists(const std::vector<IncludedMeter>& nodes) {
    ImageMeterLists lists;
    lists.wired.reserve(nodes.size());
    // Wireless nodes also pass through as_wired here, keeping their primary or secondary address.
    for (const IncludedMeter& s : nodes)
        lists.wired.push_back(as_wired(s));
    assign_value_memory(lists);
    return lists;
}

} // namespace gw::update

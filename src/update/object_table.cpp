/*
 * Builds the BACnet object table and its name area from the node lists. collect_objects lists the
 * objects group by group, then any command objects. count_objects and object_table_refusal check
 * that list against the table capacity and the name area size. fill_object_table then writes one
 * fixed record per object and the names the records point to. name_area_bytes and
 * fill_object_table measure each name the same way.
 */
#include "update/object_table.hpp"

#include <algorithm>

#include "common/encoding.hpp"
#include "mbus/network_lists.hpp"
#include "update/byte_writer.hpp"

namespace gw::update {

namespace {

constexpr std::uint16_t NoUnits = list_code::NoUnits;

// A name as the name area holds it: one byte per character. Most names are ASCII and need no copy.
class StoredName {
public:
    // Holds a view of the caller's text while every byte is below 0x80; at the first byte of 0x80
    // or more the whole text is converted, and the view moves to the owned copy.
    explicit StoredName(std::string_view utf8) : bytes_(utf8) {
        for (const char c : utf8)
            if (static_cast<unsigned char>(c) >= 0x80) {
                converted_ = one_byte_per_char(utf8);
                bytes_ = converted_;
                break;
            }
    }
    // Copying is removed because a copy's view would still point at the original's converted text.
    StoredName(const StoredName&) = delete;
    StoredName& operator=(const StoredName&) = delete;

    std::string_view bytes() const { return bytes_; }

private:
    std::string converted_;
    std::string_view bytes_;
};

void add_node_objects(std::vector<ObjectEntry>& out, const NodeLists& lists, ObjectRule rule,
                      ObjectGroup group) {
    for (std::size_t i = 0; i < lists.node_count(); ++i) {
        const TMBus_Nodo& n = lists.node(i);
        const TMBus_Add_Nodo& a = lists.adds[i];
        std::string_view desc = n.source->Desc;
        // Each node's state and identification number objects come before its variables, prefixed
        // "NS_" and "IN_" and named with the node's description.
        if (node_object_group(n.Node_State) == group)
            out.push_back({group, a.Add_NS, NoUnits, 4, 0, "NS_", desc});
        if (node_object_group(n.Ident_Num) == group)
            out.push_back({group, a.Add_IN, NoUnits, 4, 0, "IN_", desc});
        // Node i's variables own consecutive entries of value_offsets starting at first_value[i].
        // The pointer advances for every variable, skipped ones included, so each later variable
        // keeps its own offset.
        const std::uint32_t* offset = lists.value_offsets.data() + lists.first_value[i];
        for (const TMBus_Variabile& v : n.Vars()) {
            const std::uint32_t at = *offset++;
            if (object_group(n.Var_Type, v, rule) != group) continue;
            // DateTime objects take 8 bytes, String objects take the variable's Length, and all
            // others take 4.
            const std::uint8_t size = group == ObjectGroup::DateTime ? 8
                                      : group == ObjectGroup::String ? v.Length
                                                                     : 4;
            out.push_back({group, at, v.BACnet_EngUnit, size, 0, {}, v.Desc});
        }
    }
}

} // namespace

std::vector<ObjectEntry> collect_objects(const NodeLists& lists, ObjectRule rule,
                                         const std::array<std::string, 4>* command_names) {
    std::vector<ObjectEntry> out;
    // The reserve allows one object per value, two per node and four commands.
    out.reserve(lists.value_offsets.size() + 2 * lists.node_count() + 4);
    // Groups are gathered in this fixed order, so the table holds all Analog Input objects first,
    // then DateTime, Positive Integer and String, then commands.
    add_node_objects(out, lists, rule, ObjectGroup::AnalogInput);
    add_node_objects(out, lists, rule, ObjectGroup::DateTime);
    add_node_objects(out, lists, rule, ObjectGroup::PositiveInteger);
    add_node_objects(out, lists, rule, ObjectGroup::String);
    // Command objects have no group and no prefix, a value offset of 0 and the command flag 1; a
    // null pointer leaves them out.
    if (command_names)
        for (const std::string& name : *command_names)
            out.push_back({ObjectGroup::None, 0, NoUnits, 4, 1, {}, name});
    return out;
}

ObjectCounts count_objects(const std::vector<ObjectEntry>& entries) {
    ObjectCounts c;
    for (const ObjectEntry& e : entries) {
        // A command object is counted as a command; its group None adds to no other count.
        if (e.command) ++c.command;
        switch (e.group) {
        case ObjectGroup::AnalogInput:
            ++c.analog_input;
            break;
        case ObjectGroup::DateTime:
            ++c.datetime;
            break;
        case ObjectGroup::PositiveInteger:
            ++c.positive_integer;
            break;
        case ObjectGroup::String:
            ++c.string;
            break;
        case ObjectGroup::None:
            break;
        }
    }
    return c;
}

// For instance 12, the long form gives names such as "Device12_Address" and the short form
// "Dev12_Addr".
std::array<std::string, 4> command_object_names(bool long_names, std::int32_t device_instance) {
    const std::string n = std::to_string(device_instance);
    if (long_names)
        return {"Device" + n + "_AppReset_SUBCODE", "Device" + n + "_Address",
                "Device" + n + "_Execute_Command", "Device" + n + "_Reset_Converter"};
    return {"Dev" + n + "_ApReS", "Dev" + n + "_Addr", "Dev" + n + "_ExCom", "Dev" + n + "_ResCo"};
}

std::array<std::string, 4> legacy_command_names() {
    return {"AppReset_SUBCODE", "Address", "Execute_Command", "Reset_Converter"};
}

// The count starts at 1 for the empty name at the start of the area. Each other name is cut to
// name_length and needs one more byte for its terminator. For example, "NS_" with "Pump" and
// name_length 32 takes 8 bytes, while a name of length 0 takes none.
std::uint64_t name_area_bytes(const std::vector<ObjectEntry>& entries, std::size_t name_length) {
    std::uint64_t bytes = 1;
    for (const ObjectEntry& e : entries) {
        const StoredName name(e.name);
        const std::size_t len = std::min(e.prefix.size() + name.bytes().size(), name_length);
        if (len) bytes += len + 1;
    }
    return bytes;
}

void fill_object_table(ObjectTable& table, const std::vector<ObjectEntry>& entries,
                       std::uint32_t name_area_address, std::size_t name_length) {
    ByteWriter names(table.names);
    names.u8(0); // the empty name
    ByteWriter records(table.records);
    for (const ObjectEntry& e : entries) {
        const StoredName name(e.name);
        const std::size_t len = std::min(e.prefix.size() + name.bytes().size(), name_length);
        // An entry whose name is empty points at the start of the area, where the empty name lies.
        std::uint32_t name_address = name_area_address;
        if (len) {
            name_address += static_cast<std::uint32_t>(names.position());
            // The prefix is kept first when cutting: with name_length 5, "NS_" and "Pump" store
            // "NS_Pu".
            const std::size_t from_prefix = std::min(len, e.prefix.size());
            names.bytes(e.prefix.substr(0, from_prefix));
            names.bytes(name.bytes().substr(0, len - from_prefix));
            names.u8(0);
        }
        // Each record is 16 bytes: value offset, unit, size, command flag, name address and four
        // zero bytes.
        records.u32(e.value_offset);
        records.u16(e.unit);
        records.u8(e.size);
        records.u8(e.command);
        records.u32(name_address);
        records.u32(0);
    }
}

} // namespace gw::update

namespace gw::update {

std::optional<std::string> object_table_refusal(const std::vector<ObjectEntry>& entries, std::size_t capacity,
                                                std::size_t name_length) {
    // The capacity is checked first, and its message gives the count for each group.
    if (entries.size() > capacity) {
        const ObjectCounts c = count_objects(entries);
        return "Error!!! Too many BACnet objects: " + std::to_string(entries.size()) + " (" +
               std::to_string(c.analog_input) + " Analog Input, " + std::to_string(c.datetime) +
               " DateTime, " + std::to_string(c.positive_integer) + " Positive Integer, " +
               std::to_string(c.string) + " String, " + std::to_string(c.command) +
               " command objects); the object table holds " + std::to_string(capacity) + ".";
    }
    // The name area is measured the same way fill_object_table writes it, so a list that passes
    // here fits the area.
    const std::uint64_t bytes = name_area_bytes(entries, name_length);
    if (bytes > layout::NameAreaSize)
        return "Error!!! The BACnet object names need " + std::to_string(bytes) +
               " bytes; the name area holds " + std::to_string(layout::NameAreaSize) +
               ". Shorten some descriptions.";
    return std::nullopt;
}

} // namespace gw::update

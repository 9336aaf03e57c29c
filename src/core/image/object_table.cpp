/*
 * Builds the BACnet object table of an image pass. collect_objects turns node states,
 * identification numbers and variables into entries, ordered by group, and appends the command
 * objects. object_table_refusal compares the entry count and the name bytes with the table.
 * fill_object_table then writes the 16-byte records and a packed name area. Each name is its
 * prefix plus its description, cut to name_length characters and followed by a zero byte; byte 0
 * of the area is the shared empty name. name_area_bytes and fill_object_table apply the same cut,
 * so the checked size matches what is written.
 */
#include "core/image/object_table.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/common/encoding.hpp"
#include "core/image/image_text.hpp"
#include "core/mbus/network_lists.hpp"

namespace gw::update {

namespace {

constexpr std::uint16_t NoUnits = list_code::NoUnits;

ObjectEntry entry(ObjectGroup group, std::uint32_t value_offset, std::uint16_t unit, std::uint8_t size,
                  std::uint8_t command, std::string_view prefix, std::string_view name) {
    ObjectEntry e{group, value_offset, unit, size, command, prefix, name};
    e.ascii = is_ascii(name);
    // Counts characters, not bytes, when the name is not ASCII. Example: "NS_" plus a
    // four-character name containing one two-byte character gives 3 + 4 = 7.
    e.characters = static_cast<std::uint32_t>(prefix.size() + (e.ascii ? name.size() : utf8_length(name)));
    return e;
}

} // namespace

std::vector<ObjectEntry> collect_objects(const ImageMeterLists& lists, ObjectRule rule,
                                         const std::array<std::string, 4>* command_names) {
    // The group of every node value and variable, found once; then the table takes the groups one after
    // the other, each in the order of the nodes.
    std::vector<ObjectGroup> groups;
    // Two slots per node plus one per variable; value_offsets already holds one entry per
    // variable.
    groups.reserve(lists.value_offsets.size() + 2 * lists.node_count());
    std::size_t objects = 0;
    for (std::size_t i = 0; i < lists.node_count(); ++i) {
        const ListedMeter& n = lists.node(i);
        // Both node slots are pushed whatever their group, even None. This lets the second walk
        // advance its cursor by exactly two per node.
        groups.push_back(node_object_group(n.Node_State));
        groups.push_back(node_object_group(n.Ident_Num));
        for (const IncludedValue& v : n.values())
            groups.push_back(object_group(n.Var_Type, v, rule));
    }
    for (const ObjectGroup g : groups)
        if (g != ObjectGroup::None) ++objects;

    std::vector<ObjectEntry> out;
    out.reserve(objects + (command_names ? command_names->size() : 0));
    // Each group walks the same groups vector from the start. The cursor g advances exactly as the
    // first loop pushed, so both loops must visit node state, identification number and variables
    // in the same order.
    for (const ObjectGroup group : {ObjectGroup::AnalogInput, ObjectGroup::DateTime,
                                    ObjectGroup::PositiveInteger, ObjectGroup::String}) {
        const ObjectGroup* g = groups.data();
        for (std::size_t i = 0; i < lists.node_count(); ++i) {
            const ListedMeter& n = lists.node(i);
            const MeterValueAddresses& a = lists.value_addresses[i];
            const std::string_view desc = n.source->Desc;
            if (*g++ == group) out.push_back(entry(group, a.node_state_address, NoUnits, 4, 0, "NS_", desc));
            if (*g++ == group)
                out.push_back(entry(group, a.identification_number_address, NoUnits, 4, 0, "IN_", desc));
            // Advances for every variable, skipped ones included, so `at` stays the offset of the
            // current variable.
            const std::uint32_t* offset = lists.value_offsets.data() + lists.first_value[i];
            for (const IncludedValue& v : n.values()) {
                const std::uint32_t at = *offset++;
                if (*g++ != group) continue;
                // DateTime objects take 8 bytes, String objects take the variable's Length, and
                // all others take 4.
                const std::uint8_t size = group == ObjectGroup::DateTime ? 8
                                          : group == ObjectGroup::String ? v.Length
                                                                         : 4;
                out.push_back(entry(group, at, v.BACnet_EngUnit, size, 0, {}, v.Desc));
            }
        }
    }
    // Command objects come after every group, in the order of command_names, with group None,
    // value offset 0 and command 1.
    if (command_names)
        for (const std::string& name : *command_names)
            out.push_back(entry(ObjectGroup::None, 0, NoUnits, 4, 1, {}, name));
    return out;
}

ObjectCounts count_objects(const std::vector<ObjectEntry>& entries) {
    ObjectCounts c;
    for (const ObjectEntry& e : entries) {
        // Counted apart from the group. Command objects have group None, so they add only to this
        // count.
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

std::array<std::string, 4> legacy_command_names() {
    return {"AppReset_SUBCODE", "Address", "Execute_Command", "Reset_Converter"};
}

std::uint64_t name_area_bytes(const std::vector<ObjectEntry>& entries, std::size_t name_length) {
    // Starts at 1 for the empty name at byte 0. Each name with len > 0 adds len + 1; for
    // characters 7 and 0 with name_length 32, the result is 1 + 8 = 9.
    std::uint64_t bytes = 1;
    for (const ObjectEntry& e : entries) {
        const std::size_t len = std::min<std::size_t>(e.characters, name_length);
        if (len) bytes += len + 1;
    }
    return bytes;
}

void fill_object_table(ObjectTable& table, const std::vector<ObjectEntry>& entries,
                       std::uint32_t name_area_address, std::size_t name_length) {
    std::size_t name_at = 1; // byte 0 is the empty name
    table.names[0] = 0;
    // The caller has checked that everything fits; whatever would not is left out rather than overrun.
    const std::size_t records = std::min(entries.size(), layout::MaxObjectRecords);
    for (std::size_t i = 0; i < records; ++i) {
        const ObjectEntry& e = entries[i];
        std::size_t len = std::min<std::size_t>(e.characters, name_length);
        // A name that would pass the end of the area gets len 0, so its record points at the empty
        // name.
        if (name_at + len + 1 > table.names.size()) len = 0;
        // With len 0 this stays the area's own address, which is byte 0, the empty name.
        std::uint32_t name_address = name_area_address;
        if (len) {
            name_address += static_cast<std::uint32_t>(name_at);
            // The prefix is copied first. If len is shorter than the prefix, only part of it is
            // written: len 2 with "NS_" gives "NS".
            const std::size_t from_prefix = std::min(len, e.prefix.size());
            std::string converted;
            // Non-ASCII names are converted to one byte per character, so len - from_prefix counts
            // bytes of `name`. The view refers to `converted`, which lives until the end of this
            // block.
            const std::string_view name = e.ascii ? e.name : (converted = one_byte_per_char(e.name));
            std::copy_n(e.prefix.data(), from_prefix, &table.names[name_at]);
            std::copy_n(name.data(), len - from_prefix, &table.names[name_at + from_prefix]);
            name_at += len;
            table.names[name_at++] = 0;
        }
        // Record i covers bytes i × 16 through i × 16 + 15 of `records`.
        const auto record = std::span(table.records).subspan(i * object_record::Size, object_record::Size);
        std::fill(record.begin(), record.end(), std::uint8_t{0}); // bytes 12-15 stay zero
        put_field(record, object_record::ValueOffset, e.value_offset);
        put_field(record, object_record::Unit, e.unit);
        put_field(record, object_record::ValueSize, e.size);
        put_field(record, object_record::Command, e.command);
        put_field(record, object_record::NameAddress, name_address);
    }
}

} // namespace gw::update

namespace gw::update {

std::optional<std::string> object_table_refusal(const std::vector<ObjectEntry>& entries, std::size_t capacity,
                                                std::size_t name_length) {
    // The command objects count toward capacity too; the message breaks the total down by group.
    if (entries.size() > capacity) {
        const ObjectCounts c = count_objects(entries);
        return "Error!!! Too many BACnet objects: " + std::to_string(entries.size()) + " (" +
               std::to_string(c.analog_input) + " Analog Input, " + std::to_string(c.datetime) +
               " DateTime, " + std::to_string(c.positive_integer) + " Positive Integer, " +
               std::to_string(c.string) + " String, " + std::to_string(c.command) +
               " command objects); the object table holds " + std::to_string(capacity) + ".";
    }
    // The same byte count fill_object_table would need, compared with the whole name area.
    const std::uint64_t bytes = name_area_bytes(entries, name_length);
    if (bytes > layout::NameAreaSize)
        return "Error!!! The BACnet object names need " + std::to_string(bytes) +
               " bytes; the name area holds " + std::to_string(layout::NameAreaSize) +
               ". Shorten some descriptions.";
    return std::nullopt;
}

} // namespace gw::update

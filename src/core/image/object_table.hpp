#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/comm/object_naming.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/node_lists.hpp"
#include "core/image/object_record_layout.hpp"
#include "core/image/variable_rules.hpp"
#include "core/mbus/network_lists.hpp"

namespace gw::update {

struct ObjectCounts {
    std::uint32_t analog_input = 0;
    std::uint32_t datetime = 0;
    std::uint32_t positive_integer = 0;
    std::uint32_t string = 0;
    std::uint32_t command = 0;

    std::uint64_t total() const {
        return std::uint64_t(analog_input) + datetime + positive_integer + string + command;
    }
    bool operator==(const ObjectCounts&) const = default;
};

// One BACnet object as the table records it.
struct ObjectEntry {
    ObjectGroup group = ObjectGroup::None; // None for the command objects
    std::uint32_t value_offset = 0;
    std::uint16_t unit = list_code::NoUnits;
    std::uint8_t size = 4;
    std::uint8_t command = 0;
    std::string_view prefix;      // "NS_", "IN_" or nothing
    std::string_view name;        // as read (UTF-8); the name area holds one byte per character
    std::uint32_t characters = 0; // of prefix and name together
    bool ascii = true;            // the name's bytes are its characters
};

// The objects of a pass in table order: Analog Input, DateTime, Positive Integer, String, each group
// walking the nodes (node state, identification number, then variables), then the command objects.
std::vector<ObjectEntry> collect_objects(const ImageMeterLists& lists, ObjectRule rule,
                                         const std::array<std::string, 4>* command_names);
ObjectCounts count_objects(const std::vector<ObjectEntry>& entries);

// The names of the four command objects of the K310 and ESP32 tables: command_object_names
// (comm/object_naming.hpp), which the EDE export shares.

// Names of the command objects of the legacy table.
std::array<std::string, 4> legacy_command_names();

// The object records and the name area that follows them.
struct ObjectTable {
    std::array<std::uint8_t, layout::MaxObjectRecords * object_record::Size> records{};
    std::array<std::uint8_t, layout::NameAreaSize> names{};

    void clear() {
        records.fill(0);
        names.fill(0);
    }
};

// Bytes the name area needs for these entries (byte 0, each non-empty name and its terminator).
std::uint64_t name_area_bytes(const std::vector<ObjectEntry>& entries, std::size_t name_length);

// Fills records 0.. and the name area; the area lies at `name_area_address`. The caller has checked
// that the records and the names fit.
void fill_object_table(ObjectTable& table, const std::vector<ObjectEntry>& entries,
                       std::uint32_t name_area_address, std::size_t name_length);

} // namespace gw::update

namespace gw::update {

// Why a table cannot hold these objects: more records than `capacity`, or names beyond the name area.
// Nothing when they fit.
std::optional<std::string> object_table_refusal(const std::vector<ObjectEntry>& entries, std::size_t capacity,
                                                std::size_t name_length);

} // namespace gw::update

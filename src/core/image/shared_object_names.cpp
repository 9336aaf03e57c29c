/*
 * Finds the BACnet object names that several objects of one device end up sharing once the image
 * cuts them to length. device_object_names rebuilds the object list and cuts each name to the
 * configured length. ReadParameters runs on a throw-away record, used only for its naming choice
 * and device instance. shared_object_names counts equal names and keeps those that occur more than
 * once, in order of first occurrence. shared_names_warning turns that result into a translated
 * paragraph, and the path and XML overloads only load or read their input and pass it on.
 */
#include "core/image/shared_object_names.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/comm/pargen_reader.hpp"
#include "core/common/encoding.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/network_reading.hpp"
#include "core/image/node_lists.hpp"
#include "core/image/object_table.hpp"
#include "core/image/parameter_record.hpp"
#include "core/image/pargen_values.hpp"
#include "core/image/read_parameters.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"

namespace gw {

namespace {

// This many shared names appear in the warning by name, and any further ones are only counted.
constexpr std::size_t NamesShown = 5;

} // namespace

DeviceObjectNames device_object_names(pugi::xml_node network_root, pugi::xml_node pargen_root) {
    // The included nodes are read from the network root first, and the work goes to the overload
    // that takes them.
    return device_object_names(update::read_included_network(network_root), pargen_root);
}

DeviceObjectNames device_object_names(const std::vector<IncludedMeter>& network, pugi::xml_node pargen_root) {
    // The K310 and ESP32 tables, built the way the image builder builds them.
    const ParGenReader pargen(pargen_root);
    // Only the returned reading is used, and the bytes written into this record are discarded.
    update::ParameterRecord scratch;
    // The ESP32 copy is switched off because the address fields play no part in the names.
    const update::ParameterReading reading = update::ReadParameters(scratch, pargen, false);
    // Long names need both a document and the limit flag, so without ParGen.xml the short length
    // applies.
    const bool long_names = reading.document && reading.object_limit;
    const update::ImageMeterLists lists = update::image_meter_lists(network);
    const auto commands = command_object_names(long_names, reading.device_instance);
    const std::vector<update::ObjectEntry> entries =
        update::collect_objects(lists, update::ObjectRule::Image, &commands);

    DeviceObjectNames out;
    out.name_length = long_names ? update::layout::LongNameLength : update::layout::ShortNameLength;
    out.names.reserve(entries.size());
    for (const update::ObjectEntry& e : entries) {
        // The prefix and name are joined before cutting, so a long prefix leaves fewer characters
        // for the name itself.
        std::string name = update::image_text(std::string(e.prefix) + std::string(e.name), out.name_length);
        // The device reads a name up to its first zero byte (a character whose low 8 bits are zero).
        if (const std::size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
        out.names.push_back(std::move(name));
    }
    return out;
}

SharedObjectNames shared_object_names(const DeviceObjectNames& device) {
    struct Seen {
        std::size_t first = 0; // position of its first object
        std::size_t objects = 0;
    };
    // The keys are views into device.names, which outlives the map because the map lives only
    // within this call.
    std::unordered_map<std::string_view, Seen> seen;
    seen.reserve(device.names.size());
    for (std::size_t i = 0; i < device.names.size(); ++i) {
        // try_emplace inserts only on a name's first occurrence, so first keeps that index and
        // later occurrences only raise the count. For the names A, B, A this gives A {0, 2} and B
        // {1, 1}.
        Seen& s = seen.try_emplace(device.names[i], Seen{i, 0}).first->second;
        ++s.objects;
    }
    std::vector<std::pair<std::size_t, SharedObjectName>> shared;
    for (const auto& [name, s] : seen)
        if (s.objects > 1) shared.push_back({s.first, {std::string(name), s.objects}});
    // Iteration order of the map is unspecified, so sorting by first position restores table
    // order. Every first position is distinct, so no two entries tie.
    std::sort(shared.begin(), shared.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    SharedObjectNames out;
    out.name_length = device.name_length;
    out.shared.reserve(shared.size());
    for (auto& [first, name] : shared)
        out.shared.push_back(std::move(name));
    return out;
}

SharedObjectNames shared_object_names(pugi::xml_node network_root, pugi::xml_node pargen_root) {
    return shared_object_names(device_object_names(network_root, pargen_root));
}

SharedObjectNames shared_object_names(const std::filesystem::path& network_file,
                                      const std::filesystem::path& pargen_file) {
    const Loaded<xml::Document> network = xml::Document::load(network_file);
    const Loaded<xml::Document> pargen = xml::Document::load(pargen_file);
    // If either document fails to load, the result is an empty list with the default name length
    // of 16.
    if (network.failed() || pargen.failed()) return {};
    return shared_object_names(network->root(), pargen->root());
}

std::string shared_names_warning(const SharedObjectNames& found, const LanguageTable& texts) {
    // With no shared names the warning is empty, without even its lead text.
    if (found.empty()) return {};
    std::string out = texts[msg::SharedNamesLead];
    const std::size_t shown = std::min(found.shared.size(), NamesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const SharedObjectName& s = found.shared[i];
        // The and-text joins the last name only when every shared name is listed. Otherwise all
        // listed names are separated by commas and the and-text introduces the remaining count.
        // Three names read "A, B and C", and seven read five names with commas followed by "and 2
        // more".
        if (i > 0) out += i + 1 == shown && shown == found.shared.size() ? texts[msg::SharedNamesAnd] : ", ";
        // Names are held one byte per character, so they are converted back to UTF-8 for display.
        out += "\"" + utf8_from_latin1(s.name) + "\" (" + std::to_string(s.objects) + " " +
               texts[msg::SharedNamesObjects] + ")";
    }
    if (shown < found.shared.size())
        out += texts[msg::SharedNamesAnd] + std::to_string(found.shared.size() - shown) +
               texts[msg::SharedNamesMore];
    // The message ends with the length every name was cut to, 16 or 32.
    out += texts[msg::SharedNamesCutTo] + std::to_string(found.name_length) + texts[msg::SharedNamesCutToEnd];
    return out;
}

} // namespace gw

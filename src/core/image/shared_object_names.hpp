#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace gw {

class LanguageTable;
struct IncludedMeter;

// BACnet wants every object name once in a device, but the device cuts names to 16 or 32 characters,
// so values whose descriptions differ only further on (the tariffs of one quantity, as a scan describes
// them) end up with one name. Such a network still builds: this finds the names so the user can be told.

// The object names of the device, in the order of its object table, each as the image holds it: one
// byte per character, cut to the configuration's name length, up to the first zero byte.
struct DeviceObjectNames {
    std::vector<std::string> names;
    std::size_t name_length = 16;
};
// From M_Bus.xml and ParGen.xml; a null root stands for a missing document.
DeviceObjectNames device_object_names(pugi::xml_node network_root, pugi::xml_node pargen_root);
// The same from M_Bus.xml's included nodes already read.
DeviceObjectNames device_object_names(const std::vector<IncludedMeter>& network, pugi::xml_node pargen_root);

// A name that several objects carry.
struct SharedObjectName {
    std::string name;        // as the image holds it
    std::size_t objects = 0; // how many objects carry it

    bool operator==(const SharedObjectName&) const = default;
};

struct SharedObjectNames {
    std::vector<SharedObjectName> shared; // in the order each name first occurs
    std::size_t name_length = 16;

    bool empty() const { return shared.empty(); }
};

// The names that more than one object of the device carries.
SharedObjectNames shared_object_names(const DeviceObjectNames& device);
SharedObjectNames shared_object_names(pugi::xml_node network_root, pugi::xml_node pargen_root);
// The same from the documents on disk. A document that cannot be read gives none: whoever reads it for
// the work at hand reports it.
SharedObjectNames shared_object_names(const std::filesystem::path& network_file,
                                      const std::filesystem::path& pargen_file);

// The warning that names the first few shared names (UTF-8, one paragraph); empty when there are none.
std::string shared_names_warning(const SharedObjectNames& found, const LanguageTable& texts);

} // namespace gw

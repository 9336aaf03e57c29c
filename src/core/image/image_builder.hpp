#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/image/bank_writer.hpp"
#include "core/image/object_table.hpp"
#include "core/mbus/included_network.hpp"

namespace gw::update {

// What a build reports to its caller, which shows it.
struct BuildReport {
    std::vector<std::string> warnings;  // shown; the build went on
    std::optional<std::string> refusal; // shown; nothing was built and no bank file may be written

    int bacnet_type = 0;
    bool pargen_found = false;
    bool object_limit = false;       // names of up to 32 characters, 1024 records
    std::size_t object_capacity = 0; // records of the K310 and ESP32 object table
    ObjectCounts objects;            // K310 and ESP32 object table
    ObjectCounts legacy_objects;     // bank2.bin, or the legacy MS/TP image
    std::size_t name_area_bytes = 0; // of the K310 table
    std::size_t wired_nodes = 0;
    std::size_t wireless_nodes = 0;
    std::size_t mbus_section_bytes = 0;  // the wired section as built; more than the image holds is refused
    std::size_t wireless_area_bytes = 0; // the same for the wireless area
    std::size_t bank1_bytes = 0;
};

// The first line of the refusal of a section that does not fit its place in the image.
inline constexpr const char* TooManyMBusVariables = "Error!!! Too many varaibles selected for M-Bus";
inline constexpr const char* TooManyWirelessVariables = "Error!!! Too many varaibles selected for wM-Bus";

struct BuildInput;
struct ImageBuffer;

// Turns a configuration's documents into the five bank files. It owns its buffers and tables and reuses
// them on every build: the K310 pass, the ESP32 pass and the legacy pass share them in that order.
class ImageBuilder {
public:
    ImageBuilder();
    ~ImageBuilder();
    ImageBuilder(const ImageBuilder&) = delete;
    ImageBuilder& operator=(const ImageBuilder&) = delete;

    // Reads ParGen.xml, M_Bus.xml and BACnet_BDT.xml of `project_dir` and builds all images. A folder that
    // does not exist is refused.
    BuildReport Compile(const std::filesystem::path& project_dir);
    // The same from ParGen.xml and M_Bus.xml already parsed (null roots stand for missing documents);
    // BACnet_BDT.xml is read from `project_dir` when the build needs it.
    BuildReport Compile(const std::filesystem::path& project_dir, pugi::xml_node pargen_root,
                        pugi::xml_node network_root);
    // The same with M_Bus.xml's included nodes already read (mbus/included_network.hpp).
    BuildReport Compile(const std::filesystem::path& project_dir, pugi::xml_node pargen_root,
                        const std::vector<IncludedMeter>& network);

    // Writes the files of the last build into `project_dir`/bin: bank1.bin, bank2.bin (BACnet/IP only),
    // bank3.bin, bank1_ESP32.bin, bank2_ESP32.bin. Returns the operating system's error, or an error when
    // the last build was refused.
    Status WriteBanks(const std::filesystem::path& project_dir) const;

    // The files of the last successful build, in writing order; empty after a refusal.
    std::vector<BankFile> banks() const;

    struct State; // buffers and tables, shared by the passes

private:
    // The files of a build in writing order, each with the buffer that holds it.
    static std::vector<std::pair<std::string_view, const ImageBuffer*>> bank_buffers(const State& s);

    // The passes of a build, in this order; each returns why the build cannot go on.
    std::optional<std::string> k310_pass(const BuildInput& in, BuildReport& report);
    std::optional<std::string> esp32_pass(const BuildInput& in, BuildReport& report);
    std::optional<std::string> legacy_pass(const BuildInput& in, BuildReport& report);

    BuildReport build(const std::filesystem::path& project_dir, pugi::xml_node pargen_root,
                      const std::vector<IncludedMeter>& network, BuildReport report);

    std::unique_ptr<State> s_;
};

} // namespace gw::update

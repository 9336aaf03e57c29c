/*
 * Builds one configuration's bank images in three passes that share the State buffers. k310_pass
 * fills the M-Bus, wireless, device and BDT tables and lays out the K310 image. esp32_pass
 * rebuilds the M-Bus section at the ESP32 base and writes both ESP32 images, reusing the device
 * and BDT tables. legacy_pass then overwrites the M-Bus buffer and, for BACnet/IP, the wireless
 * buffer with their legacy forms. Compile loads or takes the documents, build runs the passes in
 * that fixed order and checks each bank's placement, and only then is built set, which banks and
 * WriteBanks require.
 */
#include "core/image/image_builder.hpp"

#include <algorithm>

#include "core/comm/pargen.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/bank_placement.hpp"
#include "core/image/bdt_image.hpp"
#include "core/image/byte_writer.hpp"
#include "core/image/image_buffer.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/legacy_mstp_image.hpp"
#include "core/image/legacy_parameters.hpp"
#include "core/image/mbus_section.hpp"
#include "core/image/network_reading.hpp"
#include "core/image/node_lists.hpp"
#include "core/image/parameter_record.hpp"
#include "core/image/read_parameters.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::update {

namespace fs = std::filesystem;
using namespace layout;
namespace param = parameter_block;

// The builder's working storage, reused by every build.
struct ImageBuilder::State {
    // The buffers are allocated once, when State is made. A buffer's length may pass its capacity,
    // and section_refusal and placement_refusal are what stop such a buffer.
    ImageBuffer mbus{MBusBufferSize};
    ImageBuffer wireless{WirelessBufferSize};
    ImageBuffer k310{K310BufferSize};
    ImageBuffer esp32_parameters{Esp32BufferSize};
    ImageBuffer esp32_data{Esp32BufferSize};
    // Each pass clears the object table before filling its own.
    ObjectTable objects;
    WirelessDeviceTable devices{};
    BdtTable bdt{};
    ParameterRecord record;
    // The flag carries over from pass to pass within a build. A pass that reads no document keeps
    // the value an earlier pass set, and every Compile starts it at false.
    bool ObjectLimitFlag = false;

    int bacnet_type = TypeBACnetIP;
    // built is cleared at the start of every Compile and set only when build passes its last
    // check, so a refused build never yields banks.
    bool built = false;
};

namespace {

// Appends a section padded to `padded` bytes; section_refusal has made sure it fits.
void append_section(ByteWriter& image, const ImageBuffer& section, std::size_t padded) {
    // Padding counts from the section's start. A 300-byte section padded to 1,024 bytes leaves the
    // position at start + 1,024.
    const std::size_t start = image.position();
    image.bytes(section.content());
    image.pad_to(start + padded);
}

// A section cut to its place in the image would leave records that point beyond it: the build stops, as
// for too many objects. The first line is the message users know; the second gives the sizes.
std::optional<std::string> section_refusal(const ImageBuffer& mbus, const ImageBuffer& wireless) {
    // Only lengths are compared. The buffer holds at most its capacity, so this refusal is what
    // keeps a cut section out of the image.
    if (mbus.length > MBusSectionSize)
        return std::string(TooManyMBusVariables) + "\nThe M-Bus section needs " +
               std::to_string(mbus.length) + " bytes; the image holds " + std::to_string(MBusSectionSize) +
               ".";
    if (wireless.length > WirelessAreaSize)
        return std::string(TooManyWirelessVariables) + "\nThe wireless M-Bus area needs " +
               std::to_string(wireless.length) + " bytes; the image holds " +
               std::to_string(WirelessAreaSize) + ".";
    return std::nullopt;
}

void append_object_section(ByteWriter& image, const ObjectTable& t, std::size_t records) {
    const std::size_t start = image.position();
    // The record area always spans the full capacity, not only the records in use. The names
    // therefore start where fill_object_table was told they would: the base plus capacity times
    // the record size.
    image.bytes(std::span<const std::uint8_t>(t.records.data(), records * object_record::Size));
    image.bytes(std::span<const std::uint8_t>(t.names));
    image.pad_to(start + ObjectSectionSize);
}

void store_counts(ParameterRecord& r, const ObjectCounts& c) {
    r.put(param::AnalogInputCount, c.analog_input);
    r.put(param::DateTimeCount, c.datetime);
    r.put(param::PositiveIntegerCount, c.positive_integer);
    r.put(param::StringCount, c.string);
    r.put(param::CommandCount, c.command);
}

std::optional<std::string> node_count_refusal(const ImageMeterLists& lists) {
    // The wireless count is checked first, then the total against MaxMBusNodes. The message gives
    // the wired and wireless split.
    if (lists.wireless.size() > WirelessDevices)
        return "Error!!! Too many wireless M-Bus nodes: " + std::to_string(lists.wireless.size()) +
               "; the wireless device table holds " + std::to_string(WirelessDevices) + ".";
    if (lists.node_count() > MaxMBusNodes)
        return "Error!!! Too many M-Bus nodes: " + std::to_string(lists.node_count()) + " (" +
               std::to_string(lists.wired.size()) + " wired, " + std::to_string(lists.wireless.size()) +
               " wireless); the M-Bus section holds " + std::to_string(MaxMBusNodes) + ".";
    return std::nullopt;
}

// The report keeps what was filled before the refusal, so counts and sizes read so far still show.
BuildReport refused(BuildReport report, std::string why) {
    report.refusal = std::move(why);
    return report;
}

} // namespace

// What the three passes read: the documents, once per build.
struct BuildInput {
    // Only references are held, to locals of build; an input must not outlive that call.
    const fs::path& project_dir;
    const ParGenReader& pargen;
    const std::optional<MBusLine>& line;
    const std::vector<IncludedMeter>& network;
    const ImageMeterLists& lists; // wired and wireless nodes of the K310 and ESP32 images
};

namespace {

// Fills the M-Bus section, the wireless area and the wireless device table for one section base.
void build_mbus(ImageBuilder::State& s, const BuildInput& in, std::uint32_t base) {
    // The base is the section's place in the image being built, K310MBusBase or Esp32MBusBase.
    // Each pass therefore builds its own M-Bus section.
    build_wired_section(s.mbus, in.lists, base, in.line);
    build_wireless_area(s.wireless, in.lists);
    fill_wireless_devices(s.devices, in.lists);
    s.record.put(param::WirelessDeviceCount, in.lists.wireless.size());
}

std::size_t capacity_of(bool object_limit) {
    return object_limit ? LimitedObjectRecords : MaxObjectRecords;
}
std::size_t name_length_of(bool object_limit) {
    return object_limit ? LongNameLength : ShortNameLength;
}

} // namespace

std::optional<std::string> ImageBuilder::k310_pass(const BuildInput& in, BuildReport& report) {
    State& s = *s_;
    // Record, objects, devices and BDT are all reset so that nothing of a previous build remains.
    // Only this pass zeroes devices and BDT, because esp32_pass reuses them.
    s.record.reset();
    s.objects.clear();
    s.devices.fill(0);
    s.bdt.fill(0);
    const ParameterReading reading = ReadParameters(s.record, in.pargen, false);
    // The object limit changes only when a ParGen document was read; otherwise it stays as Compile
    // set it.
    if (reading.document) s.ObjectLimitFlag = reading.object_limit;
    const std::size_t capacity = capacity_of(s.ObjectLimitFlag);
    const std::size_t name_length = name_length_of(s.ObjectLimitFlag);
    report.object_limit = s.ObjectLimitFlag;
    report.object_capacity = capacity;

    build_mbus(s, in, K310MBusBase);
    report.mbus_section_bytes = s.mbus.length;
    report.wireless_area_bytes = s.wireless.length;
    // This refusal comes before objects are collected, so the report then has section sizes but no
    // object counts.
    if (auto why = section_refusal(s.mbus, s.wireless)) return why;

    const auto commands = command_object_names(s.ObjectLimitFlag, reading.device_instance);
    const std::vector<ObjectEntry> entries = collect_objects(in.lists, ObjectRule::Image, &commands);
    report.objects = count_objects(entries);
    report.name_area_bytes = name_area_bytes(entries, name_length);
    if (auto why = object_table_refusal(entries, capacity, name_length)) return why;
    fill_object_table(s.objects, entries,
                      K310ObjectTableBase + static_cast<std::uint32_t>(capacity * object_record::Size),
                      name_length);
    store_counts(s.record, report.objects);

    // Bit 0 of Flags decides whether BACnet_BDT.xml is read. With the bit set, a load failure
    // refuses the build. With it clear, the table stays all zero.
    if (s.record.get(param::Flags) & 1) {
        const Loaded<xml::Document> bdt = xml::Document::load(in.project_dir / BdtFileName);
        if (bdt.failed()) return bdt.message();
        LoadBdt(s.bdt, bdt->root());
    }
    // BdtAddress is stored whether or not the BDT was loaded.
    s.record.put(param::BdtAddress, K310BdtAddress);

    // The K310 image order is: object section, wireless area, device table, parameter block, M-Bus
    // section, BDT. The final position becomes the length even when it passes the capacity, and
    // the placement check catches that later.
    ByteWriter image(s.k310.all());
    append_object_section(image, s.objects, capacity);
    append_section(image, s.wireless, WirelessAreaSize);
    image.bytes(std::span<const std::uint8_t>(s.devices));
    write_parameter_block(image, s.record);
    append_section(image, s.mbus, MBusSectionSize);
    image.bytes(std::span<const std::uint8_t>(s.bdt));
    s.k310.length = image.position();
    return std::nullopt;
}

// The wireless device table and the BDT table keep their K310 content.
std::optional<std::string> ImageBuilder::esp32_pass(const BuildInput& in, BuildReport& /*report*/) {
    State& s = *s_;
    // Devices and BDT are not reset, so this pass relies on k310_pass having run first in the same
    // build.
    s.record.reset();
    s.objects.clear();
    const ParameterReading reading = ReadParameters(s.record, in.pargen, true);
    if (reading.document) s.ObjectLimitFlag = reading.object_limit;
    const std::size_t capacity = capacity_of(s.ObjectLimitFlag);
    const std::size_t name_length = name_length_of(s.ObjectLimitFlag);
    s.record.put(param::Esp32ObjectTable, Esp32ObjectTableBase);
    s.record.put(param::Esp32MBusSection, Esp32MBusBase);
    s.record.put(param::BdtAddress, Esp32BdtAddress);

    // Besides rebuilding the M-Bus section at the ESP32 base, this also refills the wireless area
    // and device table from the same lists. The report keeps the K310 sizes.
    build_mbus(s, in, Esp32MBusBase);
    if (auto why = section_refusal(s.mbus, s.wireless)) return why;
    const auto commands = command_object_names(s.ObjectLimitFlag, reading.device_instance);
    const std::vector<ObjectEntry> entries = collect_objects(in.lists, ObjectRule::Image, &commands);
    if (auto why = object_table_refusal(entries, capacity, name_length)) return why;
    fill_object_table(s.objects, entries,
                      Esp32ObjectTableBase + static_cast<std::uint32_t>(capacity * object_record::Size),
                      name_length);
    store_counts(s.record, count_objects(entries));

    // The data image holds object section, M-Bus section and BDT, with no wireless area or device
    // table. The parameter block goes into a bank of its own.
    ByteWriter data(s.esp32_data.all());
    append_object_section(data, s.objects, capacity);
    append_section(data, s.mbus, MBusSectionSize);
    data.bytes(std::span<const std::uint8_t>(s.bdt));
    s.esp32_data.length = data.position();
    ByteWriter parameters(s.esp32_parameters.all());
    write_parameter_block(parameters, s.record);
    s.esp32_parameters.length = parameters.position();
    return std::nullopt;
}

// Replaces the M-Bus buffer (bank1.bin) and, for BACnet/IP, the wireless buffer (bank2.bin) with their
// legacy forms; every node is wired here.
std::optional<std::string> ImageBuilder::legacy_pass(const BuildInput& in, BuildReport& report) {
    State& s = *s_;
    s.objects.clear();
    // The legacy lists come from the full included network, not from the lists of the first two
    // passes.
    const ImageMeterLists legacy = legacy_meter_lists(in.network);
    // For MS/TP types only the M-Bus buffer and the object table are rebuilt. The wireless buffer
    // keeps its earlier content, but it is not a bank for these types.
    if (s.bacnet_type != TypeBACnetIP) {
        const MsTpImageResult mstp =
            BuildLegacyMsTpImage(s.mbus, s.objects, legacy, in.pargen, s.bacnet_type, s.ObjectLimitFlag);
        report.legacy_objects = mstp.counts;
        if (mstp.refusal) return mstp.refusal;
    } else {
        LegacyBlock block;
        // The object limit is replaced only when ReadLegacyParameters yields a value.
        if (const auto limit = ReadLegacyParameters(block, in.pargen)) s.ObjectLimitFlag = *limit;
        const std::size_t capacity = capacity_of(s.ObjectLimitFlag);
        const std::size_t name_length = name_length_of(s.ObjectLimitFlag);
        build_legacy_section(s.mbus, legacy, in.line);

        const auto commands = legacy_command_names();
        const std::vector<ObjectEntry> entries = collect_objects(legacy, ObjectRule::Legacy, &commands);
        report.legacy_objects = count_objects(entries);
        if (auto why = object_table_refusal(entries, capacity, name_length)) return why;
        // The layout is the same as the object section's, records over the full capacity then
        // names, but without padding.
        const std::size_t records_size = capacity * object_record::Size;
        fill_object_table(s.objects, entries,
                          LegacyObjectTableBase + static_cast<std::uint32_t>(records_size), name_length);
        ByteWriter bank2(s.wireless.all());
        bank2.bytes(std::span<const std::uint8_t>(s.objects.records.data(), records_size));
        bank2.bytes(std::span<const std::uint8_t>(s.objects.names));
        s.wireless.length = bank2.position();

        // The block is written from offset 0 of the M-Bus buffer without changing its length, so
        // it overlays the first bytes build_legacy_section produced.
        WriteLegacyBlock(block, report.legacy_objects);
        ByteWriter(s.mbus.all()).bytes(std::span<const std::uint8_t>(block));
    }
    // bank1_bytes is recorded after either branch.
    report.bank1_bytes = s.mbus.length;
    return std::nullopt;
}

ImageBuilder::ImageBuilder() = default;
ImageBuilder::~ImageBuilder() = default;

BuildReport ImageBuilder::Compile(const fs::path& project_dir) {
    // State is made on the first Compile and reused afterwards; only built and the object limit
    // are reset here.
    if (!s_) s_ = std::make_unique<State>();
    State& s = *s_;
    BuildReport report;
    s.built = false;
    s.ObjectLimitFlag = false;

    // A configuration whose folder was removed would otherwise build from defaults and write them.
    std::error_code ec;
    // An error such as a permission failure also counts as a missing folder, because is_directory
    // then reports false.
    if (!fs::is_directory(project_dir, ec))
        return refused(report,
                       "Error!!! The configuration folder \"" + project_dir.string() + "\" does not exist.");

    const Loaded<xml::Document> pargen_doc = xml::Document::load(project_dir / ParGenFileName);
    // A document that fails to load refuses the build with the loader's message. ParGen.xml is
    // loaded first.
    if (pargen_doc.failed()) return refused(report, pargen_doc.message());
    const Loaded<xml::Document> mbus_doc = xml::Document::load(project_dir / MBusFileName);
    if (mbus_doc.failed()) return refused(report, mbus_doc.message());
    return build(project_dir, pargen_doc->root(), read_included_network(mbus_doc->root()), report);
}

BuildReport ImageBuilder::Compile(const fs::path& project_dir, pugi::xml_node pargen_root,
                                  pugi::xml_node network_root) {
    // Reads the included meters from the network root, then takes the overload below.
    return Compile(project_dir, pargen_root, read_included_network(network_root));
}

BuildReport ImageBuilder::Compile(const fs::path& project_dir, pugi::xml_node pargen_root,
                                  const std::vector<IncludedMeter>& network) {
    // These resets repeat those of the path overload, because this overload does not go through
    // it.
    if (!s_) s_ = std::make_unique<State>();
    s_->built = false;
    s_->ObjectLimitFlag = false;
    BuildReport report;
    std::error_code ec;
    if (!fs::is_directory(project_dir, ec))
        return refused(report,
                       "Error!!! The configuration folder \"" + project_dir.string() + "\" does not exist.");
    return build(project_dir, pargen_root, network, report);
}

BuildReport ImageBuilder::build(const fs::path& project_dir, pugi::xml_node pargen_root,
                                const std::vector<IncludedMeter>& network, BuildReport report) {
    State& s = *s_;
    const ParGenReader pargen(pargen_root);
    // The M-Bus line is read only when a ParGen document exists; otherwise every pass gets no
    // line.
    const std::optional<MBusLine> line =
        pargen.exists() ? std::optional<MBusLine>(read_mbus_line(pargen)) : std::nullopt;
    const ImageMeterLists lists = image_meter_lists(network);
    s.bacnet_type = pargen.bacnet_type();
    report.bacnet_type = s.bacnet_type;
    report.pargen_found = pargen.exists();
    report.wired_nodes = lists.wired.size();
    report.wireless_nodes = lists.wireless.size();
    // Node counts are checked before any pass touches the buffers. The report already carries the
    // node counts.
    if (auto why = node_count_refusal(lists)) return refused(report, *why);

    const BuildInput in{project_dir, pargen, line, network, lists};
    // The order matters. esp32_pass reuses the device and BDT tables of k310_pass. legacy_pass may
    // overwrite the M-Bus and wireless buffers only because both images already copied what they
    // needed.
    for (auto pass : {&ImageBuilder::k310_pass, &ImageBuilder::esp32_pass, &ImageBuilder::legacy_pass})
        if (auto why = (this->*pass)(in, report)) return refused(report, *why);
    // A bank longer than its room in flash would overwrite what the updater writes after it.
    for (const auto& [name, buffer] : bank_buffers(s))
        if (auto why = placement_refusal(name, buffer->length)) return refused(report, *why);
    s.built = true;
    return report;
}

std::vector<std::pair<std::string_view, const ImageBuffer*>> ImageBuilder::bank_buffers(const State& s) {
    std::vector<std::pair<std::string_view, const ImageBuffer*>> files;
    files.emplace_back(Bank1FileName, &s.mbus);
    // bank2.bin is listed only for BACnet/IP. write_bank_files removes one left by an earlier
    // build.
    if (s.bacnet_type == TypeBACnetIP) files.emplace_back(Bank2FileName, &s.wireless);
    files.emplace_back(Bank3FileName, &s.k310);
    files.emplace_back(Esp32Bank1FileName, &s.esp32_parameters);
    files.emplace_back(Esp32Bank2FileName, &s.esp32_data);
    return files;
}

std::vector<BankFile> ImageBuilder::banks() const {
    // Empty unless the last Compile succeeded.
    if (!s_ || !s_->built) return {};
    std::vector<BankFile> files;
    for (const auto& [name, buffer] : bank_buffers(*s_))
        files.push_back({name, buffer->content()});
    return files;
}

Status ImageBuilder::WriteBanks(const fs::path& project_dir) const {
    if (!s_ || !s_->built) return Status::failure("Error!!! The bank files were not built.");
    // The banks go into the BankDirName folder of the configuration.
    return write_bank_files(project_dir / BankDirName, banks());
}

} // namespace gw::update

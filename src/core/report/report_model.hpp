#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/ede_file.hpp"
#include "core/common/result.hpp"
#include "core/mbus/object_kind.hpp"
#include "core/report/commissioning_capture.hpp"

namespace gw {
class LanguageTable;
}

namespace gw::report {

// The commissioning report of a configuration: what was configured and what went into the device, as
// one value that the HTML writer, the command line and the main window share. Every text is UTF-8 as the
// documents hold it; the writer escapes it.

// One of the three documents: whether it was there, and when it was last written.
struct DocumentState {
    std::string name; // ParGen.xml, ...
    bool present = false;
    std::optional<std::filesystem::file_time_type> written;
    std::optional<LocalTime> written_local; // the same in local time, as shown
};

// The converter as the images take ParGen.xml (the device's values, not the window's texts).
struct ConverterSettings {
    bool pargen_found = false;
    int bacnet_type = 0;
    std::string variant;                          // "BACnet/IP", ... or "unknown (N)"
    bool ip = true;                               // BACnet/IP; else one of the MS/TP variants
    std::string ip_address, subnet_mask, gateway; // gateway "not used" when off
    std::int64_t udp_port = 0;
    bool bbmd = false, fdr = false;
    std::string device_name;
    std::int64_t device_instance = 0;
    bool long_names = false;
    // MS/TP
    std::uint32_t mstp_baud = 0;
    std::string mstp_parity;
    std::int64_t mac_address = 0, max_master = 0, max_info_frames = 0, network = 0;
    bool second_ethernet = false; // MS/TP (NEW K310)
    std::string eth2_address, eth2_subnet_mask, eth2_gateway;
    // M-Bus line
    std::uint32_t mbus_baud = 0;
    std::string mbus_parity;
    std::int64_t cyclic_delay_s = 0;
    std::int64_t node_state_error_code = 0;
};

struct BdtRow {
    std::string enable, ip_address, subnet_mask, port, mnemonic;
};

// A BACnet object of the device, as the EDE file lists it.
struct ObjectRow {
    ObjectKind kind = ObjectKind::None; // None for the four command objects (multi-state-output)
    int object_type = 0;
    long long instance = 0;
    std::string name; // as the device holds it: cut to 16 or 32 characters
    int unit = 0;
    std::string unit_text;
};

struct ValueRow {
    std::size_t position = 0; // from 1, among the meter's variables
    bool enabled = false;
    std::string description;
    std::string type_text;      // list T (or the VIFE's entry for "Type of Data in VIFE")
    std::string post_operation; // list O, "" for none
    std::optional<ObjectRow> object;
};

struct MeterRow {
    std::size_t position = 0; // from 1, in document order
    bool enabled = false;
    bool included = false; // enabled with at least one enabled variable: the device polls it
    bool wireless = false;
    std::string address_kind;  // "Primary", "Secondary", "Wireless"
    std::string address;       // the address in use
    std::string other_address; // the other one, for a wired meter
    std::string description;
    std::string medium; // where known (a wireless meter's device type)
    std::optional<ObjectRow> node_state, identification;
    std::vector<ValueRow> values;
    std::size_t enabled_values = 0;
    std::optional<std::size_t> captured; // its meter in Report::capture, when a capture was given
};

struct ObjectTally {
    std::size_t analog_input = 0, datetime = 0, positive_integer = 0, string = 0, command = 0;
    std::size_t total() const { return analog_input + datetime + positive_integer + string + command; }
};

// Used against the room the images have.
struct Capacity {
    std::size_t used = 0, room = 0;
    bool measured = true; // false when a refused build stopped before it got there
    bool over() const { return used > room; }
};

struct Summary {
    std::size_t wired = 0, wireless = 0, enabled = 0, disabled = 0, values = 0, enabled_values = 0;
    ObjectTally objects;
    Capacity object_records, name_area, mbus_section, wireless_area, wireless_meters, meters;
    std::optional<std::string> refusal; // why the images cannot be built: no bank file could be written
    std::vector<std::string> warnings;  // the build's
};

struct BankRow {
    std::string name;
    std::uintmax_t bytes = 0;
    std::string checksum; // the inspector's verdict: "holds", "does not hold", "none"
    std::vector<std::string> problems;
    std::string sha256;
    bool older_than_documents = false;
};

struct BankSet {
    bool present = false; // any bank file in bin/
    std::string manifest; // the set's check against banks.sha256, one line
    bool manifest_sound = false;
    std::vector<BankRow> files;
};

// A finding of the configuration's check (check/configuration_checks.hpp), in words.
struct Finding {
    std::string severity; // "error", "warning"
    std::string document; // ParGen.xml, ...
    std::string place;    // node, variable or row; empty for the document as a whole
    std::string text;
};

struct Report {
    std::string configuration;
    LocalTime generated;
    std::string program_version;
    std::vector<DocumentState> documents;
    ConverterSettings converter;
    std::vector<BdtRow> bdt;
    bool bdt_in_device = false; // the images carry the table only with BBMD
    Summary summary;
    std::vector<MeterRow> meters;
    std::vector<ObjectRow> device_objects;        // the four command objects
    std::optional<std::vector<Finding>> findings; // none when the check could not read the configuration
    BankSet banks;
    // The scan capture of commissioning, when one was given: what each meter sent then.
    struct Capture {
        std::string directory;
        std::vector<CapturedMeter> meters;
        std::vector<std::size_t> unmatched; // captured meters that no wired meter of the network is
    };
    std::optional<Capture> capture;
};

// Builds the report of the configuration in `project_dir`, named `configuration`, at `now`. A document
// that cannot be read (not well-formed, unreadable) fails with its reader's message: the report would
// otherwise describe defaults as if they were the configuration.
// `texts` words the build's warnings.
Loaded<Report> build_report(const std::filesystem::path& project_dir, std::string_view configuration,
                            const LocalTime& now, const LanguageTable& texts);

// Adds the capture in `dir` to the report: each wired meter of the network takes the captured meter at
// its address (primary address, or identification number when addressed by secondary address). Fails,
// leaving the report as it was, when the capture cannot be read.
Status attach_capture(Report& report, const std::filesystem::path& dir);

} // namespace gw::report

/*
 * Assembles from a project directory the Report that report_html renders. build_report records the
 * state of the three documents, then loads ParGen, the M-Bus network and the BDT, and fails whole
 * if any load fails. It then derives converter settings, builds a MeterRow per network node, and
 * hangs each EDE object row on the device, a meter or an enabled variable. The objects are tallied
 * before fill_summary compiles the images for sizes; the configuration check and the bank
 * inspection come last.
 */
#include "core/report/report_model.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/bacnet/bdt_document.hpp"
#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"
#include "core/check/configuration.hpp"
#include "core/check/configuration_checks.hpp"
#include "core/comm/object_naming.hpp"
#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_reader.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/common/file_read.hpp"
#include "core/common/product.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/image/bank_set.hpp"
#include "core/image/build_summary.hpp"
#include "core/image/image_builder.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/pargen_values.hpp"
#include "core/image/sha256.hpp"
#include "core/lang/language_table.hpp"
#include "core/mbus/engineering_units.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"
#include "core/project/configuration_files.hpp"
#include "core/report/medium_names.hpp"

namespace gw::report {

namespace {

namespace fs = std::filesystem;
namespace el = pargen_schema;
using N = NodeAttribute;
using V = VariableAttribute;

// Writes the first four bytes as a dotted quad, each in decimal.
std::string dotted(const AddressBytes& a) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
    return buf;
}

std::string list_text(ListEntries list, std::int64_t code) {
    // A code outside the list is shown as "code N", so 7 on a three-entry list gives "code 7" and
    // an unknown setting still appears.
    if (code < 0 || code >= static_cast<std::int64_t>(list.size())) return "code " + std::to_string(code);
    return std::string(list[static_cast<std::size_t>(code)]);
}

template <std::size_t Size>
std::string list_text(const std::array<std::string_view, Size>& list, std::int64_t code) {
    return list_text(ListEntries(list), code);
}

std::string unit_text(std::int64_t unit) {
    const std::string_view name = eng_unit_list_name(unit);
    return name.empty() ? std::string("unknown") : std::string(name);
}

// The converter's settings as the images read them (pargen_defaults::image for a missing element).
ConverterSettings converter_settings(const ParGenReader& p) {
    const auto& d = pargen_defaults::image;
    ConverterSettings c;
    c.pargen_found = p.exists();
    c.bacnet_type = p.bacnet_type();
    // A type outside BACnetTypeList reads "unknown (n)" instead of indexing past the list.
    c.variant = c.bacnet_type >= 0 && c.bacnet_type < static_cast<int>(BACnetTypeList.size())
                    ? std::string(BACnetTypeList[static_cast<std::size_t>(c.bacnet_type)])
                    : "unknown (" + std::to_string(c.bacnet_type) + ")";
    // Every type other than the two MS/TP ones counts as IP, out-of-range types included.
    c.ip = c.bacnet_type != TypeMSTP && c.bacnet_type != TypeMSTPEth2;
    // The settings of both variants are read whatever the type; report_html chooses which to show
    // from ip and second_ethernet.
    c.ip_address = dotted(p.octets(el::BACnet_IP, d.BACnet_IP));
    c.subnet_mask = dotted(p.octets(el::BACnet_SM, d.BACnet_SM));
    c.gateway = p.flag(el::BACnet_EN_GAT) ? dotted(p.octets(el::BACnet_GAT, d.BACnet_GAT)) : "not used";
    c.udp_port = p.number_or(el::BACnet_PORT, d.BACnet_PORT);
    c.bbmd = p.flag(el::BACnet_EN_BBMD);
    c.fdr = p.flag(el::BACnet_EN_FDR);
    c.device_name = c.ip ? p.text_or(el::BACnet_NAME_STA, d.BACnet_NAME_STA)
                         : p.text_or(el::BACnet_Ser_NAME_STA, d.BACnet_Ser_NAME_STA);
    const ObjectNaming naming = object_naming(p);
    c.device_instance = naming.device_instance;
    c.long_names = naming.long_names;
    c.mstp_baud = update::mstp_baud_bps(p.number_or(el::BACnet_Ser_Baudrate, d.BACnet_Ser_Baudrate));
    c.mstp_parity = list_text(ParityList, p.number_or(el::BACnet_Ser_Parity, d.BACnet_Ser_Parity));
    c.mac_address = p.number_or(el::BACnet_Ser_ID, d.BACnet_Ser_ID);
    c.max_master = p.number_or(el::BACnet_Ser_Max_Master, d.BACnet_Ser_Max_Master);
    c.max_info_frames = p.number_or(el::BACnet_Ser_Max_Info_Frames, d.BACnet_Ser_Max_Info_Frames);
    c.network = p.number_or(el::BACnet_Ser_Network, d.BACnet_Ser_Network);
    c.second_ethernet = c.bacnet_type == TypeMSTPEth2;
    c.eth2_address = dotted(p.octets(el::Eth2_IP, d.Eth2_IP));
    c.eth2_subnet_mask = dotted(p.octets(el::Eth2_SM, d.Eth2_SM));
    c.eth2_gateway = p.flag(el::Eth2_EN_GAT) ? dotted(p.octets(el::Eth2_GAT, d.Eth2_GAT)) : "not used";
    const update::MBusLine line = update::read_mbus_line(p);
    c.mbus_baud = update::meter_baud_bps(line.Meter_Baud);
    c.mbus_parity = list_text(ParityList, line.Meter_Par);
    c.cyclic_delay_s = line.Meter_Req_Delay;
    c.node_state_error_code = line.Meter_NS_Error_Code;
    return c;
}

ObjectRow object_row(const EdeObject& row, ObjectKind kind) {
    ObjectRow o;
    o.kind = kind;
    o.object_type = std::stoi(row.ObjectType);
    o.instance = std::stoll(row.ObjectInstance);
    o.name = row.ObjectName;
    o.unit = std::stoi(row.UnitCode);
    o.unit_text = unit_text(o.unit);
    return o;
}

// Maps the EDE object types 0, 40, 44 and 48 to their kinds. Any other type becomes None, which
// tally counts as a command and report_html names Multi-state Output.
ObjectKind kind_of_type(int type) {
    switch (type) {
    case 0:
        return ObjectKind::AnalogInput;
    case 40:
        return ObjectKind::CharacterStringValue;
    case 44:
        return ObjectKind::DateTimeValue;
    case 48:
        return ObjectKind::PositiveIntegerValue;
    default:
        return ObjectKind::None;
    }
}

void tally(ObjectTally& t, const ObjectRow& o) {
    switch (o.kind) {
    case ObjectKind::AnalogInput:
        ++t.analog_input;
        break;
    case ObjectKind::DateTimeValue:
        ++t.datetime;
        break;
    case ObjectKind::PositiveIntegerValue:
        ++t.positive_integer;
        break;
    case ObjectKind::CharacterStringValue:
        ++t.string;
        break;
    case ObjectKind::None:
        ++t.command;
        break;
    }
}

// Reads a numeric attribute as T, or gives fallback when field_value yields no value for it.
template <typename T, typename Element, typename Key> T value_or(const Element& e, Key k, T fallback) {
    return field_value<T>(e.number(k)).value_or(fallback);
}

std::string hex8(std::uint32_t v) {
    char buf[12];
    // Writes eight upper-case hex digits, zero padded: 0x1A2B gives "00001A2B".
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

MeterRow meter_row(const MeterSource& n, std::size_t position) {
    MeterRow m;
    m.position = position;
    m.enabled = node_enabled(n);
    m.included = node_included(n);
    m.wireless = node_wireless(n);
    m.description = std::string(n.text(N::Descrizione).value_or(std::string_view()));
    // Wireless nodes are addressed by their hex wireless address and name their medium from the
    // device type; wired nodes leave the medium empty.
    if (m.wireless) {
        m.address_kind = "Wireless";
        m.address = hex8(value_or<std::uint32_t>(n, N::wMBus_Add, 0));
        m.medium = std::string(medium_name(value_or<std::uint8_t>(n, N::wMBus_DevType, 0)));
    } else {
        const NodeAddressing a = node_addressing(n);
        const std::uint32_t primary = a.primary.value_or(0), secondary = a.secondary.value_or(0);
        // The address column holds the address in use and other_address the unused one. For
        // example, secondary in use with primary 5 gives "primary 5"; an absent address counts as
        // 0.
        m.address_kind = a.uses_secondary() ? "Secondary" : "Primary";
        m.address = std::to_string(a.uses_secondary() ? secondary : primary);
        m.other_address = a.uses_secondary() ? "primary " + std::to_string(primary)
                                             : "secondary " + std::to_string(secondary);
    }
    std::size_t i = 0;
    for (const ValueSource& v : n.variables()) {
        ValueRow r;
        // Variables are numbered from 1 over all of them, enabled or not, so the numbers follow
        // the document's order.
        r.position = ++i;
        r.enabled = variable_enabled(v);
        if (r.enabled) ++m.enabled_values;
        r.description = std::string(v.text(V::Desc).value_or(std::string_view()));
        const std::int64_t type = value_or<std::uint8_t>(v, V::Type, 0);
        r.type_text = list_text(types_of_data(), type);
        // A type that defers to the VIFE gets the VIFE's entry appended after a colon.
        if (type == list_code::TypeInVife)
            r.type_text += ": " + list_text(vife_entries(), value_or<std::uint8_t>(v, V::VIFE, 0));
        const std::int64_t post = value_or<std::uint8_t>(v, V::Post_Operation, 0);
        // post_operation stays empty when there is none, leaving the Scaling cell blank.
        if (post != list_code::PostOperationNone) r.post_operation = list_text(post_operations(), post);
        m.values.push_back(std::move(r));
    }
    return m;
}

// The k-th enabled variable of a node, by its position among all of them.
ValueRow* enabled_value(MeterRow& m, std::size_t k) {
    // k counts only enabled variables. With enabled, disabled, enabled and k = 1, the first
    // decrements k to 0, the second is skipped without decrementing, and the third is returned;
    // past the last, the result is nullptr.
    for (ValueRow& v : m.values)
        if (v.enabled && k-- == 0) return &v;
    return nullptr;
}

LocalTime local_time(fs::file_time_type t) {
    using namespace std::chrono;
    // Adds the file time's offset from the file clock's now to the system clock's now, which turns
    // the file time into system time.
    const auto sys =
        system_clock::now() + duration_cast<system_clock::duration>(t - fs::file_time_type::clock::now());
    const std::time_t tt = system_clock::to_time_t(sys);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &tt);
#else
    localtime_r(&tt, &tm);
#endif
    // tm counts years from 1900 and months from 0, hence the corrections.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<fs::file_time_type> written_at(const fs::path& file) {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
}

BankSet bank_set(const fs::path& project_dir, const std::vector<DocumentState>& documents) {
    BankSet set;
    const fs::path bin = project_dir / BankDirName;
    std::optional<fs::file_time_type> newest_document;
    // Holds the newest write time among documents whose time is known, or nothing if no time was
    // read.
    for (const DocumentState& d : documents)
        if (d.written && (!newest_document || *d.written > *newest_document)) newest_document = d.written;

    for (const std::string_view name : BankFileNames) {
        const fs::path file = bin / name;
        std::error_code ec;
        // A bank file that does not exist, or whose existence cannot be checked, is skipped; the
        // set counts as present once any file exists.
        if (!fs::exists(file, ec)) continue;
        set.present = true;
        BankRow row;
        row.name = std::string(name);
        const Loaded<std::string> bytes = read_regular_file(file, update::MaxBankFileBytes);
        // An unreadable file keeps its row, with the failure as a problem and no size, hash or
        // age.
        if (!bytes.found()) {
            row.problems.push_back(bytes.failed() ? bytes.message() : "cannot be read");
            row.checksum = "not read";
            set.files.push_back(std::move(row));
            continue;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        const std::span<const std::uint8_t> content(data, bytes->size());
        row.bytes = content.size();
        row.sha256 = update::sha256_hex(content);
        const update::InspectOutcome inspected = update::inspect_bank(name, content);
        row.checksum = "none";
        if (inspected.bank) {
            // Only sections that report a checksum count. The file "holds" when each of them
            // holds, reads "does not hold" when any fails, and stays "none" when no section has
            // one.
            bool any = false, holds = true;
            for (const update::InspectSection& s : inspected.bank->sections)
                if (s.checksum_holds) {
                    any = true;
                    holds = holds && *s.checksum_holds;
                }
            if (any) row.checksum = holds ? "holds" : "does not hold";
            row.problems = inspected.bank->problems;
        } else {
            row.checksum = "not recognised";
            row.problems.push_back(inspected.error);
        }
        const auto written = written_at(file);
        // A bank is older only when both times are known and its write time precedes the newest
        // document.
        row.older_than_documents = written && newest_document && *written < *newest_document;
        set.files.push_back(std::move(row));
    }
    // The manifest is checked only when at least one bank file exists.
    if (set.present) {
        const update::BankSetCheck check = update::check_bank_set(bin);
        set.manifest_sound = check.sound();
        set.manifest = check.sound() ? "the files match " + std::string(BankManifestFile) : check.message();
    }
    return set;
}

void fill_summary(Summary& s, const fs::path& project_dir, const ConverterSettings& converter,
                  const LanguageTable& texts) {
    namespace layout = update::layout;
    // Compiles the project to get the area sizes, the refusal and the warnings.
    update::ImageBuilder builder;
    update::BuildReport build = builder.Compile(project_dir);
    update::add_configuration_warnings(build, project_dir, texts);
    s.refusal = build.refusal;
    s.warnings = build.warnings;
    // When the compile gives no object capacity, the layout limit chosen by long_names is used.
    const std::size_t records = build.object_capacity ? build.object_capacity
                                                      : (converter.long_names ? layout::LimitedObjectRecords
                                                                              : layout::MaxObjectRecords);
    // Uses s.objects.total(), so the EDE rows must already be tallied into s.objects, as
    // build_report does before calling this.
    s.object_records = {s.objects.total(), records};
    const bool refused = build.refusal.has_value();
    // The third value says whether the figure was measured. A refused build with zero bytes counts
    // as not measured, and capacity_row then shows only the capacity.
    s.name_area = {build.name_area_bytes, layout::NameAreaSize, !refused || build.name_area_bytes > 0};
    s.mbus_section = {build.mbus_section_bytes, layout::MBusSectionSize,
                      !refused || build.mbus_section_bytes > 0};
    s.wireless_area = {build.wireless_area_bytes, layout::WirelessAreaSize,
                       !refused || build.mbus_section_bytes > 0};
    s.wireless_meters = {build.wireless_nodes, layout::WirelessDevices};
    s.meters = {build.wired_nodes + build.wireless_nodes, layout::MaxMBusNodes};
}

} // namespace

Loaded<Report> build_report(const fs::path& project_dir, std::string_view configuration, const LocalTime& now,
                            const LanguageTable& texts) {
    Report r;
    r.configuration = std::string(configuration);
    r.generated = now;
    r.program_version = std::string(product::ProgramVersion);
    for (const std::string_view name : {ParGenFileName, MBusFileName, BdtFileName}) {
        DocumentState d;
        d.name = std::string(name);
        std::error_code ec;
        // A document that does not exist, or whose existence cannot be checked, is marked absent;
        // its write time is read only when it is present.
        d.present = fs::exists(project_dir / name, ec);
        if (d.present) d.written = written_at(project_dir / name);
        // written_local stays empty when the time could not be read, and the cover then says "at
        // an unknown time".
        if (d.written) d.written_local = local_time(*d.written);
        r.documents.push_back(std::move(d));
    }

    const Loaded<xml::Document> pargen_doc = xml::Document::load(project_dir / ParGenFileName);
    // A failed load of any of the three documents fails the whole report with that document's
    // message.
    if (pargen_doc.failed()) return Loaded<Report>::failure(pargen_doc.message());
    const Loaded<xml::Document> mbus_doc = xml::Document::load(project_dir / MBusFileName);
    if (mbus_doc.failed()) return Loaded<Report>::failure(mbus_doc.message());
    const Loaded<BdtTable> bdt = read_bdt(project_dir / BdtFileName);
    if (bdt.failed()) return Loaded<Report>::failure(bdt.message());

    const ParGenReader pargen(pargen_doc->root());
    r.converter = converter_settings(pargen);
    const BdtTable& table = bdt.value();
    for (std::size_t i = 0, n = table.stored_rows(); i < n; ++i)
        r.bdt.push_back({table.at(i, BdtTable::Enable), table.at(i, BdtTable::IP_Address),
                         table.at(i, BdtTable::SubNet_Mask), table.at(i, BdtTable::Port),
                         table.at(i, BdtTable::Mnemonic)});
    // The device uses the table only for BACnet/IP with BBMD enabled; report_html adds a note
    // otherwise.
    r.bdt_in_device = r.converter.ip && r.converter.bbmd;

    // Every meter of the document, and the objects of those the device polls, as the EDE file lists them.
    const NetworkSource source(mbus_doc->root());
    std::vector<std::size_t> meter_of_included; // included node -> row in r.meters
    for (const MeterSource& n : source.nodes()) {
        r.meters.push_back(meter_row(n, r.meters.size() + 1));
        // Records the row index of each included meter in the order the loop meets them, so an
        // origin's node number, which counts included meters, finds its row.
        if (r.meters.back().included) meter_of_included.push_back(r.meters.size() - 1);
    }
    const std::vector<IncludedMeter> included = included_network(source);
    std::vector<EdeRowOrigin> origins;
    // origins receives, for each EDE row, the part it belongs to: the device, a node state, an
    // identification, or a variable given by its index among the meter's enabled variables.
    const std::vector<EdeObject> rows = build_ede_rows(ede_parameters(pargen), included, &origins);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EdeRowOrigin& from = origins[i];
        const ObjectRow object = object_row(rows[i], kind_of_type(std::stoi(rows[i].ObjectType)));
        tally(r.summary.objects, object);
        if (from.part == EdeRowOrigin::Part::Device) {
            r.device_objects.push_back(object);
            continue;
        }
        // If a variable index runs past the meter's enabled variables, the object is left
        // unattached, though it has already been tallied.
        MeterRow& m = r.meters[meter_of_included[from.node]];
        if (from.part == EdeRowOrigin::Part::NodeState)
            m.node_state = object;
        else if (from.part == EdeRowOrigin::Part::Identification)
            m.identification = object;
        else if (ValueRow* v = enabled_value(m, from.value))
            v->object = object;
    }

    Summary& s = r.summary;
    // Counts every meter, polled or not; values counts all variables and enabled_values only the
    // enabled ones.
    for (const MeterRow& m : r.meters) {
        ++(m.wireless ? s.wireless : s.wired);
        ++(m.enabled ? s.enabled : s.disabled);
        s.values += m.values.size();
        s.enabled_values += m.enabled_values;
    }
    fill_summary(s, project_dir, r.converter, texts);
    // findings is engaged only when a configuration was found; an empty list then means the check
    // found nothing.
    if (const Loaded<Configuration> configuration = read_configuration(project_dir); configuration.found()) {
        r.findings.emplace();
        for (const gw::Finding& f : check_configuration(configuration.value(), texts))
            r.findings->push_back({std::string(severity_name(f.severity)),
                                   std::string(document_file_name(f.document)), place_words(f.place),
                                   f.text});
    }
    // Bank ages are judged against the write times in documents, so this needs the document states
    // read above.
    r.banks = bank_set(project_dir, r.documents);
    return Loaded<Report>::read(std::move(r));
}

} // namespace gw::report

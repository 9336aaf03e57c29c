/*
 * Builds two ViewForms of a configuration that a diff can compare: one from the loaded documents,
 * and one from a bank image as the bank inspector decodes it. document_view turns each Meter into
 * an address, an identification, a label and fields. add_objects then walks the EDE rows in the
 * order build_ede_rows emits them and hangs each object on the value it belongs to. device_view
 * over an inspection reads the parameter block first, because its counts split the object table
 * into groups, and then matches objects to node and variable records by memory offset. The
 * Configuration and path overloads each produce a bank inspection, one by building in memory and
 * one by reading a file, and pass it to that overload.
 */
#include "core/check/configuration_view.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/common/file_read.hpp"
#include "core/common/paths.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/image/bank_set.hpp"
#include "core/image/image_builder.hpp"
#include "core/mbus/engineering_units.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/object_kind.hpp"
#include "core/project/configuration_files.hpp"

namespace gw {

namespace {

using N = NodeAttribute;
using V = VariableAttribute;

// The number comes first, then eng_unit_name's text in brackets; both views print units through
// this, so equal units compare as equal text.
std::string units_text(std::int64_t units) {
    return std::to_string(units) + " (" + std::string(eng_unit_name(units)) + ")";
}

// Maps the EDE rows' numeric type texts to the kind names that device_view's group table uses, so
// both sides spell kinds alike; any other type passes through as its number text.
std::string object_kind_name(std::string_view bacnet_type) {
    if (bacnet_type == "0") return "analog-input";
    if (bacnet_type == "40") return "characterstring-value";
    if (bacnet_type == "44") return "datetime-value";
    if (bacnet_type == "48") return "positive-integer-value";
    return std::string(bacnet_type);
}

void add_object(ViewFields& fields, std::string kind, std::string name, std::string instance) {
    fields.push_back({"object kind", std::move(kind)});
    fields.push_back({"object name", std::move(name)});
    fields.push_back({"instance", std::move(instance)});
}

// --- The documents' view --------------------------------------------------------------------------

ViewFields settings_of(const ParGen& p) {
    // The ParGen goes through build_pargen, the writer that produces the document, and each child
    // of the root becomes one setting named by its element, in document order, with only that
    // element's own text kept.
    pugi::xml_document doc;
    build_pargen(doc, p);
    ViewFields out;
    for (pugi::xml_node e : xml::root_of(doc).children())
        out.push_back({e.name(), e.text().get()});
    return out;
}

ViewFields node_fields(const Meter& n) {
    ViewFields f;
    f.reserve(14 + n.kept.attributes.size() + 8); // and the node's objects
    using N = NodeAttribute;
    const auto number = [&](N a, auto v) {
        f.push_back({std::string(attribute_name(a)), std::to_string(v)});
    };
    const auto text = [&](N a, const std::string& t) { f.push_back({std::string(attribute_name(a)), t}); };
    // The modelled attributes come first, under their document attribute names, then the
    // attributes kept as read; a field's name is always the attribute it came from.
    text(N::Enable_Node, n.Enable ? "1" : "0");
    text(N::Descrizione, n.Description);
    number(N::Node_ID_Type, n.Node_ID_Type);
    number(N::ID_Primary, n.Node_ID_Primary);
    number(N::ID_Secondary, n.Node_ID_Secondary);
    number(N::Send_SND_NKE, n.Send_SNK);
    number(N::Reset_App, n.Reset_App);
    number(N::Node_State, n.Node_State);
    number(N::NS_VarType, n.NS_VarType);
    number(N::Ident_Num, n.Ident_Num);
    number(N::BCDtoINT_IN, n.BCDtoINT_IN);
    number(N::Swap_IN, n.Swap_Ident);
    number(N::Var_List_Type, n.Var_List_Type);
    number(N::Cut_After, n.Cut_After);
    for (const auto& [name, text] : n.kept.attributes)
        f.push_back({name, text});
    return f;
}

ViewFields variable_fields(const MeterValue& v) {
    ViewFields f;
    f.reserve(16 + v.kept.attributes.size() + 3); // and its object
    using V = VariableAttribute;
    const auto number = [&](V a, auto x) {
        f.push_back({std::string(attribute_name(a)), std::to_string(x)});
    };
    const auto text = [&](V a, const std::string& t) { f.push_back({std::string(attribute_name(a)), t}); };
    text(V::Enable, v.Enable ? "1" : "0");
    text(V::Desc, v.Description);
    // This field is named "units" rather than an attribute name, the same name device_view gives
    // an object's units, and it is rendered the same way through units_text.
    f.push_back({"units", units_text(v.BACnet_EngUnit)});
    number(V::Type, v.Type_Of_Data);
    number(V::Fun_Field, v.Function_Field);
    number(V::Dim, v.Dimension);
    number(V::Unit, v.unit);
    number(V::StoNumber, v.Storage_Number);
    number(V::Tariff, v.Tariff);
    number(V::VIFE, v.VIFE);
    number(V::BCDtoINT, v.BCDtoINT);
    text(V::VIF_ASCII, v.VIF_ASCII);
    number(V::Length, v.Length);
    number(V::Position, v.Position);
    number(V::BACnet_DataType, v.BACnet_DataType);
    number(V::Post_Operation, v.Post_Operation);
    for (const auto& [name, text] : v.kept.attributes)
        f.push_back({name, text});
    return f;
}

// Adds each BACnet object to its node or value, as the EDE file lists them: its rows come in the order
// of the included nodes (wired, then wireless), each node's state, identification number, then values.
void add_objects(const Configuration& c, const NetworkSource& source, std::vector<ViewMeter>& meters) {
    const auto nodes = source.nodes();
    std::vector<std::size_t> order; // document positions of the included nodes, in the rows' order
    // Two passes, wired first: for nodes wired, wireless, wired (all included), order is 0, 2, 1.
    for (bool wireless : {false, true})
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (node_included(nodes[i]) && node_wireless(nodes[i]) == wireless) order.push_back(i);
    // The included nodes in document order; the rows take the wired ones first.
    const std::vector<IncludedMeter>& included = c.included;
    // Maps a document position to its index in c.included, which holds only included nodes in
    // document order; for nodes A (included), B (excluded), C (included), A gets 0 and C gets 1.
    // Excluded positions stay 0 but are never read, because order lists only included nodes.
    std::vector<std::size_t> document_rank(nodes.size());
    for (std::size_t i = 0, k = 0; i < nodes.size(); ++i)
        if (node_included(nodes[i])) document_rank[i] = k++;

    // The rows are rebuilt from the saved ParGen's EDE parameters and the included list, exactly
    // as the EDE file lists them; `row` walks them in step with the values.
    const Loaded<EdeParameters> params = read_ede_parameters(c.dir / ParGenFileName);
    const std::vector<EdeObject> rows = build_ede_rows(params.value(), included);
    std::size_t row = 0;
    // A row is consumed only for a value that has an object kind, so None values keep the rows
    // aligned; once the rows run out, later calls add nothing.
    const auto take = [&](ViewFields& fields, ObjectKind kind) {
        if (kind == ObjectKind::None || row >= rows.size()) return;
        const EdeObject& r = rows[row++];
        add_object(fields, object_kind_name(r.ObjectType), r.ObjectName, r.ObjectInstance);
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        const IncludedMeter& m = included[document_rank[order[k]]];
        ViewMeter& view = meters[order[k]];
        ViewFields node_state, identification;
        // Node state before identification, the order their rows come in; each goes to a separate
        // list so its fields can be prefixed, giving for example "node state object kind".
        take(node_state, node_value_kind(m.Node_State));
        take(identification, node_value_kind(m.Ident_Num));
        for (ViewField& f : node_state)
            view.fields.push_back({"node state " + f.name, f.value});
        for (ViewField& f : identification)
            view.fields.push_back({"identification " + f.name, f.value});
        // The enabled variables, in order, are the included node's values.
        const auto variables = nodes[order[k]].variables();
        // `value` indexes m.values, which holds only the enabled variables, while v indexes the
        // document's variables: for enabled, disabled, enabled, v=0 takes value 0 and v=2 takes
        // value 1.
        std::size_t value = 0;
        for (std::size_t v = 0; v < variables.size() && v < view.variables.size(); ++v) {
            if (!variable_enabled(variables[v])) continue;
            const IncludedValue& iv = m.values[value++];
            take(view.variables[v].fields, variable_object_kind(m.Var_Type, iv.Dimension, iv.Type_Of_Data,
                                                                iv.VIFE, iv.BACnet_DataType));
        }
    }
}

// --- The device's view ----------------------------------------------------------------------------

std::string field_text(const update::InspectField& f) {
    // Text passes through unchanged; numbers print in decimal, or in upper-case hex after "0x"
    // when the inspector marks the field hex (255 gives "0xFF"). 24 bytes hold "0x", 16 digits and
    // the terminator.
    if (const auto* text = std::get_if<std::string>(&f.value)) return *text;
    const std::uint64_t n = std::get<std::uint64_t>(f.value);
    if (!f.hex) return std::to_string(n);
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(n));
    return buf;
}

// Returns the first field with that name, or nullptr when the record has none.
const update::InspectField* field(const update::InspectRecord& r, std::string_view name) {
    for (const update::InspectField& f : r.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// A missing field or a text value reads as 0, so an absent count or flag counts as none.
std::uint64_t number(const update::InspectField* f) {
    if (!f) return 0;
    const auto* n = std::get_if<std::uint64_t>(&f->value);
    return n ? *n : 0;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    // substr clamps to s's length, so an s shorter than the prefix just compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// The fields of a record but those that only say where something lies in the image.
ViewFields record_fields(const update::InspectRecord& r) {
    // Value_Offset, Add_NS and Add_IN are still read from the record itself for matching objects;
    // only the view leaves them out.
    ViewFields out;
    for (const update::InspectField& f : r.fields)
        if (f.name != "Add" && f.name != "Add_NS" && f.name != "Add_IN" && f.name != "Value_Offset" &&
            f.name != "Address_VIF_ASCII")
            out.push_back({f.name, field_text(f)});
    return out;
}

// An object-table entry, all as text, kept by its value offset until a value claims it.
struct DeviceObject {
    std::string kind, name, instance, units;
};

} // namespace

ConfigurationView document_view(const Configuration& c) {
    ConfigurationView view;
    view.settings = settings_of(c.pargen);

    // The network source gives per-node facts the Meter does not, the wireless flag and the wMBus
    // address; nodes pair by index and stop at the shorter list.
    const NetworkSource& source = *c.network_source;
    const auto sources = source.nodes();
    view.meters.reserve(c.network.nodes.size());
    for (std::size_t i = 0; i < c.network.nodes.size() && i < sources.size(); ++i) {
        const Meter& n = c.network.nodes[i];
        ViewMeter& m = view.meters.emplace_back();
        if (node_wireless(sources[i])) {
            // A wireless node is named by its wMBus address, which is also its identification; an
            // unreadable address gives 0.
            const std::uint32_t add = field_value<std::uint32_t>(sources[i].number(N::wMBus_Add)).value_or(0);
            m.address = "wireless " + std::to_string(add);
            m.identification = add;
        } else {
            m.address = n.uses_secondary() ? "secondary " + std::to_string(n.Node_ID_Secondary)
                                           : "primary " + std::to_string(n.Node_ID_Primary);
            // A new node's secondary address says nothing of the meter.
            if (n.uses_secondary() || n.Node_ID_Secondary != Meter{}.Node_ID_Secondary)
                m.identification = static_cast<std::uint32_t>(n.Node_ID_Secondary);
        }
        m.label = n.Description;
        m.fields = node_fields(n);
        m.variables.reserve(n.values.size());
        for (const MeterValue& v : n.values)
            m.variables.push_back({v.Description, variable_fields(v)});
    }
    // Objects are attached only when every source node got a meter, since add_objects indexes
    // meters by document position.
    if (view.meters.size() == sources.size()) add_objects(c, source, view.meters);

    // Only the stored rows are taken; the names array must cover BdtTable::Columns, in column
    // order.
    for (std::size_t r = 0; r < c.bdt.stored_rows(); ++r) {
        ViewFields row;
        for (std::size_t col = 0; col < BdtTable::Columns; ++col) {
            static constexpr const char* names[] = {"Enable", "IP_Address", "SubNet_Mask", "Port",
                                                    "Mnemonic"};
            row.push_back({names[col], c.bdt.cells[r][col]});
        }
        view.bdt_rows.push_back(std::move(row));
    }
    return view;
}

Loaded<ConfigurationView> device_view(const update::BankInspection& bank) {
    if (bank.kind != "K310 image")
        return Loaded<ConfigurationView>::failure("\"" + bank.file + "\" is a " + bank.kind +
                                                  "; only bank3.bin holds the whole configuration");
    ConfigurationView view;
    // The objects by the value they present; the table lists each group in turn.
    std::unordered_map<std::uint64_t, DeviceObject> objects;
    // Every parameter-block number by field name, the object-group counts among them; a group
    // missing here reads 0 through operator[], and its group is skipped.
    std::map<std::string, std::uint64_t> counts;
    for (const update::InspectSection& s : bank.sections)
        if (s.name == "parameter block")
            for (const update::InspectField& f : s.fields) {
                // The checksum is not a setting and changes along with any content, so it is kept
                // out of the comparison.
                if (f.name != "Checksum") view.settings.push_back({f.name, field_text(f)});
                counts[f.name] = number(&f);
            }
    // This order must match the order of the groups in the object table, since records are
    // assigned to groups purely by count.
    const std::pair<const char*, const char*> groups[] = {
        {"Analog_Input_Objects", "analog-input"},
        {"DateTime_Objects", "datetime-value"},
        {"Positive_Integer_Objects", "positive-integer-value"},
        {"String_Objects", "characterstring-value"}};
    for (const update::InspectSection& s : bank.sections) {
        if (s.name != "object table") continue;
        // Each group takes records up to its count; the while also skips empty groups. With counts
        // 2, 0, 1, 0: records 0 and 1 are analog-input 0 and 1, record 2 is positive-integer-value
        // 0, and record 3 is past every group.
        std::size_t group = 0, instance = 0;
        for (const update::InspectRecord& r : s.records) {
            while (group < std::size(groups) && instance >= counts[groups[group].first]) {
                ++group;
                instance = 0;
            }
            const std::string name = field(r, "Name") ? field_text(*field(r, "Name")) : "";
            // Records past all the groups are command objects; their names go to the settings and
            // take part in no offset matching.
            if (group == std::size(groups)) { // the command objects
                view.settings.push_back({r.label + " (command) name", name});
                continue;
            }
            // try_emplace keeps the first object at an offset; a later one at the same offset is
            // dropped.
            objects.try_emplace(
                number(field(r, "Value_Offset")),
                DeviceObject{groups[group].second, name, std::to_string(instance),
                             units_text(static_cast<std::int64_t>(number(field(r, "Unit"))))});
            ++instance;
        }
    }
    // A value without an object takes no memory, so the value after it has the same offset: an object
    // belongs to the last value, in memory order (wired nodes, then wireless ones), with its offset.
    struct Claim {
        std::size_t meter;
        int variable; // -1 the node state, -2 the identification number
    };
    // Plain assignment below, not try_emplace, so a later record at the same offset replaces an
    // earlier one and the last value wins.
    std::unordered_map<std::uint64_t, Claim> claims;
    // Wired section first, then wireless, whatever order the bank lists them in, so meter indices
    // follow memory order.
    for (const std::string_view section : {"M-Bus section", "wireless M-Bus area"})
        for (const update::InspectSection& s : bank.sections) {
            if (s.name != section) continue;
            const bool wired = s.name == "M-Bus section";
            // Null until the first node record; a variable record before any node is dropped.
            ViewMeter* meter = nullptr;
            for (const update::InspectRecord& r : s.records) {
                if (starts_with(r.label, "node ")) {
                    meter = &view.meters.emplace_back();
                    const std::uint64_t id = number(field(r, "ID"));
                    // A nonzero ID_Type means the node is addressed by secondary address.
                    const bool secondary = number(field(r, "ID_Type")) != 0;
                    meter->address = (!wired      ? "wireless "
                                      : secondary ? "secondary "
                                                  : "primary ") +
                                     std::to_string(id);
                    // Only a secondary or wireless ID identifies the meter; a primary address does
                    // not.
                    if (!wired || secondary) meter->identification = id;
                    // The prefix keeps a wireless "node N" apart from a wired one with the same
                    // label.
                    meter->label = (wired ? "" : "wireless ") + r.label;
                    meter->fields = record_fields(r);
                    const std::size_t m = view.meters.size() - 1;
                    // A node's state and identification objects are claimed at their own address
                    // fields, and only when the node enables them (nonzero).
                    if (number(field(r, "Node_State"))) claims[number(field(r, "Add_NS"))] = {m, -1};
                    if (number(field(r, "Ident_Num"))) claims[number(field(r, "Add_IN"))] = {m, -2};
                } else if (starts_with(r.label, "variable ") && meter) {
                    ViewVariable& v = meter->variables.emplace_back();
                    v.label = r.label;
                    v.fields = record_fields(r);
                    // Every variable claims its Value_Offset, whether or not an object lies there.
                    claims[number(field(r, "Value_Offset"))] = {
                        view.meters.size() - 1, static_cast<int>(meter->variables.size() - 1)};
                } else if (r.label == "trailer") {
                    for (const update::InspectField& f : r.fields)
                        if (f.name != "Nodes") view.settings.push_back({f.name, field_text(f)});
                }
            }
        }
    // In the order of the objects, so that the fields come out alike on both sides of a comparison.
    std::vector<std::pair<std::uint64_t, const DeviceObject*>> by_offset;
    // The hash map's order is unspecified; sorting by offset (the keys are unique) gives both
    // compared views the same field order.
    for (const auto& [offset, object] : objects)
        by_offset.push_back({offset, &object});
    std::sort(by_offset.begin(), by_offset.end());
    for (const auto& [offset, object] : by_offset) {
        const auto it = claims.find(offset);
        // An object no value claims does not appear in the view.
        if (it == claims.end()) continue;
        const Claim& c = it->second;
        ViewMeter& m = view.meters[c.meter];
        // A non-negative index selects that variable; -1 and -2 go to the meter's own fields under
        // a prefix.
        ViewFields& fields = c.variable >= 0 ? m.variables[c.variable].fields : m.fields;
        const std::string prefix = c.variable == -1   ? "node state "
                                   : c.variable == -2 ? "identification "
                                                      : "";
        fields.push_back({prefix + "object kind", object->kind});
        fields.push_back({prefix + "object name", object->name});
        fields.push_back({prefix + "instance", object->instance});
        fields.push_back({prefix + "units", object->units});
    }
    // BDT entries come in record order, with their location fields dropped like the others.
    for (const update::InspectSection& s : bank.sections)
        if (s.name == "BDT table")
            for (const update::InspectRecord& r : s.records)
                view.bdt_rows.push_back(record_fields(r));
    return Loaded<ConfigurationView>::read(std::move(view));
}

Loaded<ConfigurationView> device_view(const Configuration& c) {
    update::ImageBuilder builder;
    // Compile builds every bank in memory; only the bank named Bank3FileName is inspected, and a
    // refusal becomes the failure text.
    const update::BuildReport report = builder.Compile(c.dir, c.pargen_xml->root(), c.included);
    if (report.refusal) return Loaded<ConfigurationView>::failure(*report.refusal);
    for (const update::BankFile& b : builder.banks())
        if (b.name == Bank3FileName) {
            const update::InspectOutcome o = update::inspect_bank(b.name, b.bytes);
            if (!o.bank) return Loaded<ConfigurationView>::failure(o.error);
            return device_view(*o.bank);
        }
    return Loaded<ConfigurationView>::failure("the build made no bank3.bin");
}

Loaded<ConfigurationView> device_view(const std::filesystem::path& bank_file) {
    // A part-written set is what no build made and no updater gets: it is not compared.
    if (update::is_bank_file_name(path_utf8(bank_file.filename()))) {
        // The set is checked only when the name is a bank file name; an empty parent (a bare file
        // name) means the current directory.
        const update::BankSetCheck set =
            update::check_bank_set(bank_file.parent_path().empty() ? "." : bank_file.parent_path());
        if (set.state == update::BankSetCheck::State::Odd)
            return Loaded<ConfigurationView>::failure(set.message());
    }
    // Reading is capped at MaxBankFileBytes; found() is false both for a failed read, which has
    // its own message, and for a missing file.
    const Loaded<std::string> bytes = read_regular_file(bank_file, update::MaxBankFileBytes);
    if (!bytes.found())
        return Loaded<ConfigurationView>::failure(
            bytes.failed() ? bytes.message() : "\"" + path_utf8(bank_file) + "\" does not exist");
    const std::string& b = bytes.value();
    // The string's bytes are viewed as unsigned bytes in place; the inspector gets only the file
    // name for its messages.
    const update::InspectOutcome o = update::inspect_bank(
        path_utf8(bank_file.filename()),
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()));
    if (!o.bank) return Loaded<ConfigurationView>::failure("\"" + path_utf8(bank_file) + "\": " + o.error);
    return device_view(*o.bank);
}

} // namespace gw

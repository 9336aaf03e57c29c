/*
 * Runs a fixed table of named checks over one read Configuration and collects their findings in
 * one vector. check_configuration builds a single CheckInput (the configuration, the language
 * table, the shared NetworkSource and the included meters) and a Findings collector, then calls
 * each entry of `checks` in turn. Before each call it sets Findings::check to the entry's name, so
 * every finding records the check that made it. Some checks read the network as the windows hold
 * it (c.network.nodes) and others as the images read it (the source). The place helpers turn
 * zero-based indexes into the one-based node, variable and row numbers that findings show.
 */
#include "core/check/configuration_checks.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/bacnet/bdt_schema.hpp"
#include "core/comm/pargen_check.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/common/encoding.hpp"
#include "core/image/image_builder.hpp"
#include "core/image/shared_object_names.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"
#include "core/mbus/engineering_units.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_checks.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/object_kind.hpp"

namespace gw {

namespace {

using Doc = ConfigurationDocument;

// What every check reads, read once.
struct CheckInput {
    const Configuration& c;
    const LanguageTable& texts;
    const NetworkSource& source;                // M_Bus.xml as the images read it
    const std::vector<IncludedMeter>& included; // what the device gets of it
};

// Appends to the caller's vector, stamping each finding with the check currently named; it holds
// references, so the table and the vector must outlive it.
class Findings {
public:
    Findings(const LanguageTable& texts, std::vector<Finding>& out) : texts_(texts), out_(out) {}

    // check_configuration sets this from the checks table before each run.
    std::string_view check; // the name of the check running

    // A finding whose text is the message's, followed by `detail`.
    void add(Severity severity, Doc document, FindingPlace place, int message, std::string_view detail = {}) {
        // Message 0 takes no table text, so the finding's text is `detail` alone.
        std::string text = message ? texts_[message] : std::string();
        text += detail;
        out_.push_back({severity, document, std::move(place), check, message, std::move(text)});
    }
    // A finding whose text is not the language table's (a reader's or the image builder's message).
    void add_text(Severity severity, Doc document, FindingPlace place, int message, std::string text) {
        out_.push_back({severity, document, std::move(place), check, message, std::move(text)});
    }
    const LanguageTable& texts() const { return texts_; }

private:
    const LanguageTable& texts_;
    std::vector<Finding>& out_;
};

// The node number is one-based (index 0 gives node 1). The description comes from the windows'
// network when it has that node, else from the source's Descrizione attribute (empty when absent),
// else stays empty.
FindingPlace node_place(const CheckInput& in, std::size_t node) {
    FindingPlace p;
    p.node = static_cast<int>(node + 1);
    if (node < in.c.network.nodes.size())
        p.node_description = in.c.network.nodes[node].Description;
    else if (node < in.source.nodes().size())
        p.node_description =
            std::string(in.source.nodes()[node].text(NodeAttribute::Descrizione).value_or(""));
    return p;
}

FindingPlace variable_place(const CheckInput& in, std::size_t node, std::size_t variable) {
    FindingPlace p = node_place(in, node);
    p.variable = static_cast<int>(variable + 1);
    // Only the windows' network supplies variable descriptions; a variable it lacks keeps an empty
    // one.
    if (node < in.c.network.nodes.size() && variable < in.c.network.nodes[node].values.size())
        p.variable_description = in.c.network.nodes[node].values[variable].Description;
    return p;
}

FindingPlace item_place(std::string_view item) {
    FindingPlace p;
    p.item = std::string(item);
    return p;
}

// One line of a message that may hold several (the image builder's refusals).
std::string one_line(std::string text) {
    // Each newline becomes a space, so a multi-line refusal fits one finding text.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// --- Documents ------------------------------------------------------------------------------------

void unreadable_documents(const CheckInput& in, Findings& f) {
    const std::pair<Doc, const DocumentReading*> documents[] = {{Doc::ParGen, &in.c.pargen_reading},
                                                                {Doc::Network, &in.c.network_reading},
                                                                {Doc::Bdt, &in.c.bdt_reading}};
    // Only Failed is reported: a missing document passes silently here.
    for (const auto& [doc, reading] : documents)
        if (reading->state == LoadState::Failed)
            f.add(Severity::Error, doc, {}, msg::CheckDocumentUnreadable, reading->message);
}

// --- The windows' own checks ----------------------------------------------------------------------

void communication_parameters(const CheckInput& in, Findings& f) {
    // A missing or failed ParGen holds defaults, and a failed one is already reported, so only a
    // Read document is checked.
    if (in.c.pargen_reading.state != LoadState::Read) return;
    if (const CheckResult r = check_communication_parameters(in.c.pargen); r.failed())
        f.add(Severity::Error, Doc::ParGen, {}, r.message());
}

// The earlier node that an enabled wired or wireless node shares its polled address with, if any.
struct SameAddress {
    std::size_t other = 0;
    int message = 0;
};
// For each source node this gives the first enabled node seen with the same kind and address:
// every later holder points at that first node, not at the one just before. Disabled nodes neither
// claim nor match a key, and an absent address counts as 0.
std::vector<std::optional<SameAddress>> same_addresses(const CheckInput& in) {
    const auto nodes = in.source.nodes();
    std::vector<std::optional<SameAddress>> out(nodes.size());
    // Key: the kind of address (0 primary, 1 secondary, 2 wireless) and the address.
    std::unordered_map<std::uint64_t, std::size_t> first;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const MeterSource& n = nodes[i];
        if (!node_enabled(n)) continue;
        std::uint64_t kind = 0, address = 0;
        int message = 0;
        if (node_wireless(n)) {
            kind = 2;
            address = field_value<std::uint32_t>(n.number(NodeAttribute::wMBus_Add)).value_or(0);
            message = msg::CheckSameWirelessAddress;
        } else {
            const NodeAddressing a = node_addressing(n);
            kind = a.uses_secondary() ? 1 : 0;
            address = (a.uses_secondary() ? a.secondary : a.primary).value_or(0);
            message = a.uses_secondary() ? msg::CheckSameIdentificationNumber : msg::CheckSamePrimaryAddress;
        }
        // The kind sits above bit 32 and the address below it; for example, wireless address 5
        // gives 2 << 32 | 5 = 8589934597.
        const auto [it, inserted] = first.try_emplace(kind << 32 | address, i);
        if (!inserted) out[i] = SameAddress{it->second, message};
    }
    return out;
}

// Checks each wired node's address against the wired nodes before it, as when a meter is added.
// Wireless nodes are skipped and never join `earlier`. The loop stops at the shorter of the
// windows' nodes and the source's nodes.
void meter_addresses(const CheckInput& in, Findings& f) {
    const auto nodes = in.c.network.nodes;
    const auto sources = in.source.nodes();
    const auto same = same_addresses(in);
    std::vector<Meter> earlier; // the addressing of the wired nodes before the one checked
    earlier.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size() && i < sources.size(); ++i) {
        if (node_wireless(sources[i])) continue; // polled by its wireless address
        const Meter& n = nodes[i];
        const std::string primary = std::to_string(n.Node_ID_Primary);
        const std::string secondary = std::to_string(n.Node_ID_Secondary);
        const MeterInput input{n.Enable, n.uses_secondary(), primary, secondary};
        const CheckResult r = check_meter_input(input, earlier, -1, MeterEdit::Add);
        // Two enabled meters at one address are reported with the meters that share it.
        if (r.failed() && !(r.message() == msg::NodeIdUsedByOther && same[i]))
            f.add(Severity::Error, Doc::Network, node_place(in, i), r.message());
        // Every wired node joins `earlier`, even one that failed, so later nodes are checked
        // against it.
        Meter& address = earlier.emplace_back();
        address.Node_ID_Type = n.Node_ID_Type;
        address.Node_ID_Primary = n.Node_ID_Primary;
        address.Node_ID_Secondary = n.Node_ID_Secondary;
    }
}

// Each variable's numeric fields are turned to text and checked as the variable window checks what
// was typed; each failing variable gives one error at its place.
void variables(const CheckInput& in, Findings& f) {
    const auto& nodes = in.c.network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t k = 0; k < nodes[i].values.size(); ++k) {
            const MeterValue& v = nodes[i].values[k];
            const std::string storage = std::to_string(v.Storage_Number), tariff = std::to_string(v.Tariff),
                              length = std::to_string(v.Length), position = std::to_string(v.Position),
                              unit = std::to_string(v.BACnet_EngUnit);
            const ValueInput input{nodes[i].by_position(),
                                   v.Type_Of_Data,
                                   v.Dimension,
                                   v.VIFE,
                                   v.BACnet_DataType,
                                   v.Post_Operation,
                                   storage,
                                   tariff,
                                   length,
                                   position,
                                   unit};
            if (const CheckResult r = check_value_input(input); r.failed())
                f.add(Severity::Error, Doc::Network, variable_place(in, i, k), r.message());
        }
}

void bdt_rows(const CheckInput& in, Findings& f) {
    if (in.c.bdt_reading.state != LoadState::Read) return;
    // Only the first failing row is reported, at the row r.row() gives.
    if (const CheckResult r = check_bdt_rows(in.c.bdt); r.failed()) {
        FindingPlace p;
        p.row = r.row();
        f.add(Severity::Error, Doc::Bdt, p, r.message());
    }
}

// --- The image -------------------------------------------------------------------------------------

void image_limits(const CheckInput& in, Findings& f) {
    if (in.c.pargen_reading.state == LoadState::Failed || in.c.network_reading.state == LoadState::Failed)
        return; // reported above; Update Device stops at the parser's message
    update::ImageBuilder builder;
    // The image is compiled from the ParGen XML and the included meters. A refusal gives one
    // error; each warning gives a warning with message 0, so its text is the builder's own.
    const update::BuildReport report = builder.Compile(in.c.dir, in.c.pargen_xml->root(), in.included);
    if (report.refusal)
        f.add(Severity::Error, Doc::Network, {}, msg::CheckImageRefused, one_line(*report.refusal));
    for (const std::string& w : report.warnings)
        f.add_text(Severity::Warning, Doc::Network, {}, 0, one_line(w));
}

void shared_names(const CheckInput& in, Findings& f) {
    const SharedObjectNames found =
        shared_object_names(device_object_names(in.included, in.c.pargen_xml->root()));
    // Each shared name gets its own warning, built from a set holding only that name with the same
    // name_length. The place shows the name in quotes, converted from Latin-1 to UTF-8.
    for (const SharedObjectName& name : found.shared) {
        SharedObjectNames one;
        one.name_length = found.name_length;
        one.shared.push_back(name);
        f.add_text(Severity::Warning, Doc::Network, item_place("\"" + utf8_from_latin1(name.name) + "\""),
                   msg::SharedNamesLead, shared_names_warning(one, f.texts()));
    }
}

// --- Meters and values -------------------------------------------------------------------------------

void same_polled_address(const CheckInput& in, Findings& f) {
    // One error for each later node sharing a key, placed at that node and naming the first
    // holder.
    const auto same = same_addresses(in);
    for (std::size_t i = 0; i < same.size(); ++i)
        if (same[i])
            f.add(Severity::Error, Doc::Network, node_place(in, i), same[i]->message,
                  place_words(node_place(in, same[i]->other)).substr(5)); // "node " is the message's
}

void meters_without_variables(const CheckInput& in, Findings& f) {
    const auto nodes = in.source.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (node_enabled(nodes[i]) && !node_included(nodes[i]))
            f.add(Severity::Warning, Doc::Network, node_place(in, i), msg::CheckNoEnabledVariable);
}

// By what the device gets: a value without BACnet_EngUnits (as the scan's save writes them) gets
// no-units, though the network window shows its type's usual unit.
void units_left_at_no_units(const CheckInput& in, Findings& f) {
    const auto nodes = in.source.nodes();
    // Source nodes and included meters are walked in step: k advances only on included nodes and n
    // only on enabled variables. So in.included and m.values must list exactly those, in the same
    // order. The place uses j, the variable's index among all its node's variables.
    for (std::size_t i = 0, k = 0; i < nodes.size(); ++i) {
        if (!node_included(nodes[i])) continue;
        const IncludedMeter& m = in.included[k++];
        const auto variables = nodes[i].variables();
        for (std::size_t j = 0, n = 0; j < variables.size(); ++j) {
            if (!variable_enabled(variables[j])) continue;
            const IncludedValue& v = m.values[n++];
            if (v.BACnet_EngUnit != list_code::NoUnits) continue;
            const ObjectKind kind =
                variable_object_kind(m.Var_Type, v.Dimension, v.Type_Of_Data, v.VIFE, v.BACnet_DataType);
            if (kind != ObjectKind::AnalogInput) continue; // only analog inputs carry units
            const std::uint16_t usual = default_engineering_unit(v.Type_Of_Data, v.VIFE);
            if (usual == list_code::NoUnits) continue;
            std::string detail = std::string(eng_unit_name(usual)) + " (" + std::to_string(usual) + ")";
            // The extra text is added only when the document itself has no BACnet_EngUnits
            // attribute.
            if (!variables[j].has(VariableAttribute::BACnet_EngUnits))
                detail += f.texts()[msg::CheckUnitsMissing];
            f.add(Severity::Warning, Doc::Network, variable_place(in, i, j), msg::CheckUnitsLeftAtNoUnits,
                  detail);
        }
    }
}

// --- What the program reads differently ------------------------------------------------------------------

template <typename Key>
void own_texts_read_differently(const KeptFromDocument& kept, const FindingPlace& place, Findings& f) {
    for (const KeptFromDocument::OwnText& o : kept.own_texts) {
        // A text that reads as the value read is only written otherwise ("0x10", "01").
        if (attribute_number(o.text.c_str()) == o.value) continue;
        FindingPlace p = place;
        p.item = std::string(attribute_name(static_cast<Key>(o.attribute)));
        f.add(Severity::Error, Doc::Network, p, msg::CheckReadDifferently,
              o.text + f.texts()[msg::CheckReadAs] + std::to_string(o.value));
    }
}

bool known_attribute(std::string_view name, bool node) {
    if (node)
        return std::find(NodeAttributeNames.begin(), NodeAttributeNames.end(), name) !=
               NodeAttributeNames.end();
    // Variable records also accept the three Modbus-register, scale and swap names besides the
    // variable attribute list.
    return std::find(VariableAttributeNames.begin(), VariableAttributeNames.end(), name) !=
               VariableAttributeNames.end() ||
           name == ModRegAttributeName || name == ModScaleAttributeName || name == SwapAttributeName;
}

void unknown_attributes(const KeptFromDocument& kept, bool node, const FindingPlace& place, Findings& f) {
    for (const auto& [name, text] : kept.attributes) {
        if (known_attribute(name, node)) continue; // another product's, or a later repeat of a name
        FindingPlace p = place;
        p.item = name;
        f.add(Severity::Warning, Doc::Network, p, msg::CheckUnknownAttribute, name + "=\"" + text + "\"");
    }
}

// Ties a variable attribute to its MeterValue field, by member pointer, and to the function
// returning that list's entries; network_outside_lists walks variable_lists.
struct ListField {
    VariableAttribute attribute;
    std::int32_t MeterValue::*field;
    ListEntries (*list)();
};
constexpr ListField variable_lists[] = {
    {VariableAttribute::Type, &MeterValue::Type_Of_Data, types_of_data},
    {VariableAttribute::Fun_Field, &MeterValue::Function_Field, function_fields},
    {VariableAttribute::Dim, &MeterValue::Dimension, dimensions},
    {VariableAttribute::Unit, &MeterValue::unit, unit_numbers},
};

void outside_list(std::int64_t value, ListEntries list, std::string_view attribute, const FindingPlace& place,
                  Findings& f) {
    // Valid positions run from 0 to size-1: with a list of 4 entries, 4 gives "<name>=4 (0 to 3)".
    if (value >= 0 && static_cast<std::size_t>(value) < list.size()) return;
    FindingPlace p = place;
    p.item = std::string(attribute);
    f.add(Severity::Error, Doc::Network, p, msg::CheckOutsideList,
          std::string(attribute) + "=" + std::to_string(value) + " (0 to " + std::to_string(list.size() - 1) +
              ")");
}

// Calls f(place, kept, is_node) for every node and variable of the network, in document order.
template <typename F> void for_each_record(const CheckInput& in, F&& f) {
    const auto& nodes = in.c.network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The node's own call gets a null variable pointer and comes before its variables' calls.
        f(node_place(in, i), nodes[i], nullptr);
        for (std::size_t k = 0; k < nodes[i].values.size(); ++k)
            f(variable_place(in, i, k), nodes[i], &nodes[i].values[k]);
    }
}

void network_read_differently(const CheckInput& in, Findings& f) {
    for_each_record(in, [&](const FindingPlace& p, const Meter& n, const MeterValue* v) {
        if (v)
            own_texts_read_differently<VariableAttribute>(v->kept, p, f);
        else
            own_texts_read_differently<NodeAttribute>(n.kept, p, f);
    });
}

void network_outside_lists(const CheckInput& in, Findings& f) {
    for_each_record(in, [&](const FindingPlace& p, const Meter& n, const MeterValue* v) {
        // A node record checks only its swap kind; returning the void call ends the lambda there.
        if (!v) return outside_list(n.Swap_Ident, swap_kinds(), attribute_name(NodeAttribute::Swap_IN), p, f);
        for (const ListField& l : variable_lists)
            outside_list(v->*l.field, l.list(), attribute_name(l.attribute), p, f);
        outside_list(v->BACnet_DataType, bacnet_data_types(),
                     attribute_name(VariableAttribute::BACnet_DataType), p, f);
        outside_list(v->Post_Operation, post_operations(), attribute_name(VariableAttribute::Post_Operation),
                     p, f);
    });
}

void network_unknown_attributes(const CheckInput& in, Findings& f) {
    for_each_record(in, [&](const FindingPlace& p, const Meter& n, const MeterValue* v) {
        // `!v` is true for node records, so they are tested against the node attribute names.
        unknown_attributes(v ? v->kept : n.kept, !v, p, f);
    });
}

// The elements the communication parameters' writer writes, for every variant.
std::vector<std::string> pargen_element_names() {
    // Writes a ParGen document for each of the two BACnet types and gathers the distinct element
    // names of their roots, so elements only one variant writes are known too.
    std::vector<std::string> names;
    for (int type : {TypeBACnetIP, TypeMSTPEth2}) {
        ParGen p;
        p.BACnet_Type = type;
        pugi::xml_document doc;
        build_pargen(doc, p);
        for (pugi::xml_node e : xml::root_of(doc).children())
            if (std::find(names.begin(), names.end(), e.name()) == names.end()) names.emplace_back(e.name());
    }
    return names;
}

void pargen_unknown_elements(const CheckInput& in, Findings& f) {
    // Built once on the first call and reused afterwards.
    static const std::vector<std::string> known = pargen_element_names();
    for (pugi::xml_node e : in.c.pargen_xml->root().children()) {
        // Comments, text and other non-element children are skipped.
        if (e.type() != pugi::node_element) continue;
        if (std::find(known.begin(), known.end(), e.name()) != known.end()) continue;
        f.add(Severity::Warning, Doc::ParGen, item_place(e.name()), msg::CheckUnknownElement, e.name());
    }
}

void bdt_unknown_content(const CheckInput& in, Findings& f) {
    if (in.c.bdt_reading.state != LoadState::Read) return;
    // Every one of the table's rows is visited, whatever it holds, and shown numbered from 1.
    for (std::size_t r = 0; r < BdtTable::Rows; ++r) {
        FindingPlace p;
        p.row = static_cast<int>(r + 1);
        for (const auto& [name, text] : in.c.bdt.other_attributes(r)) {
            p.item = name;
            f.add(Severity::Warning, Doc::Bdt, p, msg::CheckUnknownAttribute, name + "=\"" + text + "\"");
        }
    }
}

// --- The table ---------------------------------------------------------------------------------------

struct Check {
    std::string_view name;
    void (*run)(const CheckInput&, Findings&);
};

// clang-format off
constexpr Check checks[] = {
    {"document-unreadable",        unreadable_documents},
    {"communication-parameters",   communication_parameters},
    {"meter-address",              meter_addresses},
    {"variable",                   variables},
    {"bdt-row",                    bdt_rows},
    {"image-limits",               image_limits},
    {"object-name-repeated",       shared_names},
    {"same-polled-address",        same_polled_address},
    {"meter-without-variables",    meters_without_variables},
    {"units-left-at-no-units",     units_left_at_no_units},
    {"read-differently",           network_read_differently},
    {"value-outside-list",         network_outside_lists},
    {"network-unknown-attribute",  network_unknown_attributes},
    {"pargen-unknown-element",     pargen_unknown_elements},
    {"bdt-unknown-attribute",      bdt_unknown_content},
};
// clang-format on

} // namespace

std::vector<Finding> check_configuration(const Configuration& configuration, const LanguageTable& texts) {
    std::vector<Finding> out;
    const CheckInput in{configuration, texts, *configuration.network_source, configuration.included};
    Findings findings(texts, out);
    // The order of `checks` is the order of the findings.
    for (const Check& c : checks) {
        findings.check = c.name;
        c.run(in, findings);
    }
    return out;
}

std::vector<Finding> check_configuration(const Configuration& configuration) {
    static const LanguageTable english;
    return check_configuration(configuration, english);
}

// Warnings alone give false, as does an empty list.
bool has_error(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

} // namespace gw

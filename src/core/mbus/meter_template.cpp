/*
 * Turns a list of meter numbers into positions, plans copying one meter's values onto other meters
 * of the network, and writes that plan out as a preview. parse_meter_numbers supplies the
 * zero-based positions that plan_template takes as `from` and `to`. plan_template refuses a target
 * that is the template itself or whose recorded kind differs, and notes any pair whose kind is not
 * recorded. For each target it does not refuse, it builds the new meter and a list of per-value
 * differences. template_preview and the changes_anything methods only read the finished plan, and
 * plan.nodes holds the whole network with each planned target replaced.
 */
#include "core/mbus/meter_template.hpp"

#include <algorithm>
#include <array>

#include "core/common/parse_int.hpp"
#include "core/mbus/meter_table.hpp"
#include "core/mbus/network_source.hpp"
#include "core/mbus/tree_labels.hpp"

namespace gw {

namespace {

// `position` is zero-based but shown from 1, so position 2 gives "meter 3" followed by the quoted
// label.
std::string meter_words(const Meter& m, std::size_t position) {
    return "meter " + std::to_string(position + 1) + " \"" + node_label(m) + "\"";
}

// Manufacturer, medium and version as the document records them (a radio meter's attributes); nothing
// when it records none of them.
struct Kind {
    // Index 0 is the manufacturer, 1 the medium and 2 the version, matching the order of `keys` in
    // kind_of and `names` in kind_words.
    std::array<std::optional<std::string>, 3> fields;
    // A kind counts as recorded when any one of the three fields is present.
    bool recorded() const { return fields[0] || fields[1] || fields[2]; }
};

Kind kind_of(const Meter& m) {
    static constexpr std::array keys = {NodeAttribute::wMBus_ManID, NodeAttribute::wMBus_DevType,
                                        NodeAttribute::wMBus_Ver};
    Kind k;
    // Only the first attribute of each name fills its field; the `!k.fields[i]` test ignores later
    // duplicates.
    for (const auto& [name, value] : m.kept.attributes)
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!k.fields[i] && name == attribute_name(keys[i])) k.fields[i] = value;
    return k;
}

// Two absent fields match and one absent field does not; texts that parse_int reads as the same
// number match however they are written, and any other texts must be equal character for
// character.
bool same_field(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    const auto na = parse_int(*a), nb = parse_int(*b);
    return na && nb ? *na == *nb : *a == *b;
}

// All three fields always appear, with "(none)" in place of a missing one, so the two kinds in a
// refusal line up field by field.
std::string kind_words(const Kind& k) {
    static constexpr std::array names = {"manufacturer ", "medium ", "version "};
    std::string s;
    for (std::size_t i = 0; i < k.fields.size(); ++i) {
        if (i) s += ", ";
        s += names[i];
        s += k.fields[i] ? *k.fields[i] : std::string("(none)");
    }
    return s;
}

// The source's name for a target: the source meter's description at its start becomes the target's.
std::string name_for(const std::string& name, const Meter& source, const Meter& target) {
    // An empty source description leaves the name alone, because every name starts with the empty
    // string; for example, with source "Heat 1" and target "Heat 2", the name "Heat 1 energy"
    // becomes "Heat 2 energy".
    if (!source.Description.empty() && name.starts_with(source.Description))
        return target.Description + name.substr(source.Description.size());
    return name;
}

std::vector<FieldChange> field_changes(const Meter& mb, const MeterValue& b, const Meter& ma,
                                       const MeterValue& a) {
    std::vector<FieldChange> out;
    // The columns are compared by index, so the two lists are expected to have the same columns in
    // the same order; a column that differs is recorded under the name from the before list.
    const auto before = value_columns(mb, b);
    const auto after = value_columns(ma, a);
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k].second != after[k].second)
            out.push_back({std::string(before[k].first), before[k].second, after[k].second});
    return out;
}

} // namespace

// A change of "Variables List" alone counts, and so does any value that is added, removed or
// changed.
bool TemplateTarget::changes_anything() const {
    if (!meter_fields.empty()) return true;
    for (const ValueChange& v : values)
        if (v.kind != ValueChange::Kind::Unchanged) return true;
    return false;
}

bool TemplatePlan::changes_anything() const {
    for (const TemplateTarget& t : targets)
        if (t.changes_anything()) return true;
    return false;
}

// Positions come out zero-based, in the order first named, with repeats dropped; for example,
// "2,5,7-9,5" with count 10 gives 1, 4, 6, 7, 8.
std::optional<std::vector<std::size_t>> parse_meter_numbers(std::string_view text, std::size_t count,
                                                            std::string& error) {
    std::vector<std::size_t> out;
    auto number = [&](std::string_view s) -> std::optional<std::size_t> {
        const auto n = parse_int(s);
        // A count of 0 rejects every number; the cast happens only after the check that *n is at
        // least 1, so it never sees a negative value.
        if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > count) {
            error = "\"" + std::string(s) + "\" is not a meter of the network (1 to " +
                    std::to_string(count) + ")";
            return std::nullopt;
        }
        return static_cast<std::size_t>(*n - 1);
    };
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // The dash is looked for from the second character, so "-3" is read as the number -3 and
        // refused as out of range rather than treated as a range.
        const std::size_t dash = entry.find('-', 1);
        const auto first = number(entry.substr(0, dash));
        if (!first) return std::nullopt;
        std::size_t last = *first;
        if (dash != std::string_view::npos) {
            const auto l = number(entry.substr(dash + 1));
            if (!l) return std::nullopt;
            // A reversed range such as "9-7" is refused rather than read as empty.
            if (*l < *first) {
                error = "\"" + std::string(entry) + "\" is not a range of meters";
                return std::nullopt;
            }
            last = *l;
        }
        for (std::size_t k = *first; k <= last; ++k)
            if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

// `from` and every entry of `to` must be positions in `nodes`, because they are indexed without a
// check.
TemplatePlan plan_template(std::span<const Meter> nodes, std::size_t from, std::span<const std::size_t> to) {
    TemplatePlan plan;
    plan.nodes.assign(nodes.begin(), nodes.end());
    const Meter& source = nodes[from];
    plan.source = meter_words(source, from);
    const Kind source_kind = kind_of(source);
    for (std::size_t t : to) {
        const Meter& before = nodes[t];
        if (t == from) {
            plan.refusals.push_back(meter_words(before, t) + " is the template itself");
            continue;
        }
        const Kind kind = kind_of(before);
        // The three fields are compared only when both meters record a kind; a mismatch in any one
        // field refuses the target.
        if (source_kind.recorded() && kind.recorded()) {
            bool same = true;
            for (std::size_t i = 0; i < kind.fields.size(); ++i)
                same = same && same_field(source_kind.fields[i], kind.fields[i]);
            if (!same) {
                plan.refusals.push_back(meter_words(before, t) + " is another kind of meter (" +
                                        kind_words(kind) + ") than " + plan.source + " (" +
                                        kind_words(source_kind) + ")");
                continue;
            }
        } else {
            // The note names the target when only the source records a kind, and the source
            // otherwise. The duplicate check stops an unrecorded source from giving one identical
            // note per target.
            std::string note = "The document does not record the manufacturer, medium and version of " +
                               (source_kind.recorded() ? meter_words(before, t) : plan.source) +
                               ": make sure the meters are of one kind.";
            if (std::find(plan.notes.begin(), plan.notes.end(), note) == plan.notes.end())
                plan.notes.push_back(std::move(note));
        }

        // Starting from a copy of the target keeps its address, description and other meter
        // fields, so only Var_List_Type and the values come from the source.
        Meter after = before;
        after.Var_List_Type = source.Var_List_Type;
        after.values.clear();
        for (std::size_t k = 0; k < source.values.size(); ++k) {
            MeterValue v = source.values[k];
            v.Description = name_for(v.Description, source, before);
            // What the target's value kept from the document stays in its place; an added value has none.
            v.kept = k < before.values.size() ? before.values[k].kept : KeptFromDocument{};
            after.values.push_back(std::move(v));
        }

        TemplateTarget target;
        target.meter = t;
        target.label = meter_words(before, t);
        if (after.Var_List_Type != before.Var_List_Type)
            target.meter_fields.push_back({"Variables List", std::to_string(before.Var_List_Type),
                                           std::to_string(after.Var_List_Type)});
        // `after` always has as many values as the source; indexes past the target's old count are
        // Added, indexes past the new count are Removed, and the rest are compared.
        const std::size_t common = std::min(before.values.size(), after.values.size());
        for (std::size_t k = 0; k < std::max(before.values.size(), after.values.size()); ++k) {
            ValueChange c;
            c.number = k + 1;
            if (k >= before.values.size()) {
                c.kind = ValueChange::Kind::Added;
                c.description = after.values[k].Description;
            } else if (k >= common) {
                c.kind = ValueChange::Kind::Removed;
                c.description = before.values[k].Description;
            } else {
                c.description = after.values[k].Description;
                c.fields = field_changes(before, before.values[k], after, after.values[k]);
                // A value whose columns all match still counts as Changed when the whole values
                // differ; the preview then reports it as "what the document kept of it".
                c.kind = c.fields.empty() && before.values[k] == after.values[k]
                             ? ValueChange::Kind::Unchanged
                             : ValueChange::Kind::Changed;
            }
            target.values.push_back(std::move(c));
        }
        // The target is replaced in plan.nodes even when nothing changes.
        plan.nodes[t] = std::move(after);
        plan.targets.push_back(std::move(target));
    }
    return plan;
}

// The preview lists the source, then refusals, notes and targets in that order; a refused meter
// appears only among the refusals.
std::string template_preview(const TemplatePlan& plan) {
    std::string out = "Template: " + plan.source + "\n";
    for (const std::string& r : plan.refusals)
        out += "Refused: " + r + "\n";
    for (const std::string& n : plan.notes)
        out += "Note: " + n + "\n";
    for (const TemplateTarget& t : plan.targets) {
        if (!t.changes_anything()) {
            out += t.label + ": no change\n";
            continue;
        }
        out += t.label + ":\n";
        for (const FieldChange& f : t.meter_fields)
            out += "  " + f.field + ": " + f.before + " -> " + f.after + "\n";
        // Unchanged variables are not listed one by one but summed into one closing line for the
        // target.
        std::size_t unchanged = 0;
        for (const ValueChange& v : t.values) {
            const std::string head = "  variable " + std::to_string(v.number) + " \"" + v.description + "\"";
            switch (v.kind) {
            case ValueChange::Kind::Unchanged:
                ++unchanged;
                break;
            case ValueChange::Kind::Added:
                out += head + ": added\n";
                break;
            case ValueChange::Kind::Removed:
                out += head + ": removed\n";
                break;
            case ValueChange::Kind::Changed: {
                out += head + ":";
                if (v.fields.empty()) out += " what the document kept of it";
                for (std::size_t k = 0; k < v.fields.size(); ++k)
                    out += (k ? "; " : " ") + v.fields[k].field + " \"" + v.fields[k].before + "\" -> \"" +
                           v.fields[k].after + "\"";
                out += "\n";
                break;
            }
            }
        }
        if (unchanged) out += "  " + std::to_string(unchanged) + " variable(s) unchanged\n";
    }
    return out;
}

} // namespace gw

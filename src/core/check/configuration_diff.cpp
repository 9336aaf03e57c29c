/*
 * Compares two ConfigurationViews and lists the Changes from a to b. Settings are compared field
 * by field. Meters are paired by address and then by identification number, with their fields and
 * variables compared in turn, and BDT rows are paired by position. pair_up matches each item of b
 * to an item of a, and moved marks matched meters that fall outside a longest run kept in a's
 * order. diff_fields reports every differing field, giving an empty value on the side that lacks
 * it. Changes come as settings, then meters in b's order with their variables, then removed
 * meters, then BDT rows.
 */
#include "core/check/configuration_diff.hpp"

#include <algorithm>
#include <map>
#include <span>

namespace gw {

namespace {

using Kind = Change::Kind;

// An empty label adds nothing; "Boiler" gives ` ("Boiler")`.
std::string quoted_label(const std::string& label) {
    return label.empty() ? std::string() : " (\"" + label + "\")";
}

std::string meter_where(const ViewMeter& m) {
    return "meter " + m.address + quoted_label(m.label);
}

// Field by field, by name; a name both sides hold several times pairs up in order.
void diff_fields(const ViewFields& a, const ViewFields& b, const std::string& area, const std::string& where,
                 std::vector<Change>& out) {
    // Both sides usually list the same names in the same order.
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && a[same].name == b[same].name) {
        if (a[same].value != b[same].value)
            out.push_back({Kind::Changed, area, where, b[same].name, a[same].value, b[same].value});
        ++same;
    }
    // When every field paired in the common prefix, nothing is left to match.
    if (same == a.size() && same == b.size()) return;
    std::vector<bool> used(a.size());
    std::fill(used.begin(), used.begin() + same, true);
    // Each remaining field of b takes the first unused field of a with its name. For example, with
    // a = {x=1, y=2} and b = {y=2, z=3}, y pairs without change, z is reported as "" to 3, and x
    // as 1 to "".
    for (const ViewField& fb : std::span(b).subspan(same)) {
        std::size_t i = 0;
        while (i < a.size() && (used[i] || a[i].name != fb.name))
            ++i;
        if (i == a.size()) {
            out.push_back({Kind::Changed, area, where, fb.name, "", fb.value});
            continue;
        }
        used[i] = true;
        if (a[i].value != fb.value)
            out.push_back({Kind::Changed, area, where, fb.name, a[i].value, fb.value});
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!used[i]) out.push_back({Kind::Changed, area, where, a[i].name, a[i].value, ""});
}

// Pairs b's items with a's: first those `same` pairs (in order), then the rest of each side by position.
// Returns, for each item of b, the item of a it stands for (or npos).
template <typename T, typename Same>
std::vector<std::size_t> pair_up(const std::vector<T>& a, const std::vector<T>& b, Same same,
                                 bool by_position) {
    constexpr std::size_t none = std::string::npos;
    std::vector<std::size_t> of_b(b.size(), none);
    std::vector<bool> used(a.size());
    // First pass, greedy in b's order: each item of b takes the first unused item of a that `same`
    // accepts.
    for (std::size_t j = 0; j < b.size(); ++j)
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!used[i] && same(a[i], b[j])) {
                of_b[j] = i;
                used[i] = true;
                break;
            }
    // Second pass: unpaired items of b take the unused items of a in order, until a runs out.
    if (by_position) {
        std::size_t i = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (of_b[j] != none) continue;
            while (i < a.size() && used[i])
                ++i;
            if (i == a.size()) break;
            of_b[j] = i;
            used[i] = true;
        }
    }
    return of_b;
}

// The matched items of b that are out of the order of the others: all but a longest run in a's order.
std::vector<bool> moved(const std::vector<std::size_t>& of_b) {
    // Example: of_b = {2, 0, 1}. The longest run is the items of b at 1 and 2 (a's 0 and 1), so
    // only the item of b at 0 is moved. A strict > keeps the earlier run on ties. With nothing
    // matched, best stays npos and nothing is marked.
    std::vector<std::size_t> js; // the matched items of b, in b's order
    for (std::size_t j = 0; j < of_b.size(); ++j)
        if (of_b[j] != std::string::npos) js.push_back(j);
    // Longest increasing subsequence of a's positions, quadratic: a network holds some hundred meters.
    std::vector<std::size_t> length(js.size(), 1), before(js.size(), std::string::npos);
    std::size_t best = std::string::npos;
    for (std::size_t k = 0; k < js.size(); ++k) {
        for (std::size_t l = 0; l < k; ++l)
            if (of_b[js[l]] < of_b[js[k]] && length[l] + 1 > length[k]) {
                length[k] = length[l] + 1;
                before[k] = l;
            }
        if (best == std::string::npos || length[k] > length[best]) best = k;
    }
    std::vector<bool> out(of_b.size(), false);
    for (std::size_t j : js)
        out[j] = true;
    for (std::size_t k = best; k != std::string::npos; k = before[k])
        out[js[k]] = false;
    return out;
}

void diff_variables(const ViewMeter& a, const ViewMeter& b, const std::string& where,
                    std::vector<Change>& out) {
    // Variables pair first by label, then by position.
    const auto of_b = pair_up(
        a.variables, b.variables,
        [](const ViewVariable& x, const ViewVariable& y) { return x.label == y.label; }, true);
    std::vector<bool> used(a.variables.size());
    const auto variable_where = [&](std::size_t index, const ViewVariable& v) {
        // Matched and added variables are numbered by b's index, removed ones by a's.
        return where + ", variable " + std::to_string(index + 1) + quoted_label(v.label);
    };
    for (std::size_t j = 0; j < b.variables.size(); ++j) {
        if (of_b[j] == std::string::npos) {
            out.push_back({Kind::Added, "variable", variable_where(j, b.variables[j]), "", "", ""});
            continue;
        }
        used[of_b[j]] = true;
        diff_fields(a.variables[of_b[j]].fields, b.variables[j].fields, "variable",
                    variable_where(j, b.variables[j]), out);
    }
    for (std::size_t i = 0; i < a.variables.size(); ++i)
        if (!used[i])
            out.push_back({Kind::Removed, "variable", variable_where(i, a.variables[i]), "", "", ""});
}

} // namespace

std::string_view change_kind_name(Change::Kind kind) {
    switch (kind) {
    case Kind::Added:
        return "added";
    case Kind::Removed:
        return "removed";
    case Kind::Changed:
        return "changed";
    case Kind::Moved:
        return "moved";
    }
    // A value outside the enum gives an empty name.
    return {};
}

std::vector<Change> diff_configurations(const ConfigurationView& a, const ConfigurationView& b) {
    std::vector<Change> out;
    diff_fields(a.settings, b.settings, "setting", "", out);

    // Meters: by address, then by an identification number only one unmatched meter of each side carries.
    std::vector<std::size_t> of_b = pair_up(
        a.meters, b.meters, [](const ViewMeter& x, const ViewMeter& y) { return x.address == y.address; },
        false);
    // Counts, for each identification, the meters of each side that the address pass left
    // unpaired.
    std::map<std::uint64_t, std::pair<int, int>> carriers; // identification: unmatched meters of a and of b
    std::vector<bool> a_matched(a.meters.size());
    for (std::size_t j = 0; j < b.meters.size(); ++j)
        if (of_b[j] != std::string::npos) a_matched[of_b[j]] = true;
    for (std::size_t i = 0; i < a.meters.size(); ++i)
        if (!a_matched[i] && a.meters[i].identification) ++carriers[*a.meters[i].identification].first;
    for (std::size_t j = 0; j < b.meters.size(); ++j)
        if (of_b[j] == std::string::npos && b.meters[j].identification)
            ++carriers[*b.meters[j].identification].second;
    for (std::size_t j = 0; j < b.meters.size(); ++j) {
        if (of_b[j] != std::string::npos || !b.meters[j].identification) continue;
        const std::uint64_t id = *b.meters[j].identification;
        // Only an identification carried by exactly one unpaired meter on each side pairs them.
        // For example, two unpaired meters of a with one identification keep that identification
        // from pairing at all.
        if (carriers[id] != std::pair<int, int>{1, 1}) continue;
        for (std::size_t i = 0; i < a.meters.size(); ++i)
            if (!a_matched[i] && a.meters[i].identification == id) {
                of_b[j] = i;
                a_matched[i] = true;
            }
    }

    // Moves are judged only after both pairings.
    const std::vector<bool> out_of_order = moved(of_b);
    for (std::size_t j = 0; j < b.meters.size(); ++j) {
        const ViewMeter& mb = b.meters[j];
        if (of_b[j] == std::string::npos) {
            out.push_back({Kind::Added, "meter", meter_where(mb), "", "", ""});
            continue;
        }
        const ViewMeter& ma = a.meters[of_b[j]];
        const std::string where = meter_where(mb);
        // The position change shows a's and b's one-based node numbers.
        if (out_of_order[j])
            out.push_back({Kind::Moved, "meter", where, "position", "node " + std::to_string(of_b[j] + 1),
                           "node " + std::to_string(j + 1)});
        // This can differ only for meters that were paired by identification.
        if (ma.address != mb.address)
            out.push_back({Kind::Changed, "meter", where, "address", ma.address, mb.address});
        diff_fields(ma.fields, mb.fields, "meter", where, out);
        diff_variables(ma, mb, where, out);
    }
    for (std::size_t i = 0; i < a.meters.size(); ++i)
        if (!a_matched[i]) out.push_back({Kind::Removed, "meter", meter_where(a.meters[i]), "", "", ""});

    const std::size_t rows = std::max(a.bdt_rows.size(), b.bdt_rows.size());
    // Rows beyond a's count are added, rows beyond b's count removed; common rows are compared
    // field by field.
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string where = "row " + std::to_string(r + 1);
        if (r >= a.bdt_rows.size())
            out.push_back({Kind::Added, "BDT row", where, "", "", ""});
        else if (r >= b.bdt_rows.size())
            out.push_back({Kind::Removed, "BDT row", where, "", "", ""});
        else
            diff_fields(a.bdt_rows[r], b.bdt_rows[r], "BDT row", where, out);
    }
    return out;
}

} // namespace gw

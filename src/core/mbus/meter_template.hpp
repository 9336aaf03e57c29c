#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mbus/network_model.hpp"

namespace gw {

// A meter's values copied onto other meters of the same kind, as a template: each target gets the source's
// list of values (what is read, the BACnet kind, unit, name, scaling) and its "Variables List"
// arrangement, which decides the kinds. A name that begins with the source meter's own description begins
// with the target's instead. What a target's value kept from the document (attributes of other products,
// such as the register a scan gave it) stays with the value in its place.

struct FieldChange {
    std::string field;
    std::string before;
    std::string after;
};

struct ValueChange {
    enum class Kind { Unchanged, Changed, Added, Removed };
    Kind kind = Kind::Unchanged;
    std::size_t number = 0;          // from 1
    std::string description;         // the name it has after (before, when removed)
    std::vector<FieldChange> fields; // of a changed value
};

struct TemplateTarget {
    std::size_t meter = 0; // position in the network
    std::string label;     // "meter 3 "ID 7 - Heat 3""
    std::vector<FieldChange> meter_fields;
    std::vector<ValueChange> values;

    bool changes_anything() const;
};

struct TemplatePlan {
    std::vector<Meter> nodes; // the network with the template applied
    std::string source;       // the source meter's words
    std::vector<TemplateTarget> targets;
    // Why the template cannot be applied (a target of another kind of meter, the source among the
    // targets); nothing may be applied then.
    std::vector<std::string> refusals;
    // What the preview should tell besides: meters whose kind the document does not record.
    std::vector<std::string> notes;

    bool ok() const { return refusals.empty(); }
    bool changes_anything() const;
};

// The meters a list of numbers names, such as "2,5,7-12" (from 1), as positions; nothing, with `error`
// set, when an entry is not a number or range of meters of a network of `count`.
std::optional<std::vector<std::size_t>> parse_meter_numbers(std::string_view text, std::size_t count,
                                                            std::string& error);

// The plan of copying meter `from` onto `to` (positions in `nodes`). Meters are of one kind when the
// document records the same manufacturer, medium (device type) and version of both (wMBus_ManID,
// wMBus_DevType, wMBus_Ver); a pair of which one records none is noted, not refused, as a wired meter's
// kind is not in the document.
TemplatePlan plan_template(std::span<const Meter> nodes, std::size_t from, std::span<const std::size_t> to);

// The preview, one line per change, for the CLI and the window.
std::string template_preview(const TemplatePlan& plan);

} // namespace gw

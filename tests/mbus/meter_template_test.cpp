/*
 * Checks copying one meter's variables onto others: the network is read from XML built by the
 * helpers below, parse_meter_numbers turns typed meter numbers into zero-based positions,
 * plan_template builds the copied nodes with refusals, notes and per-field changes, and
 * template_preview renders that plan as text. Nodes that are left out or already match must come
 * back equal to the input.
 */
#include "core/mbus/meter_template.hpp"

#include <gtest/gtest.h>

#include "core/mbus/network_document.hpp"

namespace gw {
namespace {

std::vector<Meter> network(const std::string& body) {
    Loaded<NetworkDocument> r = read_network_text("<M-Bus_Network>" + body + "</M-Bus_Network>", "M_Bus.xml");
    EXPECT_TRUE(r.found()) << r.message();
    return std::move(r).value().nodes;
}

// Each variable is enabled with Fun_Field 0 and Dim 2; more is pasted verbatim into the tag, so it
// starts with a space, as in the ModReg and Post_Operation uses below.
std::string var(const std::string& desc, int type, int unit, const std::string& more = "") {
    return "<Variabile Enable=\"1\" Desc=\"" + desc + "\" Type=\"" + std::to_string(type) +
           "\" Fun_Field=\"0\" Dim=\"2\" BACnet_EngUnits=\"" + std::to_string(unit) + "\"" + more + "/>";
}

// vars becomes the element's content, so an empty string gives a meter without variables.
std::string node(const std::string& desc, int address, const std::string& vars,
                 const std::string& more = "") {
    return "<Nodo Descrizione=\"" + desc + "\" ID_Primary=\"" + std::to_string(address) + "\"" + more + ">" +
           vars + "</Nodo>";
}

TEST(MeterTemplate, CopiesTheValuesRenamedAndPreviewsEachChange) {
    const std::vector<Meter> nodes =
        network(node("Heat 1", 1,
                     var("Heat 1 Energy", 0, 19) + var("Volume", 2, 80) +
                         var("Heat 1 Flow", 8, 135, " Post_Operation=\"1\"")) +
                // The register a scan gave the first value stays with it.
                node("Heat 2", 2, var("Heat 2 Energy", 0, 18, " ModReg=\"40010\"") + var("Volume", 2, 80)) +
                node("Heat 3", 3,
                     var("Heat 3 Energy", 0, 19) + var("Volume", 2, 80) +
                         var("Heat 3 Flow", 8, 135, " Post_Operation=\"1\"") + var("Old", 0, 19)) +
                node("Heat 4", 4,
                     var("Heat 4 Energy", 0, 19) + var("Volume", 2, 80) +
                         var("Heat 4 Flow", 8, 135, " Post_Operation=\"1\"")));

    std::string error;
    // "2-4" over four meters gives positions 1, 2 and 3; position 0, the template, is passed
    // separately.
    const auto to = parse_meter_numbers("2-4", nodes.size(), error);
    ASSERT_TRUE(to) << error;
    const TemplatePlan plan = plan_template(nodes, 0, *to);
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan.changes_anything());

    // Meter 2's energy takes the template's unit 19 and its name, with "Heat 1" swapped for "Heat
    // 2", and keeps its ModReg; the flow it lacked is added with nothing kept.
    const Meter& two = plan.nodes[1];
    ASSERT_EQ(two.values.size(), 3u);
    EXPECT_EQ(two.values[0].Description, "Heat 2 Energy");
    EXPECT_EQ(two.values[0].BACnet_EngUnit, 19);
    EXPECT_EQ(two.values[0].kept.attributes,
              (std::vector<std::pair<std::string, std::string>>{{"ModReg", "40010"}}));
    EXPECT_EQ(two.values[1].Description, "Volume");
    EXPECT_EQ(two.values[2].Description, "Heat 2 Flow");
    EXPECT_TRUE(two.values[2].kept.empty());
    // Meter 4 already matched and the template is untouched.
    EXPECT_EQ(plan.nodes[3], nodes[3]);
    EXPECT_EQ(plan.nodes[0], nodes[0]);

    // Changed variables are listed by their 1-based number and the rest counted as unchanged; the
    // note appears because the template records no manufacturer, medium and version.
    EXPECT_EQ(
        template_preview(plan),
        "Template: meter 1 \"ID 1 - Heat 1\"\n"
        "Note: The document does not record the manufacturer, medium and version of meter 1 \"ID 1 - Heat "
        "1\": "
        "make sure the meters are of one kind.\n"
        "meter 2 \"ID 2 - Heat 2\":\n"
        "  variable 1 \"Heat 2 Energy\": BACnet Eng. Unit \"18\" -> \"19\"; Unit Name \"watt-hours\" -> "
        "\"kilowatt-hours\"\n"
        "  variable 3 \"Heat 2 Flow\": added\n"
        "  1 variable(s) unchanged\n"
        "meter 3 \"ID 3 - Heat 3\":\n"
        "  variable 4 \"Old\": removed\n"
        "  3 variable(s) unchanged\n"
        "meter 4 \"ID 4 - Heat 4\": no change\n");
}

TEST(MeterTemplate, MetersOfAnotherKindAreRefused) {
    const std::string radio = " MBus_Type=\"0\" wMBus_ManID=\"11309\" wMBus_Ver=\"1\" wMBus_DevType=\"7\"";
    const std::vector<Meter> nodes = network(
        node("A", 1, var("A E", 0, 19), radio) + node("B", 2, "", radio) +
        node("C", 3, "", " MBus_Type=\"0\" wMBus_ManID=\"0x2C2D\" wMBus_Ver=\"1\" wMBus_DevType=\"7\"") +
        node("D", 4, "", " MBus_Type=\"0\" wMBus_ManID=\"11309\" wMBus_Ver=\"2\" wMBus_DevType=\"7\""));
    // C's manufacturer, written in hexadecimal, counts as A's, and no note is made because A
    // records its kind.
    const std::vector<std::size_t> same = {1, 2};
    const TemplatePlan ok = plan_template(nodes, 0, same);
    EXPECT_TRUE(ok.ok());
    EXPECT_TRUE(ok.notes.empty());
    EXPECT_EQ(ok.nodes[2].values.front().Description, "C E");

    // Refusals follow the order of the positions given: D differs in version, and position 0 is
    // the template itself.
    const std::vector<std::size_t> other = {3, 0};
    const TemplatePlan refused = plan_template(nodes, 0, other);
    EXPECT_EQ(
        refused.refusals,
        (std::vector<std::string>{
            "meter 4 \"ID 4 - D\" is another kind of meter (manufacturer 11309, medium 7, version 2) than "
            "meter 1 \"ID 1 - A\" (manufacturer 11309, medium 7, version 1)",
            "meter 1 \"ID 1 - A\" is the template itself"}));
}

TEST(MeterTemplate, PreviewShowsTextsAsTheyAre) {
    const std::vector<Meter> nodes = network(node("A", 1, var("A", 21, 95, " VIF_ASCII=\"=kWh\"")) +
                                             node("B", 2, var("B", 21, 95, " VIF_ASCII=\"'x\"")));
    const std::vector<std::size_t> to = {1};
    const TemplatePlan plan = plan_template(nodes, 0, to);
    ASSERT_EQ(plan.targets.size(), 1u);
    ASSERT_EQ(plan.targets[0].values.at(0).fields.size(), 1u);
    const FieldChange& f = plan.targets[0].values[0].fields[0];
    // The texts start with = and ' and appear as they are, with no quoting added.
    EXPECT_EQ(f.field + ": " + f.before + " -> " + f.after, "VIF ASCII String: 'x -> =kWh");
}

TEST(MeterTemplate, MeterNumbers) {
    struct Case {
        const char* text;
        std::vector<std::size_t> positions;
        const char* error;
    };
    // Meter numbers run from 1 to the count given, 10 here; positions come back in typed order, a
    // number repeated by a range is kept once, and any bad item yields no result and names that
    // item.
    const Case cases[] = {
        {"2", {1}, ""},
        {"2,5-7,3,6", {1, 4, 5, 6, 2}, ""},
        {"0", {}, "\"0\" is not a meter of the network (1 to 10)"},
        {"4-11", {}, "\"11\" is not a meter of the network (1 to 10)"},
        {"7-5", {}, "\"7-5\" is not a range of meters"},
        {"2,,3", {}, "\"\" is not a meter of the network (1 to 10)"},
        {"x", {}, "\"x\" is not a meter of the network (1 to 10)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto got = parse_meter_numbers(c.text, 10, error);
        // A failed parse gives no value, so value_or compares an empty list; success leaves error
        // empty.
        EXPECT_EQ(got.value_or(std::vector<std::size_t>{}), c.positions) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
} // namespace gw

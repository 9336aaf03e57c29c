/*
 * Tests the unit catalogue. eng_unit_groups returns 23 named groups in a fixed order that together
 * list each number from 0 to 236 exactly once. eng_unit_name gives the display name of a number:
 * the listed name for every number except 139, 140, 172 and 207, and "unknown" for anything
 * outside 0 to 236, negatives included.
 */
#include "core/mbus/engineering_units.hpp"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gw {
namespace {

// Each number 0 to 236 has a counter that must end at exactly 1, so a number that appears twice or
// is missing from every group both fail.
TEST(EngineeringUnits, GroupsListEveryValueExactlyOnce) {
    const auto groups = eng_unit_groups();
    ASSERT_EQ(groups.size(), 23u);
    std::vector<int> seen(237, 0);
    for (const EngUnitGroup& g : groups) {
        EXPECT_FALSE(g.units.empty()) << g.name;
        for (const EngUnit& u : g.units) {
            // Checked before the increment so that a number above 236 fails instead of writing
            // past the 237 counters.
            ASSERT_LE(u.number, 236) << u.name;
            ++seen[u.number];
        }
    }
    for (int n = 0; n <= 236; ++n)
        EXPECT_EQ(seen[n], 1) << "unit " << n;
}

TEST(EngineeringUnits, GroupOrderAndListOrder) {
    const auto groups = eng_unit_groups();
    const char* names[] = {
        "Acceleration", "Area",      "Currency",  "Electrical",      "Energy",      "Enthalpy",
        "Entropy",      "Force",     "Frequency", "Humidity",        "Length",      "Light",
        "Mass",         "Mass Flow", "Power",     "Pressure",        "Temperature", "Time",
        "Torque",       "Velocity",  "Volume",    "Volumetric Flow", "Other"};
    // Walks the groups by index against the 23 expected names, so the order is checked as well as
    // the names.
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i].name, names[i]);
    // Spot checks of positions inside groups: entry 1 of Area is number 116, and names such as
    // "housepower" and "feet-per-meters" must stay spelled as listed.
    EXPECT_EQ(groups[1].units[1].name, "square-centimeters");
    EXPECT_EQ(groups[1].units[1].number, 116);
    EXPECT_EQ(groups[14].units[6].name, "housepower");
    EXPECT_EQ(groups[19].units[7].name, "feet-per-meters");
    EXPECT_EQ(groups[19].units[7].number, 77);
    // The last group, Other, holds 59 units and ends with number 236.
    EXPECT_EQ(groups[22].units.size(), 59u);
    EXPECT_EQ(groups[22].units.back().name, "minutes-per-degree-kelvin");
}

TEST(EngineeringUnits, NameOfANumber) {
    struct Case {
        long long number;
        const char* name;
    };
    // Taking a long long lets numbers far outside int-sized unit codes, such as 65535 and -1, be
    // passed; all of them map to "unknown".
    const Case cases[] = {
        {0, "square-meters"},
        {62, "degrees-Celsius"},
        {95, "no-units"},
        {103, "radiants"},
        {139, "megajoules-hours-per-square-meter"}, // listed as "megajoules-per-square-meter"
        {140, "megajoules-hours-per-square-foot"},
        {172, "ohm-meters"}, // listed as "ohms-meters"
        {207, "unknown"},    // listed as "per-mille"
        {236, "minutes-per-degree-kelvin"},
        {237, "unknown"},
        {300, "unknown"},
        {65535, "unknown"},
        {-1, "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng_unit_name(c.number), c.name) << c.number;

    // Every other number is shown under the name it is listed under.
    const std::set<int> renamed = {139, 140, 172, 207};
    for (const EngUnitGroup& g : eng_unit_groups())
        for (const EngUnit& u : g.units)
            if (!renamed.count(u.number)) {
                EXPECT_EQ(eng_unit_name(u.number), u.name);
            }
}

} // namespace
} // namespace gw

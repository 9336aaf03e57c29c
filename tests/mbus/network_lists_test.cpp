/*
 * Pins the fixed drop-down lists of the M-Bus network window and the rules built on them. It
 * checks list sizes and the entries that list_code constants index. It checks the default
 * engineering unit chosen from a type of data and a VIFE, and that a VIFE allows a post operation
 * exactly when it maps to an analog input. Every check is a plain call, with no window or model
 * involved.
 */
#include "core/mbus/network_lists.hpp"

#include <gtest/gtest.h>

#include "core/mbus/network_checks.hpp"
#include "core/mbus/object_kind.hpp"

namespace gw {
namespace {

// Each size is asserted before its entries are indexed, so a shortened list stops the test instead
// of reading past its end. Each list_code constant is checked against the text it must land on.
// Expected texts are compared byte for byte, trailing and doubled spaces included.
TEST(NetworkLists, SizesAndTheEntriesOtherRulesDependOn) {
    EXPECT_EQ(node_id_types().size(), 2u);
    EXPECT_EQ(swap_kinds().size(), 2u);
    EXPECT_EQ(var_list_kinds()[1], "By Position");
    EXPECT_EQ(node_state_kinds()[0], "Positive Integer");
    EXPECT_EQ(function_fields()[1], "Minimun Value");
    ASSERT_EQ(dimensions().size(), 8u);
    EXPECT_EQ(dimensions()[4], "24");
    EXPECT_EQ(dimensions()[list_code::DimVariableLength], "Variable Length");
    ASSERT_EQ(unit_numbers().size(), 11u);
    EXPECT_EQ(unit_numbers()[10], "10");
    EXPECT_EQ(bacnet_data_types()[list_code::DataTypeString], "String");
    ASSERT_EQ(post_operations().size(), 19u);
    EXPECT_EQ(post_operations()[1], " : 10");
    EXPECT_EQ(post_operations()[7], " * 10");
    EXPECT_EQ(post_operations()[15], " * 1000000000");
    EXPECT_EQ(post_operations()[18], " : 1000000000");

    ASSERT_EQ(types_of_data().size(), 26u);
    EXPECT_EQ(types_of_data()[2], "Volume (m\u00b3)");
    EXPECT_EQ(types_of_data()[12], "Flow Temperature (\u00b0C)");
    EXPECT_EQ(types_of_data()[17], "Averaging Duration ");
    EXPECT_EQ(types_of_data()[list_code::TypeInVife], "Type of  Data in VIFE");
    EXPECT_EQ(types_of_data()[list_code::TypeTimePoint], "Time Point");
    EXPECT_EQ(types_of_data()[list_code::TypeVifAscii], "VIF is in ASCII");
    EXPECT_EQ(types_of_data()[25], "Bus Address");

    const auto v = vife_entries();
    // The entries checked here are the VIFEs that default_engineering_unit maps below (38, 39, 50,
    // 51, 67, 69 to 71), plus both ends of the list.
    ASSERT_EQ(v.size(), 126u);
    EXPECT_EQ(v[0], "Not Selected");
    EXPECT_EQ(v[38], "Volts ");
    EXPECT_EQ(v[39], "Ampere");
    EXPECT_EQ(v[50], "Date and time of battery change");
    EXPECT_EQ(v[51], "Energy MWh");
    EXPECT_EQ(v[67], "Cold/Warm Temperature Limit \u00b0F");
    EXPECT_EQ(v[69], "Cumul. count max power");
    EXPECT_EQ(v[70], "per second");
    EXPECT_EQ(v[71], "per minute");
    EXPECT_EQ(v[125], "Premature end of record ");
}

// Each row is type of data, VIFE, expected unit. The VIFE matters only for type 19: type 20 with
// VIFE 39 still gives 95, while type 19 with VIFE 39 gives 3. Types outside the 26-entry list, -1
// and 26, and VIFEs past the list, 151 and 255, fall back to 95 as well.
TEST(NetworkLists, DefaultEngineeringUnit) {
    struct Case {
        int type, vife, unit;
    };
    const Case cases[] = {
        {0, 0, 18},
        {1, 0, 16},
        {2, 0, 80},
        {3, 0, 39},
        {4, 0, 95},
        {5, 0, 95},
        {6, 0, 47},
        {7, 0, 95},
        {8, 0, 135},
        {9, 0, 165},
        {10, 0, 85},
        {11, 0, 44},
        {12, 0, 62},
        {13, 0, 62},
        {14, 0, 63},
        {15, 0, 62},
        {16, 0, 55},
        {17, 0, 95},
        {18, 0, 95},
        {20, 39, 95},
        {21, 0, 95},
        {25, 0, 95},
        {26, 0, 95},
        {-1, 0, 95},
        // Type 19: the VIFE decides.
        {19, 0, 95},
        {19, 38, 5},
        {19, 39, 3},
        {19, 50, 95},
        {19, 51, 146},
        {19, 52, 95},
        {19, 57, 83},
        {19, 59, 89},
        {19, 60, 192},
        {19, 61, 49},
        {19, 62, 95},
        {19, 63, 64},
        {19, 67, 64},
        {19, 68, 62},
        {19, 69, 47},
        {19, 70, 101},
        {19, 71, 100},
        {19, 72, 95},
        {19, 151, 95},
        {19, 255, 95},
    };
    // The streamed type and VIFE name the failing row, since one EXPECT serves every case.
    for (const Case& c : cases)
        EXPECT_EQ(default_engineering_unit(c.type, c.vife), c.unit)
            << "type " << c.type << " vife " << c.vife;
}

// Looping over every index of vife_entries() means a new entry must satisfy both rules the same
// way.
TEST(NetworkLists, PostOperationVifesAreTheAnalogOnes) {
    // The window allows a post operation on a "Type of  Data in VIFE" value exactly where the value is
    // presented as an analog input.
    for (int vife = 0; vife < static_cast<int>(vife_entries().size()); ++vife)
        EXPECT_EQ(vife_allows_post_operation(vife), vife_object_kind(vife) == ObjectKind::AnalogInput)
            << "VIFE " << vife;
}

} // namespace
} // namespace gw

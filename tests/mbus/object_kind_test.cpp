/*
 * Checks how the codes of an M-Bus variable (list type, dimension, Type, VIFE and data type)
 * choose the kind of BACnet object it becomes, and which BACnet object type number each kind has.
 * Table rows pin the first rule that matches. A sweep covers every VIFE code from 0 to 255, both
 * directly and through Type 19 of the variable rule. Codes outside that range give None.
 */
#include "core/mbus/object_kind.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

using K = ObjectKind;

// Each row is one call. Dimension 7 is checked before the list type. List type 1 then reads only
// the data type, and list type 0 reads Type and, for Type 19 only, VIFE. Dimension 6 with Type 18
// shows that only dimension 7 counts as variable length.
TEST(ObjectKind, VariableRuleFirstMatchingLineDecides) {
    struct Case {
        int var_list_type, dim, type, vife, data_type;
        ObjectKind expected;
    };
    const Case cases[] = {
        // Variable length wins in both kinds of node, whatever the other codes say.
        {0, 7, 20, 0, 0, K::CharacterStringValue},
        {1, 7, 0, 0, 0, K::CharacterStringValue},
        {1, 7, 0, 0, 9, K::CharacterStringValue},
        // "By Position": the data type alone; Type and VIFE do not matter.
        {1, 0, 20, 50, 0, K::AnalogInput},
        {1, 0, 0, 0, 1, K::DateTimeValue},
        {1, 0, 0, 0, 2, K::PositiveIntegerValue},
        {1, 0, 0, 0, 3, K::None}, // "String" without variable length
        {1, 0, 0, 0, 4, K::None},
        // "By Type": Type, then VIFE; the data type does not matter.
        {0, 0, 0, 0, 3, K::AnalogInput},
        {0, 6, 18, 0, 0, K::AnalogInput},
        {0, 0, 19, 39, 0, K::AnalogInput},
        {0, 0, 19, 0, 0, K::None},
        {0, 0, 20, 0, 0, K::DateTimeValue},
        {0, 0, 21, 0, 0, K::PositiveIntegerValue},
        {0, 0, 25, 0, 0, K::PositiveIntegerValue},
        {0, 0, 26, 0, 0, K::None},
        {0, 0, -1, 0, 0, K::None},
    };
    // The streamed codes name the failing row; otherwise only the expected and actual kinds would
    // be printed.
    for (const Case& c : cases)
        EXPECT_EQ(variable_object_kind(c.var_list_type, c.dim, c.type, c.vife, c.data_type), c.expected)
            << "list " << c.var_list_type << " dim " << c.dim << " type " << c.type << " vife " << c.vife
            << " data type " << c.data_type;
}

// Every code in each range is checked twice: once with vife_object_kind, and once with
// variable_object_kind using list type 0, dimension 0 and Type 19. The Type 19 row of the variable
// rule must therefore match the VIFE table exactly.
TEST(ObjectKind, EveryVifeCodeOfTypeInVife) {
    struct Range {
        int lo, hi;
        ObjectKind kind;
    };
    const Range ranges[] = {
        {0, 0, K::None},
        {1, 37, K::PositiveIntegerValue},
        {38, 39, K::AnalogInput},
        {40, 49, K::PositiveIntegerValue},
        {50, 50, K::DateTimeValue},
        {51, 69, K::AnalogInput},
        {70, 130, K::PositiveIntegerValue},
        {131, 131, K::AnalogInput},
        {132, 136, K::PositiveIntegerValue},
        {137, 146, K::AnalogInput},
        {147, 255, K::None},
    };
    // next is the first code not yet covered. The ASSERT stops the test on a gap or overlap
    // between ranges, and the final check requires the last range to end at 255.
    int next = 0;
    for (const Range& r : ranges) {
        ASSERT_EQ(r.lo, next) << "the ranges cover 0..255 without gaps";
        for (int v = r.lo; v <= r.hi; ++v) {
            EXPECT_EQ(vife_object_kind(v), r.kind) << "VIFE " << v;
            EXPECT_EQ(variable_object_kind(0, 0, 19, v, 0), r.kind) << "VIFE " << v;
        }
        next = r.hi + 1;
    }
    EXPECT_EQ(next, 256);
    // The codes just outside one byte, -1 and 256, give None.
    EXPECT_EQ(vife_object_kind(-1), K::None);
    EXPECT_EQ(vife_object_kind(256), K::None);
}

// Only None has no object type, and it yields -1.
TEST(ObjectKind, BacnetObjectTypeNumbers) {
    EXPECT_EQ(bacnet_object_type(K::AnalogInput), 0);
    EXPECT_EQ(bacnet_object_type(K::CharacterStringValue), 40);
    EXPECT_EQ(bacnet_object_type(K::DateTimeValue), 44);
    EXPECT_EQ(bacnet_object_type(K::PositiveIntegerValue), 48);
    EXPECT_EQ(bacnet_object_type(K::None), -1);
}

} // namespace
} // namespace gw

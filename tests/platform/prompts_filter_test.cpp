/*
 * Checks that qt_filter turns a system filter of label|pattern pairs into Qt's form, joining the
 * pairs with ";;" and adding the pattern to a label that lacks it.
 */
#include <gtest/gtest.h>

#include "platform/qt_prompts.hpp"

namespace {

TEST(QtPrompts, FilterOfTheSystemBecomesQtsForm) {
    EXPECT_EQ(gw::QtPrompts::qt_filter("CSV (MS-DOS) (*.csv)|*.csv"), "CSV (MS-DOS) (*.csv)");
    EXPECT_EQ(gw::QtPrompts::qt_filter("XML File (*.xml)|*.xml"), "XML File (*.xml)");
    EXPECT_EQ(gw::QtPrompts::qt_filter("Bank|*.bin|All|*.*"), "Bank (*.bin);;All (*.*)");
}

} // namespace

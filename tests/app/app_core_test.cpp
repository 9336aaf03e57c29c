/*
 * Checks two core helpers: how the EDE file name gets its extension, and how the BACnet type is
 * read from a ParGen.xml document. For that type, a missing, malformed, non-numeric or too large
 * value gives 0.
 */
#include <gtest/gtest.h>

#include "core/bacnet/ede_file.hpp"
#include "core/comm/bacnet_type.hpp"
#include "support/temp_dir.hpp"

namespace {

using gw::test::TempDir;

TEST(EdeStep, CsvIsAppendedUnlessTheNameEndsInCsvInAnyCase) {
    EXPECT_EQ(gw::ede_file_name("/p/objects.csv"), "/p/objects.csv");
    EXPECT_EQ(gw::ede_file_name("/p/objects.CsV"), "/p/objects.CsV");
    EXPECT_EQ(gw::ede_file_name("/p/objects.txt"), "/p/objects.txt.csv");
    EXPECT_EQ(gw::ede_file_name("/p/objects"), "/p/objects.csv");
    // A bare final name "csv" has no dot, so the ending alone is not enough and ".csv" is
    // appended.
    EXPECT_EQ(gw::ede_file_name("/p/csv"), "/p/csv.csv");
}

TEST(BacnetType, ZeroUnlessTheDocumentSaysANumber) {
    TempDir dir;
    const auto file = dir / "ParGen.xml";
    // The file is checked before anything is written, so it does not exist yet.
    EXPECT_EQ(gw::Get_Type_BACnet(file), 0); // missing document
    struct Case {
        const char* content;
        int expected;
    };
    const Case cases[] = {
        {"<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>", 1},
        {"<Par_Gen><BACnet_Type>2</BACnet_Type></Par_Gen>", 2},
        {"<!-- note --><Par_Gen><BACnet_Type>2</BACnet_Type></Par_Gen>", 2},
        {"<Par_Gen><BACnet_Type>x</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Port>1</BACnet_Port></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>1", 0}, // not well-formed
        {"<Par_Gen><BACnet_Type>99999999999</BACnet_Type></Par_Gen>", 0},
    };
    // Each case overwrites the same file, and the streamed content names the failing case in the
    // message.
    for (const Case& c : cases) {
        gw::test::write_file(file, c.content);
        EXPECT_EQ(gw::Get_Type_BACnet(file), c.expected) << c.content;
    }
}

} // namespace

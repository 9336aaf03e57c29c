#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/bacnet/ede_rows.hpp"

namespace gw {

// The companion files of an EDE file, which tools that import the set read for the texts of the codes
// the EDE file holds: <prefix>_ObjTypes.csv (the object types used), <prefix>_Units.csv (the units
// used, with their names as the unit list spells them) and <prefix>_StateTexts.csv (the header alone: no
// object of the device has state texts in the configuration). Same encoding and line ends as the EDE file.
struct EdeCompanion {
    std::filesystem::path file;
    std::string text;
};

// The prefix is the EDE file's name without ".csv" (any letter case) and without a trailing "_EDE", so
// that Site_EDE.csv and Site.csv both give Site_Units.csv beside them.
std::vector<EdeCompanion> ede_companions(const std::filesystem::path& ede_file,
                                         const std::vector<EdeObject>& rows);

} // namespace gw

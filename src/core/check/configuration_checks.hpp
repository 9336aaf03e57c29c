#pragma once

#include <vector>

#include "core/check/configuration.hpp"
#include "core/check/finding.hpp"

namespace gw {

class LanguageTable;

// Every check of a configuration, in one fixed order (configuration_checks.cpp lists them):
//  - each document that cannot be read;
//  - the checks the windows run before they store what the user typed: the communication parameters
//    (the first failure, as the Set Communication window reports it), each wired meter's address (range,
//    and an address another meter uses), each variable, the BDT rows (the first failing row);
//  - Update Device's refusals: too many nodes, objects or names for the image, a section too large;
//  - object names that several objects of the device share once cut as the images cut them;
//  - two enabled wired meters polled at one primary address (or one identification number, when addressed
//    by secondary address), two wireless meters with one address;
//  - an enabled meter with no enabled variable; an analog value left at "no-units" whose M-Bus type has an
//    obvious unit;
//  - what the program reads differently from what a document says: a value read by its low bits or not a
//    number, a list position outside its list, and elements and attributes it does not read at all (kept
//    through every save, but the device never gets them).
// Each finding names its document and place. Texts come from `texts` (the language table the user
// chose, the built-in English by default). The findings come in the order of the checks, and each check's
// in document order. Nothing is written.
std::vector<Finding> check_configuration(const Configuration& configuration, const LanguageTable& texts);
std::vector<Finding> check_configuration(const Configuration& configuration);

// Whether any finding is an error.
bool has_error(const std::vector<Finding>& findings);

} // namespace gw

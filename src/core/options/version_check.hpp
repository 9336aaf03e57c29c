#pragma once

#include <string_view>

namespace gw {

// A version text as an integer: the text after the first blank (all of it when there is none), trimmed;
// its first character and the three after the second form a decimal number, so "VER. 1.700" gives 1700
// and "1.612" gives 1612. Fewer than five characters, or four that are not all decimal digits, give -1.
int Conv_Version(std::string_view Ver_str);

// The running program's version as Conv_Version reads it.
int local_version();

// The decision of the update check on the version service's reply: true when the reply names a newer
// version than this program. Letter case and surrounding blanks do not count. An empty reply, the
// service's "VER. 0.000" (no version known) and any reply not of the form "VER. d.ddd" give false, so an
// error page or a cut-short reply never shows an update.
bool newer_version_in_reply(std::string_view reply);

} // namespace gw

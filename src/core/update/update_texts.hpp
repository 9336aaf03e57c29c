#pragma once

// LanguageTable indexes of the update hand-off's own texts.
namespace gw::texts {

// "Cannot start the serial updater: ", the refused part in quotes, " cannot be passed on its command line."
inline constexpr int SerialRefusalStart = 2480;
inline constexpr int SerialRefusalEnd = 2481;
// The bank files do not match their manifest; the file at fault follows.
inline constexpr int BankSetOdd = 2482;

} // namespace gw::texts

#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace gw::xml {

// Text that XML 1.0 cannot hold. Besides tab, line feed and carriage return, no control character may
// stand in a document, not even as a character reference (a strict parser rejects the whole file), and
// neither may U+FFFE, U+FFFF or bytes that are not UTF-8. Whatever a meter, a path or a person hands us,
// every document is written well-formed: such a character is shown by a stand-in that keeps it
// recognisable and the text's length in characters. A control character 0x00-0x1F becomes its symbol of
// the Unicode block "Control Pictures" (U+2400 "␀" for 0x00, U+2401 "␁" for 0x01, ... U+241F "␟" for
// 0x1F); a byte 0x80-0xFF that is not part of UTF-8 (a file name in another encoding) becomes the
// private-use character U+EF00 + the byte (U+EF80-U+EFFF), from which restore_bytes gets it back; U+FFFE
// and U+FFFF become U+FFFD "�".

// Whether every character of `text` may stand in a document.
bool is_legal_text(std::string_view text);

// `text` with each character a document cannot hold replaced by its stand-in.
std::string legal_text(std::string_view text);

// The bytes that were not UTF-8 back from their stand-ins, for a value that is a file's name.
std::string restore_bytes(std::string_view text);

// Appends `value` as the text of a double-quoted attribute, escaped as pugixml writes it ("&amp;",
// "&lt;", "&quot;"; tab, line feed and carriage return as references) and with the stand-ins above.
void append_attribute_value(std::string& out, std::string_view value);

// Sets an attribute or text through legal_text: a 0x00 does not cut the text.
void set_attribute(pugi::xml_node element, const char* name, std::string_view value);
void set_text(pugi::xml_node element, std::string_view value);

// Whether every value of `node` and of everything under it (names, attributes, texts, comments,
// processing instructions) may stand in a document; make_legal replaces what may not.
bool is_legal_subtree(pugi::xml_node node);
void make_legal(pugi::xml_node node);

} // namespace gw::xml

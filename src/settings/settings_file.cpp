/*
 * Reads and writes the program's settings as an XML file whose root is Conf_Settings, with each
 * value nested inside its own group element. read_settings starts from a default Settings and
 * overwrites only the fields whose elements are present. A file that does not load yields the
 * defaults, with no error reported. write_settings builds the whole document afresh and passes on
 * whatever xml::save returns.
 */
#include "settings/settings_file.hpp"

#include "common/xml_document.hpp"

namespace gw {

namespace {

// Each setting lives at root/<group>/<value>; the four flags share the group "lastinternet".
constexpr const char* Root = "Conf_Settings";

// Returns nullopt when the group element is absent; otherwise it returns what xml::child_text
// gives for the named child.
std::optional<std::string> value_at(pugi::xml_node root, const char* group, const char* name) {
    pugi::xml_node g = xml::child(root, group);
    if (!g) return std::nullopt;
    return xml::child_text(g, name);
}

// True only for the exact text "1". A missing element, "true" or " 1" all read as false.
bool flag_at(pugi::xml_node root, const char* name) {
    auto text = value_at(root, "lastinternet", name);
    return text && *text == "1";
}

// Writes the only text flag_at accepts as true, so a written flag reads back unchanged.
const char* flag_text(bool on) {
    return on ? "1" : "0";
}

} // namespace

Settings read_settings(const std::filesystem::path& file) {
    Settings s;
    xml::Document doc = xml::Document::load(file);
    if (!doc.loaded()) return s;
    pugi::xml_node root = doc.root();

    // Each text field keeps its default when its group or element is missing.
    if (auto v = value_at(root, "lastproj", "projectname")) s.ProjectName = *v;
    if (auto v = value_at(root, "lastipadd", "ipaddress")) s.LastIpAddress = *v;
    if (auto v = value_at(root, "lastlang", "language")) s.LanguageName = *v;
    s.EnableInternet = flag_at(root, "enable_internet");
    s.EnableUpdate = flag_at(root, "enable_update");
    s.EnableJumpFieldTables = flag_at(root, "enable_jump_field_tables");
    s.DoubleClickAutoSize = flag_at(root, "Double_Click_Auto_Size");
    return s;
}

std::optional<std::string> write_settings(const std::filesystem::path& file, const Settings& s) {
    pugi::xml_document doc;
    pugi::xml_node root = xml::start_document(doc, Root, false);
    xml::append_text_element(root.append_child("lastproj"), "projectname", s.ProjectName);
    xml::append_text_element(root.append_child("lastipadd"), "ipaddress", s.LastIpAddress);
    xml::append_text_element(root.append_child("lastlang"), "language", s.LanguageName);
    // All four flags go into one shared group, the same one flag_at reads them from.
    pugi::xml_node flags = root.append_child("lastinternet");
    xml::append_text_element(flags, "enable_internet", flag_text(s.EnableInternet));
    xml::append_text_element(flags, "enable_update", flag_text(s.EnableUpdate));
    xml::append_text_element(flags, "enable_jump_field_tables", flag_text(s.EnableJumpFieldTables));
    xml::append_text_element(flags, "Double_Click_Auto_Size", flag_text(s.DoubleClickAutoSize));
    return xml::save(doc, file);
}

} // namespace gw

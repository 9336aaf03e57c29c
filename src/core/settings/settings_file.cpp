#include "core/settings/settings_file.hpp"

#include "core/common/xml_document.hpp"
#include "core/common/xml_text.hpp"

namespace gw {

namespace {

// Each setting lives at root/<group>/<value>; the four flags share the group "lastinternet".
constexpr const char* Root = "Conf_Settings";
constexpr const char* Flags = "lastinternet";

std::optional<std::string> value_at(pugi::xml_node root, const char* group, const char* name) {
    pugi::xml_node g = xml::child(root, group);
    if (!g) return std::nullopt;
    return xml::child_text(g, name);
}

bool flag_at(pugi::xml_node root, const char* name) {
    auto text = value_at(root, Flags, name);
    return text && *text == "1";
}

// A flag the file held in another form ("true" for a switch that reads as off) keeps it while it reads the
// same.
std::string flag_text(pugi::xml_node before, const char* name, bool on) {
    if (before && flag_at(before, name) == on)
        if (auto text = value_at(before, Flags, name)) return *text;
    return on ? "1" : "0";
}

} // namespace

Loaded<Settings> read_settings(const std::filesystem::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<Settings>::unread(doc);
    Settings s;
    pugi::xml_node root = doc->root();

    // A directory's name, whatever its encoding: bytes that are not UTF-8 are written as stand-ins.
    if (auto v = value_at(root, "lastproj", "projectname")) s.ProjectName = xml::restore_bytes(*v);
    if (auto v = value_at(root, "lastipadd", "ipaddress")) s.LastIpAddress = *v;
    if (auto v = value_at(root, "lastlang", "language")) s.LanguageName = *v;
    s.EnableInternet = flag_at(root, "enable_internet");
    s.EnableUpdate = flag_at(root, "enable_update");
    s.EnableJumpFieldTables = flag_at(root, "enable_jump_field_tables");
    s.DoubleClickAutoSize = flag_at(root, "Double_Click_Auto_Size");
    return Loaded<Settings>::read(std::move(s));
}

Status write_settings(const std::filesystem::path& file, const Settings& s) {
    // Read again now: another version of the program may have written what this one does not know since
    // the start, and that is carried into the new file.
    const Loaded<xml::Document> before = xml::Document::load(file);
    const pugi::xml_node old = before->root(); // null unless read

    pugi::xml_document doc;
    pugi::xml_node root = xml::start_document(doc, Root, false);
    xml::append_text_element(root.append_child("lastproj"), "projectname", s.ProjectName);
    xml::append_text_element(root.append_child("lastipadd"), "ipaddress", s.LastIpAddress);
    xml::append_text_element(root.append_child("lastlang"), "language", s.LanguageName);
    pugi::xml_node flags = root.append_child(Flags);
    for (const auto& [name, on] : {std::pair{"enable_internet", s.EnableInternet},
                                   {"enable_update", s.EnableUpdate},
                                   {"enable_jump_field_tables", s.EnableJumpFieldTables},
                                   {"Double_Click_Auto_Size", s.DoubleClickAutoSize}})
        xml::append_text_element(flags, name, flag_text(old, name, on));
    if (before.found()) xml::carry_through(doc, before->dom(), xml::RootChildren::Fields);
    return xml::save(doc, file);
}

} // namespace gw

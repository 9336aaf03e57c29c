#include "core/scan/scan_save.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <pugixml.hpp>

#include "core/common/atomic_file.hpp"
#include "core/common/document_lock.hpp"
#include "core/common/paths.hpp"
#include "core/common/xml_document.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/mbus/network_document.hpp"
#include "core/mbus/network_lists.hpp"
#include "core/mbus/network_source.hpp"

namespace gw::scan {

namespace {

namespace fs = std::filesystem;

// The "Dim" list position of a data field code; 255 for codes without one.
int dimension_code(int data_field) {
    switch (data_field) {
    case 1:
    case 9:
        return 0;
    case 2:
    case 10:
        return 1;
    case 3:
    case 11:
        return 4;
    case 4:
    case 12:
        return 2;
    case 5:
        return 6;
    case 6:
    case 14:
        return 5;
    case 7:
        return 3;
    case 13:
        return list_code::DimVariableLength;
    default:
        return 255;
    }
}

// The network window's function field list has minimum and maximum the other way round.
int function_field_code(int function_field) {
    if (function_field == 1) return 2;
    if (function_field == 2) return 1;
    return function_field;
}

// The nodes are written as text through the network document's writer: a full line of meters that answer
// with every record a telegram holds would otherwise take a DOM several times the size of the file.
std::string nodes_text(const ScannedMeterList& slaves, const std::vector<SlaveChecks>& checks,
                       const WiredSaveOptions& o, std::int64_t first_register) {
    using N = NodeAttribute;
    using V = VariableAttribute;
    NetworkTextWriter w;
    // The document keeps the frame count less one, within its range 0..249.
    const std::int64_t cut_after = o.Cut_After ? std::clamp<std::int64_t>(*o.Cut_After - 1, 0, 249) : 2;
    std::int64_t reg = first_register;
    for (std::size_t s = 0; s < slaves.size(); ++s) {
        const ScannedMeter& slave = slaves[s];
        const SlaveChecks* check = s < checks.size() ? &checks[s] : nullptr;
        // A slave with only some values ticked is polled for those: its unticked values are disabled.
        const bool slave_enabled = !check || !check->slave || *check->slave != NodeCheck::Unchecked;

        w.open(NodeElementName);
        w.flag(N::Enable_Node, slave_enabled);
        w.number(N::ID_Primary, slave.primary_address);
        w.text(N::ID_Secondary, slave.secondary_address);
        w.number(N::Node_ID_Type, o.Node_ID_Type);
        w.text(N::Descrizione, slave.manufacturer_text);
        w.flag(N::Send_SND_NKE, o.Send_SND_NKE);
        w.flag(N::Reset_App, o.Reset_App);
        w.number(N::Cut_After, cut_after);

        for (std::size_t v = 0; v < slave.values.size(); ++v) {
            const DecodedValue& var = slave.values[v];
            const bool enabled = !check || v >= check->variables.size() || check->variables[v];
            w.out += v == 0 ? ">" : "/>";
            w.open(VariableElementName);
            w.flag(V::Enable, enabled);
            w.number(V::Position, v + 1);
            w.text(V::Desc, variable_description(var));
            w.number(V::Type, static_cast<std::uint16_t>(var.type_of_data));
            w.text(V::VIF_ASCII, var.type_of_data == list_code::TypeVifAscii ? var.vif_ascii : std::string());
            w.number(V::Fun_Field, function_field_code(var.function_field));
            w.number(V::Length, var.data_field == 13 ? var.data_length : 0);
            w.number(ModRegAttributeName, reg);
            w.number(V::Dim, dimension_code(var.data_field));
            w.number(V::Unit, var.subunit);
            w.number(V::StoNumber, var.storage_number);
            w.number(V::Tariff, var.tariff);
            w.number(V::VIFE, var.vife_type);
            w.text(ModScaleAttributeName, "0");
            w.flag(V::BCDtoINT, var.is_bcd && o.Check_BCD_to_Int);
            w.text(SwapAttributeName, "0");
            // The unit the network window shows for this value, written so the device and the EDE file get it
            // too: they read a value without one as having no units.
            w.number(V::BACnet_EngUnits,
                     default_engineering_unit(static_cast<std::uint16_t>(var.type_of_data), var.vife_type));
            reg += register_count(var);
        }
        if (slave.values.empty()) {
            w.out += "/>";
        } else {
            w.out += "/></";
            w.out += NodeElementName;
            w.out += '>';
        }
    }
    return std::move(w.out);
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Inserts `nodes` at the end of the root of `text` (which parsed as `doc`, root `root`), keeping every
// other byte. Nothing when the end of the root cannot be found where the parser left it.
std::optional<std::string> splice_into_root(std::string_view text, pugi::xml_node root,
                                            const std::string& nodes) {
    // Between the root's last byte and the next top-level node (a comment, a processing instruction)
    // there are only blanks.
    std::size_t limit = text.size();
    if (pugi::xml_node next = root.next_sibling()) {
        const std::ptrdiff_t at = next.offset_debug();
        if (at < 0 || static_cast<std::size_t>(at) > text.size()) return std::nullopt;
        limit = static_cast<std::size_t>(at);
    }
    const std::size_t close = text.substr(0, limit).rfind('>');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    const std::string root_name = root.name();

    std::string out;
    out.reserve(text.size() + nodes.size() + root_name.size() + 3);
    if (text[close - 1] == '/') {
        // <M-Bus_Network/>: the empty element becomes a start and an end tag around the nodes.
        if (root.first_child()) return std::nullopt;
        out.append(text.substr(0, close - 1)).append(">").append(nodes);
        out.append("</").append(root_name).append(">").append(text.substr(close + 1));
        return out;
    }
    const std::size_t open = text.substr(0, close).rfind('<');
    if (open == std::string_view::npos || text.substr(open, 2 + root_name.size()) != "</" + root_name)
        return std::nullopt;
    out.append(text.substr(0, open)).append(nodes).append(text.substr(open));
    return out;
}

std::string in_quotes(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

} // namespace

std::int64_t register_count(const DecodedValue& var) {
    switch (var.data_field) {
    case 1:
    case 2:
    case 9:
    case 10:
        return 1;
    case 3:
    case 4:
    case 5:
    case 11:
    case 12:
        return 2;
    case 6:
    case 14:
        return 3;
    case 7:
        return 4;
    case 13: {
        // (data_length + 1) / 2 to the nearest integer, a half to the even neighbour.
        const std::int64_t twice = var.data_length + 1;
        std::int64_t q = twice / 2;
        if (twice % 2 != 0 && q % 2 != 0) ++q;
        return q;
    }
    default:
        return 0;
    }
}

WiredDocument wired_network_document(const ScannedMeterList& slaves, const std::vector<SlaveChecks>& checks,
                                     const WiredSaveOptions& options,
                                     std::optional<std::string_view> existing, std::string_view name,
                                     std::int64_t first_register) {
    WiredDocument result;
    const std::string nodes = nodes_text(slaves, checks, options, first_register);
    if (!existing) {
        const std::string root(NetworkRootName);
        result.text = nodes.empty() ? "<" + root + "/>" : "<" + root + ">" + nodes + "</" + root + ">";
        return result;
    }

    const std::string_view text = *existing;
    // With a byte-order mark, or recognised by the first character (a "<" of two or four bytes).
    const bool utf16_or_32 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
                             text.starts_with(std::string_view("\x00\x00\xFE\xFF", 4)) ||
                             text.starts_with(std::string_view("<\0", 2)) ||
                             text.starts_with(std::string_view("\0<", 2)) ||
                             text.starts_with(std::string_view("\0\0\0<", 4));
    if (utf16_or_32) {
        result.error = in_quotes(name) + " is not UTF-8: nodes can only be added to a UTF-8 document";
        return result;
    }
    // The text is parsed as it lies, so that the parser's offsets are offsets into it.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(),
                        pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration,
                        pugi::encoding_utf8);
    if (!parsed) {
        result.error = in_quotes(name) + " is not well-formed: " + xml::describe(parsed, text, "");
        return result;
    }
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_declaration) continue;
        const std::string_view encoding = n.attribute("encoding").value();
        if (!encoding.empty() && !iequals(encoding, "UTF-8") && !iequals(encoding, "UTF8")) {
            result.error = in_quotes(name) + " is encoded as " + std::string(encoding) +
                           ": nodes can only be added to a UTF-8 document";
            return result;
        }
    }
    pugi::xml_node root = doc.document_element();
    if (!root || NetworkRootName != root.name()) {
        result.error = in_quotes(name) + " is not an M-Bus network: its root element is " +
                       (root ? "<" + std::string(root.name()) + ">" : std::string("missing")) + ", not <" +
                       std::string(NetworkRootName) + ">";
        return result;
    }

    auto spliced = splice_into_root(text, root, nodes);
    if (!spliced) {
        result.error = in_quotes(name) + ": the end of the root element <" + std::string(NetworkRootName) +
                       "> cannot be found";
        return result;
    }
    result.text = std::move(*spliced);
    return result;
}

Status check_save_target(const fs::path& file, SaveMode mode) {
    const std::string name = path_utf8(file);
    const auto target = follow_links(file);
    if (!target)
        return Status::failure("Cannot write " + in_quotes(name) + ": too many levels of symbolic links");
    std::error_code ec;
    const fs::file_status st = fs::status(*target, ec);
    if (fs::exists(st)) {
        if (fs::is_directory(st))
            return Status::failure("Cannot write " + in_quotes(name) + ": it is a directory");
        if (!fs::is_regular_file(st))
            return Status::failure("Cannot write " + in_quotes(name) + ": it is not a regular file");
        if (is_read_only(*target))
            return Status::failure("Cannot write " + in_quotes(name) + ": the file is read-only");
    }
    // Taking the lock makes a file beside the document: the directory is there and can be written.
    {
        DocumentLock probe;
        if (Status locked = probe.acquire(file); locked.failed()) return locked;
    }
    if (mode != SaveMode::Append || !fs::exists(st)) return {};
    Loaded<std::string> read = read_file(file);
    if (read.failed()) return read.status();
    if (!read.found()) return Status::failure("Cannot read " + in_quotes(name));
    WiredDocument check = wired_network_document({}, {}, {}, read.value(), name);
    if (!check.error.empty()) return Status::failure(std::move(check.error));
    return {};
}

Loaded<std::size_t> existing_meter_count(const fs::path& file) {
    const Loaded<xml::Document> doc = xml::Document::load(file);
    if (!doc.found()) return Loaded<std::size_t>::unread(doc);
    const pugi::xml_node root = doc->root();
    if (!root || NetworkRootName != root.name())
        return Loaded<std::size_t>::failure(in_quotes(path_utf8(file)) + " is not an M-Bus network");
    std::size_t meters = 0;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) ++meters;
    return Loaded<std::size_t>::read(meters);
}

Status save_scanned_network(const fs::path& file, SaveMode mode, const ScannedMeterList& slaves,
                            const std::vector<SlaveChecks>& checks, const WiredSaveOptions& options,
                            std::int64_t first_register) {
    if (slaves.empty()) return {};

    const std::string name = path_utf8(file);
    // Held from the read to the write: a save of the same file meanwhile would otherwise be lost.
    DocumentLock lock;
    if (Status locked = lock.acquire(file); locked.failed()) return locked;
    std::optional<std::string> existing;
    std::error_code ec;
    if (mode == SaveMode::Append && fs::exists(file, ec)) {
        Loaded<std::string> read = read_file(file);
        if (read.failed()) return read.status();
        if (!read.found()) return Status::failure("Cannot read " + in_quotes(name));
        existing = std::move(read).value();
    }
    WiredDocument doc = wired_network_document(slaves, checks, options, existing, name, first_register);
    if (!doc.error.empty()) return Status::failure(std::move(doc.error));
    return write_file_atomic(file, doc.text);
}

} // namespace gw::scan

/*
 * Builds the serial updater's command line and refuses any part that would not arrive as one
 * argument. The port is decoded from UTF-8 and checked character by character, while the two file
 * paths, which are quoted, are only checked for a double quote. The first refused part is returned
 * in place of a line. visible_text uses the same white-space and control classes to show a refused
 * name.
 */
#include "core/update/serial_command_line.hpp"

#include <cstdio>

#include "core/common/encoding.hpp"
#include "core/common/paths.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::update {

namespace fs = std::filesystem;

namespace {

std::string absolute_text(const fs::path& file) {
    fs::path p = file.is_absolute() ? file : fs::absolute(file);
    return path_utf8(p.lexically_normal().make_preferred());
}

// Unicode's White_Space characters: each of them splits a command line into arguments.
bool white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool control(char32_t c) {
    // C0 controls below U+0020, and DEL together with the C1 range U+007F..U+009F.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Malformed UTF-8 decodes to U+FFFD; what the bytes would become on a command line is anybody's guess.
bool unfit_for_port(char32_t c) {
    return c == U'"' || white_space(c) || control(c) || c == 0xFFFD;
}

} // namespace

bool port_fits_command_line(std::string_view port_path) {
    if (port_path.empty()) return false;
    for (char32_t c : decode_utf8(port_path))
        if (unfit_for_port(c)) return false;
    return true;
}

std::string visible_text(std::string_view utf8) {
    std::string out;
    for (char32_t c : decode_utf8(utf8)) {
        // The blank is kept so that names read normally; a tab becomes <U+0009>, and U+2028
        // becomes <U+2028>.
        if (c != U' ' && (white_space(c) || control(c))) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
            out += code;
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

SerialCommandLine serial_command_line(std::string_view port_path, const UpdateOptions& opt,
                                      const UpdateSources& src) {
    const std::string firmware = absolute_text(src.MasterDir / "sim4011_Ser.sim");
    // The image builder writes bank1.bin; a file system that tells letter case apart needs that spelling.
    const std::string configuration = absolute_text(src.ProjectDir / BankDirName / Bank1FileName);
    // The port is checked before the paths, so a bad port is the part reported. An empty port is
    // shown as a pair of double quotes so that the message still names something.
    if (!port_fits_command_line(port_path))
        return {{}, std::string(port_path.empty() ? std::string_view("\"\"") : port_path)};
    // Blanks in a path are harmless inside its quotes; only a double quote would end the quoted
    // argument early.
    for (const std::string* path : {&firmware, &configuration})
        if (path->find('"') != std::string::npos) return {{}, *path};

    // With Read_Firm unchecked the line reads, for example, /dev/ttyUSB0 FW NO PW PR followed by
    // the two quoted paths.
    std::string line(port_path);
    line += ' ';
    line += opt.Firmware ? "FW " : "NO ";
    line += opt.Read_Firm ? "FR " : "NO ";
    line += opt.Conf ? "PW " : "NO ";
    line += opt.Read_Conf ? "PR " : "NO ";
    line += '"' + firmware + "\" ";
    line += '"' + configuration + '"';
    return {line, {}};
}

} // namespace gw::update

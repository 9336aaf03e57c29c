/*
 * Builds the serial updater's command line from the port, the four update options and two absolute
 * file paths. If a part cannot be carried inside quotes, it returns that part as refused instead.
 * The port is checked first, then the firmware path, then the configuration path, so only the
 * first part that fails is reported.
 */
#include "update/serial_command_line.hpp"

#include "common/paths.hpp"

namespace gw::update {

namespace fs = std::filesystem;

namespace {

// A relative path is made absolute against the current working directory. lexically_normal then
// drops "." and ".." steps without touching the disk, and make_preferred switches to the
// platform's separator before the UTF-8 conversion.
std::string absolute_text(const fs::path& file) {
    fs::path p = file.is_absolute() ? file : fs::absolute(file);
    return path_utf8(p.lexically_normal().make_preferred());
}

} // namespace

SerialCommandLine serial_command_line(std::string_view port_path, const UpdateOptions& opt,
                                      const UpdateSources& src) {
    const std::string firmware = absolute_text(src.MasterDir / "sim4011_Ser.sim");
    // The image builder writes bank1.bin; a file system that tells letter case apart needs that spelling.
    const std::string configuration = absolute_text(src.ProjectDir / "bin" / "bank1.bin");
    if (port_path.empty() || port_path.find_first_of(" \"") != std::string_view::npos)
        return {{}, std::string(port_path.empty() ? std::string_view("\"\"") : port_path)};
    for (const std::string* path : {&firmware, &configuration})
        if (path->find('"') != std::string::npos) return {{}, *path};

    std::string line(port_path);
    line += ' ';
    // Each flag adds a word and a blank; with only Firmware and Conf set, the middle becomes "FW
    // NO PW NO ".
    line += opt.Firmware ? "FW " : "NO ";
    line += opt.Read_Firm ? "FR " : "NO ";
    line += opt.Conf ? "PW " : "NO ";
    line += opt.Read_Conf ? "PR " : "NO ";
    line += '"' + firmware + "\" ";
    line += '"' + configuration + '"';
    return {line, {}};
}

} // namespace gw::update

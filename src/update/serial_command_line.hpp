#pragma once

#include <string>
#include <string_view>

#include "update/update_options.hpp"

namespace gw::update {

struct SerialCommandLine {
    std::string text;    // the command line, when every part can be carried by it
    std::string refused; // otherwise the port or file path that cannot
    bool ok() const { return refused.empty(); }
};

// The serial updater's command line: the port, four flags (FW, FR, PW, PR, each "NO" when its box is
// not checked), then the firmware image and bank1.bin as quoted absolute paths. `port_path` is the
// port as the system opens it ("\\.\COM3" on Windows, "/dev/ttyUSB0" on Linux).
//
// A port with a blank or a double quote, or a file path with a double quote, would split into other
// arguments: such a part is refused rather than passed.
SerialCommandLine serial_command_line(std::string_view port_path, const UpdateOptions& options,
                                      const UpdateSources& sources);

} // namespace gw::update

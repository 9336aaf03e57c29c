#pragma once

#include <string>
#include <string_view>

#include "core/update/update_options.hpp"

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
// A port that would split into other arguments, or a file path with a double quote, is refused rather
// than passed (see port_fits_command_line).
SerialCommandLine serial_command_line(std::string_view port_path, const UpdateOptions& options,
                                      const UpdateSources& sources);

// Whether a port name reaches the updater as one argument: not empty, and without a double quote, white
// space of any kind (a blank, a tab, a line end, a no-break space, ...) or a control character.
bool port_fits_command_line(std::string_view port_path);

// The text with every control and white-space character except the blank written as <U+XXXX>, so that
// a message can show what is in a refused name.
std::string visible_text(std::string_view utf8);

} // namespace gw::update

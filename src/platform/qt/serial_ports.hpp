#pragma once

#include <string>
#include <vector>

namespace gw {

struct SerialPortName {
    std::string name; // as the port list shows it: "COM3", "ttyUSB0"
    std::string path; // as the serial updater opens it: "\\.\COM3", "/dev/ttyUSB0"
};

// The serial ports present, in ascending order. On Windows each of COM1..COM256 is opened to see whether
// it exists (a port another program holds still counts); on Linux the ports are the ones Qt lists.
std::vector<SerialPortName> EnumPorts();

} // namespace gw

/*
 * Lists the serial ports, each with its shown name and the path used to open it. On Windows it
 * opens each of COM1 to COM256 to see which exist; elsewhere it takes Qt's list and sorts it by
 * stem and number.
 */
#include "platform/qt/serial_ports.hpp"

#include <algorithm>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#else
#include <QSerialPortInfo>
#endif

namespace gw {

#ifdef _WIN32

std::vector<SerialPortName> EnumPorts() {
    std::vector<SerialPortName> out;
    for (int n = 1; n <= 256; ++n) {
        const std::string name = "COM" + std::to_string(n);
        const std::string path = "\\\\.\\" + name;
        HANDLE h =
            CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            out.push_back({name, path});
        } else if (GetLastError() == ERROR_ACCESS_DENIED) {
            out.push_back({name, path}); // in use by another program, but present
        }
    }
    return out;
}

#else

namespace {

// "ttyUSB10" after "ttyUSB2": names compare by their stem, then by their trailing number.
bool port_before(const SerialPortName& a, const SerialPortName& b) {
    // Gives stem, digit count and digits; comparing the count before the digits orders numbers by
    // value, so "ttyUSB2" (one digit) comes before "ttyUSB10" (two).
    auto split = [](const std::string& s) {
        std::size_t digits = s.size();
        while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9')
            --digits;
        const std::string number = s.substr(digits);
        return std::make_tuple(s.substr(0, digits), number.size(), number);
    };
    return split(a.name) < split(b.name);
}

} // namespace

std::vector<SerialPortName> EnumPorts() {
    std::vector<SerialPortName> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out.push_back({info.portName().toStdString(), info.systemLocation().toStdString()});
    std::sort(out.begin(), out.end(), port_before);
    return out;
}

#endif

} // namespace gw

/*
 * Writes a command's output to standard output or to a file, and shapes text for the CLI. one_line
 * turns a message of several lines into one line, and directory_name names a configuration after
 * its directory. A write failure prints one error line and returns 1.
 */
#include "cli/output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/common/output_file.hpp"
#include "core/common/paths.hpp"

namespace gw::cli {

int write_output(const std::string& output, std::string_view content) {
    if (output == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // the EDE file's CR LF must not become CR CR LF
#endif
        // Flushing std::cout first makes anything already written through it come before the
        // content written through stdio.
        std::cout.flush();
        if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() ||
            std::fflush(stdout) != 0) {
            std::cerr << "error: cannot write to standard output: " << std::strerror(errno) << "\n";
            return 1;
        }
        return 0;
    }
    if (const Status written = write_output_file(utf8_path(output), content); written.failed()) {
        std::cerr << "error: " << written.message() << "\n";
        return 1;
    }
    return 0;
}

std::string one_line(std::string_view message) {
    std::string out;
    for (char c : message) {
        if (c != '\n') {
            out += c;
            continue;
        }
        if (!out.empty() && std::strchr(".!?:;", out.back()) == nullptr) out += '.';
        out += ' ';
    }
    return out;
}

std::string directory_name(const std::filesystem::path& dir) {
    std::filesystem::path p = std::filesystem::absolute(dir).lexically_normal();
    // A normalized path can end in a separator and so have an empty filename; its parent then
    // holds the directory's name.
    if (p.filename().empty()) p = p.parent_path();
    return path_utf8(p.filename());
}

} // namespace gw::cli

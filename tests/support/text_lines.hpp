#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gw::test {

// The lines of a text, without their ends; a last end of line makes no empty line after it.
inline std::vector<std::string> lines_of(std::string_view text, std::string_view end = "\n") {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t stop = text.find(end, at);
        if (stop == std::string_view::npos) {
            out.emplace_back(text.substr(at));
            break;
        }
        out.emplace_back(text.substr(at, stop - at));
        at = stop + end.size();
    }
    return out;
}

} // namespace gw::test

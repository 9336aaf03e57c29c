#include "update/device_address.hpp"

#include "common/parse_int.hpp"
#include "common/text.hpp"

namespace gw::update {

std::optional<OctetTexts> Valid_IP(std::string_view text) {
    const std::string_view t = trim_view(text);
    OctetTexts parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Only three dots are searched for; the fourth part takes the rest of the text.
        const std::size_t dot = i < 3 ? t.find('.', start) : std::string_view::npos;
        if (i < 3 && dot == std::string_view::npos) return std::nullopt;
        const std::string_view part =
            trim_view(t.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!parse_int_in(part, 0, 255)) return std::nullopt;
        parts[i] = std::string(part);
        start = dot + 1;
    }
    return parts;
}

std::string join_octets(const OctetTexts& octets) {
    return octets[0] + '.' + octets[1] + '.' + octets[2] + '.' + octets[3];
}

} // namespace gw::update

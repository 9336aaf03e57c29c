/*
 * Reads the converter address in two stages. Valid_IP splits the stored text into four trimmed
 * octet texts, each an integer 0..255. checked_address joins them, reads them again with
 * check_ipv4 and writes them back in plain decimal, which gives the address the connection check
 * sends to.
 */
#include "core/update/device_address.hpp"

#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/text.hpp"

namespace gw::update {

std::optional<OctetTexts> Valid_IP(std::string_view text) {
    const std::string_view t = trim_view(text);
    OctetTexts parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The fourth part has no dot searched after it, so it takes the rest of the text, and any
        // further dot stays inside that part.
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

std::optional<std::string> checked_address(const OctetTexts& octets) {
    // The same check as the echo client's, so that what was checked is what is written.
    const Ipv4Check check = check_ipv4(join_octets(octets));
    if (!check.valid) return std::nullopt;
    const auto& o = check.octets;
    return std::to_string(o[0]) + '.' + std::to_string(o[1]) + '.' + std::to_string(o[2]) + '.' +
           std::to_string(o[3]);
}

} // namespace gw::update

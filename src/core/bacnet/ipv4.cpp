/*
 * Checks an IPv4 text by splitting it at its first three dots into four parts and parsing each as
 * an integer from 0 to 255. A part that parses fills its octet, and any part that fails clears
 * valid while the loop goes on with the rest.
 */
#include "core/bacnet/ipv4.hpp"

#include "core/common/parse_int.hpp"

namespace gw {

Ipv4Check check_ipv4(std::string_view text) {
    Ipv4Check r;
    r.valid = true;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        std::string_view piece;
        if (part < 3) {
            std::size_t dot = start <= text.size() ? text.find('.', start) : std::string_view::npos;
            if (dot == std::string_view::npos) {
                piece = start <= text.size() ? text.substr(start) : std::string_view();
                // Setting start past the end makes each later part empty: "10.0.1" gives octets
                // 10, 0, 1 and 0, and is invalid.
                start = text.size() + 1; // the remaining parts are empty
            } else {
                piece = text.substr(start, dot - start);
                start = dot + 1;
            }
        } else {
            // The fourth part is everything after the third dot, so "1.2.3.4.5" gives "4.5" there,
            // which fails to parse.
            piece = start <= text.size() ? text.substr(start) : std::string_view();
        }
        auto v = parse_int_in(piece, 0, 255);
        if (v)
            r.octets[static_cast<std::size_t>(part)] = static_cast<std::uint8_t>(*v);
        else
            r.valid = false;
    }
    return r;
}

} // namespace gw

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace gw {

// The four bytes of an address as the images take them.
using AddressBytes = std::array<std::uint8_t, 4>;

// ParGen.xml as every step reads it: an element is looked up by name (pargen_schema.hpp) among the
// children of the root; its value is its text, a number that text read by parse_int, a flag set exactly
// when the text is "1". A null root stands for a missing document. What each step takes for an element
// that is missing or not a number is its own (pargen_defaults.hpp).
class ParGenReader {
public:
    explicit ParGenReader(pugi::xml_node root) : root_(root) {}

    bool exists() const { return bool(root_); }

    std::optional<std::string> text(std::string_view element) const;
    std::string text_or(std::string_view element, std::string_view fallback) const;
    std::int64_t number_or(std::string_view element, std::int64_t fallback) const;
    // A missing element gives the fallback; any other text than "1" clears the flag.
    bool flag_or(std::string_view element, bool fallback) const;
    bool flag(std::string_view element) const { return flag_or(element, false); }

    // The elements <stem>1 to <stem>4, each its number's low 8 bits, each with its own default.
    AddressBytes octets(std::string_view stem, const AddressBytes& fallback) const;

    // "BACnet_Type": the BACnet variant (TypeBACnetIP, TypeMSTP, TypeMSTPEth2 or another number); no
    // document, a missing element or a number that does not fit an int give pargen_defaults::bacnet_type.
    // The window's list reads it on its own terms (a position inside the list, pargen_document.hpp).
    int bacnet_type() const;

private:
    pugi::xml_node root_;
};

} // namespace gw

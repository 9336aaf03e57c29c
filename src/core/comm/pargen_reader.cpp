/*
 * Implements ParGenReader as thin wrappers over the xml helpers on the stored root. octets
 * assembles four numbered elements, and bacnet_type narrows the variant number to an int.
 */
#include "core/comm/pargen_reader.hpp"

#include <limits>

#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"
#include "core/common/xml_document.hpp"

namespace gw {

std::optional<std::string> ParGenReader::text(std::string_view element) const {
    return xml::child_text(root_, element);
}

std::string ParGenReader::text_or(std::string_view element, std::string_view fallback) const {
    return xml::child_text_or(root_, element, fallback);
}

std::int64_t ParGenReader::number_or(std::string_view element, std::int64_t fallback) const {
    return xml::child_int_or(root_, element, fallback);
}

bool ParGenReader::flag_or(std::string_view element, bool fallback) const {
    return xml::child_flag_or(root_, element, fallback);
}

// Each octet falls back on its own. With BACnet_IP1 "300" and the rest missing, defaults
// {192,168,0,5} give {44,168,0,5}, since 300 keeps only its low byte.
AddressBytes ParGenReader::octets(std::string_view stem, const AddressBytes& fallback) const {
    AddressBytes out{};
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(number_or(pargen_schema::octet_element(stem, i), fallback[i]));
    return out;
}

int ParGenReader::bacnet_type() const {
    // A value outside int's range falls back to the default instead of wrapping.
    const std::int64_t v = number_or(pargen_schema::BACnet_Type, pargen_defaults::bacnet_type);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return pargen_defaults::bacnet_type;
    return static_cast<int>(v);
}

} // namespace gw

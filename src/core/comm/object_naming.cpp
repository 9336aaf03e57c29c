/*
 * Reads from a ParGen.xml root the two facts that the command-object names depend on, then builds
 * those four names. object_naming starts from the image defaults and overrides them only when a
 * document exists. command_object_names turns the result into strings and does no cutting of its
 * own.
 */
#include "core/comm/object_naming.hpp"

#include "core/comm/pargen.hpp"
#include "core/comm/pargen_defaults.hpp"
#include "core/comm/pargen_schema.hpp"

namespace gw {

ObjectNaming object_naming(const ParGenReader& pargen) {
    namespace el = pargen_schema;
    const auto& defaults = pargen_defaults::image;
    ObjectNaming out;
    out.device_instance = defaults.device_instance;
    if (!pargen.exists()) return out;
    out.long_names = pargen.flag(el::BACnet_Desc_Chars_Limit);
    const int type = pargen.bacnet_type();
    // Only the three known variants choose an element to read. Any other BACnet_Type keeps the
    // default instance from pargen_defaults::image.
    if (type == TypeBACnetIP)
        out.device_instance =
            static_cast<std::int32_t>(pargen.number_or(el::BACnet_DEV_IDE, defaults.BACnet_DEV_IDE));
    else if (type == TypeMSTP || type == TypeMSTPEth2)
        out.device_instance =
            static_cast<std::int32_t>(pargen.number_or(el::BACnet_Ser_DEV_IDE, defaults.BACnet_Ser_DEV_IDE));
    return out;
}

std::array<std::string, 4> command_object_names(bool long_names, std::int32_t device_instance) {
    const std::string n = std::to_string(device_instance);
    // With device_instance 12, the long form gives "Device12_Address" and the short form gives
    // "Dev12_Addr". Negative instances keep their minus sign from std::to_string.
    if (long_names)
        return {"Device" + n + "_AppReset_SUBCODE", "Device" + n + "_Address",
                "Device" + n + "_Execute_Command", "Device" + n + "_Reset_Converter"};
    return {"Dev" + n + "_ApReS", "Dev" + n + "_Addr", "Dev" + n + "_ExCom", "Dev" + n + "_ResCo"};
}

} // namespace gw

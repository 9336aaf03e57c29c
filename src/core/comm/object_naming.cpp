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
    if (type == TypeBACnetIP)
        out.device_instance =
            static_cast<std::int32_t>(pargen.number_or(el::BACnet_DEV_IDE, defaults.BACnet_DEV_IDE));
    else if (type == TypeMSTP || type == TypeMSTPEth2)
        out.device_instance =
            static_cast<std::int32_t>(pargen.number_or(el::BACnet_Ser_DEV_IDE, defaults.BACnet_Ser_DEV_IDE));
    return out;
}

} // namespace gw

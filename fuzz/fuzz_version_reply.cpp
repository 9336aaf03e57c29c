// Any bytes as the version service's reply: reading must neither crash nor hand on a body longer than
// what arrived, and the update decision must hold for whatever body it gets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/options/http_exchange.hpp"
#include "core/options/version_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool closed : {false, true}) {
        const gw::HttpReply reply = gw::read_http_reply(bytes, closed);
        if (reply.state == gw::HttpReplyState::Incomplete && closed) std::abort();
        if (reply.body.size() > bytes.size()) std::abort();
        if (reply.state == gw::HttpReplyState::Complete) (void)gw::newer_version_in_reply(reply.body);
    }
    const int v = gw::Conv_Version(bytes);
    if (v < -1 || v > 9999) std::abort();
    (void)gw::newer_version_in_reply(bytes);
    return 0;
}

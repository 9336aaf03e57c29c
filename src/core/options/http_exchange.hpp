#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gw {

// The HTTP/1.0 exchange of the update check, without the socket: the request text and the reading of
// the reply as its bytes arrive.

inline constexpr std::string_view HttpAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// A reply larger than this is not a version text; reading stops and the request fails.
inline constexpr std::size_t MaxHttpReplyBytes = 64 * 1024;

// "GET target HTTP/1.0" with Host, Accept and User-Agent. No cookie is ever sent, and HTTP/1.0 has the
// server close the connection after its reply. `host` is the Host header's value (host[:port]);
// `target` the path and query, already percent-encoded.
std::string http_get_request(std::string_view host, std::string_view target);

enum class HttpReplyState {
    Incomplete, // more bytes are needed
    Complete,   // a 2xx reply, its body in `body`
    Failed      // an error status, a reply cut short, or bytes that are not an HTTP reply
};

struct HttpReply {
    HttpReplyState state = HttpReplyState::Incomplete;
    std::string body;
};

// Reads the bytes received so far. The body ends at Content-Length when the server sends one, else
// where the server closed the connection (`connection_closed`). A chunked or otherwise encoded body is
// not something an HTTP/1.0 client asked for and fails.
HttpReply read_http_reply(std::string_view received, bool connection_closed);

} // namespace gw

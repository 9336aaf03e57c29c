/*
 * Builds the update check's HTTP/1.0 GET request and judges the reply from all bytes received so
 * far. read_http_reply finds the end of the head and checks the status line with status_code. It
 * then scans the header fields for Transfer-Encoding and Content-Length, and decides whether the
 * body is complete, still awaited or failed. No state is kept between calls, so each call starts
 * again from the first byte.
 */
#include "core/options/http_exchange.hpp"

#include <optional>

#include "core/common/product.hpp"
#include "core/common/text.hpp"

namespace gw {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "HTTP/" version, a blank, three digits, then a blank and a reason or nothing.
std::optional<int> status_code(std::string_view line) {
    // For "HTTP/1.1 200 OK" the blank is at 8, the code "200" sits at 9 to 11 and position 12
    // holds a blank, so 200 is returned.
    if (!starts_with(line, "HTTP/")) return std::nullopt;
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || line.size() < blank + 4) return std::nullopt;
    const std::string_view code = line.substr(blank + 1, 3);
    if (!is_digit(code[0]) || !is_digit(code[1]) || !is_digit(code[2])) return std::nullopt;
    // A fourth digit is refused: "HTTP/1.0 2000" gives no code.
    if (line.size() > blank + 4 && line[blank + 4] != ' ') return std::nullopt;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

HttpReply failed() {
    return {HttpReplyState::Failed, {}};
}

} // namespace

std::string http_get_request(std::string_view host, std::string_view target) {
    std::string r;
    r.reserve(256);
    // An empty target asks for "/": host "h" with target "" gives "GET / HTTP/1.0", then "Host:
    // h".
    r.append("GET ").append(target.empty() ? std::string_view("/") : target).append(" HTTP/1.0\r\n");
    r.append("Host: ").append(host).append("\r\n");
    r.append("Accept: ").append(HttpAccept).append("\r\n");
    r.append("User-Agent: Gatewright/").append(product::ProgramVersion).append("\r\n");
    r.append("\r\n");
    return r;
}

HttpReply read_http_reply(std::string_view received, bool connection_closed) {
    // The head ends at the first empty line; bare line feeds are accepted as well.
    const std::size_t crlf = received.find("\r\n\r\n");
    const std::size_t lf = received.find("\n\n");
    std::size_t head_end = std::string_view::npos, body_start = 0;
    // Whichever separator comes first ends the head, and its length, 4 or 2, is skipped to reach
    // the body.
    if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
        head_end = crlf;
        body_start = crlf + 4;
    } else if (lf != std::string_view::npos) {
        head_end = lf;
        body_start = lf + 2;
    }
    if (head_end == std::string_view::npos) {
        // A status line that is already wrong needs no more bytes.
        const std::size_t eol = received.find('\n');
        if (eol != std::string_view::npos && !status_code(trim_view(received.substr(0, eol))))
            return failed();
        return connection_closed ? failed() : HttpReply{};
    }

    const std::string_view head = received.substr(0, head_end);
    std::size_t line_end = head.find('\n');
    const auto status = status_code(trim_view(head.substr(0, line_end)));
    // Only 200 to 299 succeed; a redirect or an error status fails at once.
    if (!status || *status < 200 || *status > 299) return failed();

    std::optional<std::size_t> content_length;
    while (line_end != std::string_view::npos) {
        const std::size_t start = line_end + 1;
        line_end = head.find('\n', start);
        const std::string_view line = trim_view(
            head.substr(start, line_end == std::string_view::npos ? head.size() - start : line_end - start));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = to_upper_ascii(trim_view(line.substr(0, colon)));
        const std::string_view value = trim_view(line.substr(colon + 1));
        if (name == "TRANSFER-ENCODING" && to_upper_ascii(value) != "IDENTITY") return failed();
        if (name == "CONTENT-LENGTH") {
            // At most nine digits keep n below one thousand million, so the sum cannot overflow.
            if (value.empty() || value.size() > 9) return failed();
            std::size_t n = 0;
            for (char c : value) {
                if (!is_digit(c)) return failed();
                n = n * 10 + std::size_t(c - '0');
            }
            // A repeated Content-Length is accepted only when it has the same value.
            if (content_length && *content_length != n) return failed();
            content_length = n;
        }
    }

    const std::string_view body = received.substr(body_start);
    if (content_length) {
        // Bytes past Content-Length are dropped: with a length of 5 and 8 body bytes, the first 5
        // are returned.
        if (body.size() >= *content_length)
            return {HttpReplyState::Complete, std::string(body.substr(0, *content_length))};
        return connection_closed ? failed() : HttpReply{};
    }
    // Without a length, the body is only known to be whole once the server has closed the
    // connection.
    if (!connection_closed) return {};
    return {HttpReplyState::Complete, std::string(body)};
}

} // namespace gw

#include "core/update/connection_check.hpp"

namespace gw::update {

ConnectionCheck::Result ConnectionCheck::start(const std::string& host, std::int64_t now_ms) {
    host_ = host;
    ping_ = 0;
    successes_ = 0;
    requests_ = 0;
    started_ms_ = now_ms;
    refusal_.clear();
    result_ = Result::Running;
    return send_request(now_ms);
}

ConnectionCheck::Result ConnectionCheck::send_request(std::int64_t now_ms) {
    ++requests_;
    replied_ = false;
    request_ms_ = now_ms;
    if (const Status sent = client_.send(host_, Payload); sent.failed()) {
        refusal_ = sent.message();
        result_ = Result::BadAddress;
    }
    return result_;
}

ConnectionCheck::Result ConnectionCheck::step(std::int64_t now_ms) {
    if (!running()) return result_;
    while (auto bytes = client_.take_reply()) {
        ping_ = *bytes > 0 ? 1 : 2;
        replied_ = true;
    }
    for (;;) {
        // A request's wait ends with a reply to it, at once while `ping` is 1, or after its time-out. A
        // reply without data ends only its own request's wait, so requests never follow each other
        // faster than the converter answers.
        if (ping_ != 1 && !replied_ && now_ms - request_ms_ < RequestTimeoutMs) return result_;
        if (ping_ == 1) ++successes_;
        if (successes_ >= SuccessesNeeded || now_ms - started_ms_ > CheckTimeMs) {
            result_ = ping_ == 1 ? Result::Found : Result::NotFound;
            return result_;
        }
        if (send_request(now_ms) != Result::Running) return result_;
    }
}

} // namespace gw::update

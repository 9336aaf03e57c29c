#pragma once

#include <string>
#include <utility>

namespace gw {

// How every writer and loader reports a failure: one line naming the file and the reason. Both types are
// [[nodiscard]] and the build treats a dropped one as an error, so a failure cannot go unseen; a caller
// that has a reason to go on regardless says so with ignore().

// A writer's outcome: done, or the message saying why not.
class [[nodiscard]] Status {
public:
    Status() = default; // done
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    bool failed() const { return failed_; }
    const std::string& message() const { return message_; } // empty when ok

    // For a caller that goes on whatever happened; the call site says why.
    void ignore() const {}

    bool operator==(const Status&) const = default;

private:
    explicit Status(std::string message) : message_(std::move(message)), failed_(true) {}

    std::string message_;
    bool failed_ = false;
};

// A loader's outcome. A file that is missing is not a failure: the caller goes on with the defaults, which
// `value` then holds. A failure keeps `value` at its fallback (the defaults unless the loader says more)
// and tells why in message().
enum class LoadState { Read, Missing, Failed };

template <typename T> class [[nodiscard]] Loaded {
public:
    static Loaded read(T value) { return Loaded(LoadState::Read, std::move(value), {}); }
    static Loaded missing(T defaults = T{}) { return Loaded(LoadState::Missing, std::move(defaults), {}); }
    static Loaded failure(std::string message, T fallback = T{}) {
        return Loaded(LoadState::Failed, std::move(fallback), std::move(message));
    }
    // The same failure for another kind of value, as a loader passes on what one it calls reported.
    template <typename U> static Loaded failure(const Loaded<U>& failed, T fallback = T{}) {
        return failure(failed.message(), std::move(fallback));
    }
    // What one it calls did not read (missing or failed), passed on likewise.
    template <typename U> static Loaded unread(const Loaded<U>& other, T fallback = T{}) {
        return other.failed() ? failure(other.message(), std::move(fallback)) : missing(std::move(fallback));
    }

    LoadState state() const { return state_; }
    bool found() const { return state_ == LoadState::Read; }
    bool absent() const { return state_ == LoadState::Missing; }
    bool failed() const { return state_ == LoadState::Failed; }
    bool ok() const { return !failed(); } // read, or missing: the value is the one to use

    const std::string& message() const { return message_; } // empty unless failed
    // The failure as a writer reports it: done when read or missing.
    Status status() const { return failed() ? Status::failure(message_) : Status(); }

    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }
    const T* operator->() const { return &value_; }
    T* operator->() { return &value_; }

    // For a caller that goes on whatever happened; the call site says why.
    void ignore() const {}

private:
    Loaded(LoadState state, T value, std::string message)
        : state_(state), value_(std::move(value)), message_(std::move(message)) {}

    LoadState state_;
    T value_;
    std::string message_;
};

} // namespace gw

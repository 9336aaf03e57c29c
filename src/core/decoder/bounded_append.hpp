#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/decoder/output_buffer.hpp"

namespace gw::scan {

// Writes a piece of output of known greatest length at the end of an output buffer: room for `bound`
// characters is made once, the pieces are copied in without further checks, and finish() (or the
// destructor) ends the content where the writing ended. One reservation per record instead of
// one append per field keeps the result texts cheap next to the decoding.
class BoundedAppend {
public:
    // Enough for any 64-bit integer with its sign.
    static constexpr std::size_t integer_bound = 20;
    // Room beyond the bound, for writes of whole blocks that end past the text they carry.
    static constexpr std::size_t slack = 32;

    BoundedAppend(OutputBuffer& out, std::size_t bound) : buffer_(&out), p_(out.room(bound + slack)) {}
    BoundedAppend(const BoundedAppend&) = delete;
    BoundedAppend& operator=(const BoundedAppend&) = delete;
    ~BoundedAppend() { finish(); }

    void finish() {
        if (p_) buffer_->commit(p_);
        p_ = nullptr;
    }

    // Short texts are copied inline: most fields are a few characters, for which a call costs more
    // than the copy.
    void put(std::string_view text) {
        const char* s = text.data();
        const std::size_t n = text.size();
        if (n >= 8 && n <= 16) {
            copy_overlapping<8>(s, n);
        } else if (n >= 4 && n < 8) {
            copy_overlapping<4>(s, n);
        } else if (n < 4) {
            for (std::size_t i = 0; i < n; ++i)
                p_[i] = s[i];
        } else {
            std::memcpy(p_, s, n);
        }
        p_ += n;
    }
    void put(char c) { *p_++ = c; }

    // Up to `slack` blanks are written as one block, of which the part past `count` is overwritten by
    // what follows (or lies beyond the end).
    void blanks(std::size_t count) {
        static constexpr char block[slack + 1] = "                                ";
        if (count <= slack)
            std::memcpy(p_, block, slack);
        else
            std::memset(p_, ' ', count);
        p_ += count;
    }
    // Most numbers of a record are below 1000 and written without a loop or a call.
    [[gnu::always_inline]] void integer(std::int64_t value) {
        const auto v = static_cast<std::uint64_t>(value);
        if (v < 10) {
            *p_++ = static_cast<char>('0' + v);
        } else if (v < 100) {
            std::memcpy(p_, &digit_pairs[2 * v], 2);
            p_ += 2;
        } else if (v < 1000) {
            *p_ = static_cast<char>('0' + v / 100);
            std::memcpy(p_ + 1, &digit_pairs[2 * (v % 100)], 2);
            p_ += 3;
        } else {
            p_ = long_integer(p_, value);
        }
    }

    // Where the next character goes, for writers that fill in place; advance_to() the end they return.
    char* position() { return p_; }
    void advance_to(char* p) { p_ = p; }

private:
    [[gnu::noinline]] static char* long_integer(char* to, std::int64_t value) {
        return std::to_chars(to, to + integer_bound, value).ptr;
    }

    // "00".."99" one after the other.
    static constexpr auto digit_pairs = [] {
        std::array<char, 200> t{};
        for (std::size_t i = 0; i < 100; ++i) {
            t[2 * i] = static_cast<char>('0' + i / 10);
            t[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return t;
    }();

    // The first and the last `Word` bytes of a text of `Word` to 2 x `Word` bytes.
    template <std::size_t Word> void copy_overlapping(const char* s, std::size_t n) {
        char head[Word], tail[Word];
        std::memcpy(head, s, Word);
        std::memcpy(tail, s + n - Word, Word);
        std::memcpy(p_, head, Word);
        std::memcpy(p_ + n - Word, tail, Word);
    }

    OutputBuffer* buffer_ = nullptr;
    char* p_ = nullptr;
};

} // namespace gw::scan

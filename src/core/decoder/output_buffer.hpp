#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace gw::scan {

// A growing block of characters for output that is written piece by piece and handed on in blocks.
// Unlike std::string::resize, making room does not clear it first: writers ask for room for the most
// they may write, fill part of it and commit where they ended.
class OutputBuffer {
public:
    OutputBuffer() = default;
    explicit OutputBuffer(std::size_t capacity) { grow(capacity); }

    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

    // Where at least `count` more characters can be written past the end.
    char* room(std::size_t count) {
        if (capacity_ - size_ < count) grow(count);
        return data_.get() + size_;
    }
    // Makes what was written into room() up to `end` part of the content.
    void commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        size_ += text.size();
    }

private:
    void grow(std::size_t count) {
        std::size_t capacity = capacity_ < 256 ? 256 : 2 * capacity_;
        while (capacity - size_ < count)
            capacity *= 2;
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(larger.get(), data_.get(), size_);
        data_ = std::move(larger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace gw::scan

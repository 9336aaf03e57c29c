// gatewright-cli decode [--json] [HEX ... | --file FILE ...]: runs the frame check on reply telegrams
// given in hexadecimal and decodes each valid one as the first telegram of a new slave.
//
// Telegrams are read, decoded and written one at a time, so memory stays the same whatever the number
// of telegrams. Arguments are all checked before anything is written; standard input is checked line
// by line, so a line that is not hexadecimal stops the output where it stands (a JSON document is then
// left unclosed, so that it cannot be taken for a complete one).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/commands.hpp"
#include "core/common/hex_digits.hpp"
#include "core/common/paths.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/output_buffer.hpp"
#include "core/decoder/result_json.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"

namespace gw::cli {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view decimal_separator = ".";

// Output is handed to standard output in blocks of about this size, and input read in blocks of this.
constexpr std::size_t output_block = 64 * 1024;
constexpr std::size_t input_block = 64 * 1024;

bool is_blank_line(std::string_view text) {
    for (char c : text)
        if (!is_hex_blank(c)) return false;
    return true;
}

// A telegram: pairs of hex digits, blanks anywhere, into `out`; false for any other character, an odd
// digit count or no digit.
bool parse_hex(std::string_view text, Bytes& out) {
    return parse_hex_bytes(text, out).ok() && !out.empty();
}

// The offending text in a one-line message.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

void report_bad_hex(std::string_view where, std::string_view text) {
    std::cerr << "error: " << where << " is not a telegram in hexadecimal: \"" << shown(text) << "\"\n";
}

// Reads what standard input holds so far, at most `size` bytes: 0 at its end. Unlike fread, it does not
// wait for a whole block, so that telegrams arriving one by one are answered one by one.
std::size_t read_standard_input(char* to, std::size_t size) {
    for (;;) {
#ifdef _WIN32
        const int n = _read(0, to, static_cast<unsigned>(size));
#else
        const ssize_t n = ::read(STDIN_FILENO, to, size);
#endif
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw std::runtime_error(std::string("cannot read standard input: ") + std::strerror(errno));
    }
}

// Standard input line by line, read in blocks; a line is held only while it is being handled.
// `before_waiting` runs whenever every line read so far has been handled and more must be read.
class LineReader {
public:
    explicit LineReader(std::function<void()> before_waiting)
        : before_waiting_(std::move(before_waiting)), block_(input_block) {}

    // The next line without its line break; false at the end of the input.
    bool next(std::string_view& line) {
        carry_.clear();
        bool partial = false;
        for (;;) {
            if (pos_ == size_ && !refill()) {
                if (!partial) return false;
                line = carry_;
                return true;
            }
            const char* start = block_.data() + pos_;
            const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_ - pos_));
            if (end) {
                pos_ += static_cast<std::size_t>(end - start) + 1;
                if (!partial) {
                    line = std::string_view(start, static_cast<std::size_t>(end - start));
                } else {
                    carry_.append(start, end);
                    line = carry_;
                }
                return true;
            }
            carry_.append(start, size_ - pos_); // a line that goes on in the next block
            partial = true;
            pos_ = size_;
        }
    }

private:
    bool refill() {
        if (at_end_) return false;
        before_waiting_();
        size_ = read_standard_input(block_.data(), block_.size());
        pos_ = 0;
        at_end_ = size_ == 0;
        return !at_end_;
    }

    std::function<void()> before_waiting_;
    std::vector<char> block_;
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool at_end_ = false;
    std::string carry_;
};

// Decodes each telegram as it comes and writes its output into a buffer that goes to standard output
// whenever it has grown to a block.
class DecodeOutput {
public:
    explicit DecodeOutput(bool json) : json_(json), list_(buffer_) {
        if (json_) list_.begin();
    }

    void telegram(const Bytes& t) {
        ++count_;
        if (!scan::is_valid_telegram(t)) {
            if (json_) {
                list_.invalid_telegram();
            } else {
                buffer_.append("Telegram ");
                buffer_.append(std::to_string(count_));
                buffer_.append(": frame check failed\n");
            }
        } else {
            slaves_.clear();
            const auto r = scan::decode_slave_telegram(slaves_, t, true, decimal_separator);
            const scan::ScannedMeter& s = slaves_[r.slave_index];
            if (json_)
                list_.decoded_telegram(s, r.last_telegram);
            else
                scan::append_result_tree(buffer_, s);
        }
        if (buffer_.size() >= output_block) flush();
    }

    void finish() {
        if (json_) list_.end();
        flush();
    }

    // Hands what is written to standard output.
    void flush() {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size())
            throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
        buffer_.clear();
        if (std::fflush(stdout) != 0)
            throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
    }

private:
    bool json_;
    std::size_t count_ = 0;
    scan::OutputBuffer buffer_{2 * output_block};
    scan::TelegramListJson list_;
    scan::ScannedMeterList slaves_;
};

int decode_arguments(const std::vector<std::string>& args, bool json) {
    Bytes bytes;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!parse_hex(args[i], bytes)) {
            report_bad_hex("argument " + std::to_string(i + 1), args[i]);
            return 1;
        }
    DecodeOutput out(json);
    for (const std::string& arg : args) {
        parse_hex(arg, bytes);
        out.telegram(bytes);
    }
    out.finish();
    return 0;
}

int decode_standard_input(bool json) {
    DecodeOutput out(json);
    LineReader in([&out] { out.flush(); }); // what is decoded is shown before waiting for more
    Bytes bytes;
    std::string_view line;
    for (std::size_t n = 1; in.next(line); ++n) {
        if (is_blank_line(line)) continue;
        if (!parse_hex(line, bytes)) {
            out.flush(); // what came before stays written
            report_bad_hex("line " + std::to_string(n) + " of standard input", line);
            return 1;
        }
        out.telegram(bytes);
    }
    out.finish();
    return 0;
}

// Files of telegrams as a capture writes them: one telegram in hexadecimal per line, '#' starting a
// comment, blank lines skipped. A line that is not hexadecimal ends the run after what came before it.
int decode_files(const std::vector<std::string>& files, bool json) {
    DecodeOutput out(json);
    Bytes bytes;
    for (const std::string& name : files) {
        std::ifstream in(utf8_path(name), std::ios::binary);
        if (!in) {
            out.flush();
            std::cerr << "error: cannot read \"" << name << "\"\n";
            return 1;
        }
        std::string text;
        for (std::size_t n = 1; std::getline(in, text); ++n) {
            std::string_view line = text;
            if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            if (is_blank_line(line)) continue;
            if (!parse_hex(line, bytes)) {
                out.flush();
                report_bad_hex("\"" + name + "\", line " + std::to_string(n), line);
                return 1;
            }
            out.telegram(bytes);
        }
        if (in.bad()) {
            out.flush();
            std::cerr << "error: cannot read \"" << name << "\"\n";
            return 1;
        }
    }
    out.finish();
    return 0;
}

} // namespace

Command add_decode(CLI::App& cli) {
    Command c;
    c.app =
        cli.add_subcommand("decode", "decodes M-Bus reply telegrams given in hexadecimal (blanks allowed), "
                                     "as arguments or one per line of standard input");
    auto json = std::make_shared<bool>(false);
    auto hex = std::make_shared<std::vector<std::string>>();
    c.app->add_flag("--json", *json, "one JSON object {\"telegrams\":[...]} instead of the result tree");
    auto files = std::make_shared<std::vector<std::string>>();
    auto* hex_option =
        c.app->add_option("HEX", *hex, "reply telegrams; standard input is read when none is given");
    c.app
        ->add_option("--file", *files,
                     "read the telegrams from this file, one per line, '#' starting a comment (a capture's "
                     "meter files); may be given more than once")
        ->excludes(hex_option);
    c.run = [json, hex, files] {
        if (!files->empty()) return decode_files(*files, *json);
        return hex->empty() ? decode_standard_input(*json) : decode_arguments(*hex, *json);
    };
    return c;
}

} // namespace gw::cli

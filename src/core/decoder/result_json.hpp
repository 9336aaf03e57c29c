#pragma once

#include <cstddef>
#include <string_view>

#include "core/decoder/mbus_records.hpp"
#include "core/decoder/output_buffer.hpp"

namespace gw::scan {

// The decoded records as JSON, written piece by piece into a buffer so that any number of telegrams
// can be streamed. The layout is that of a two-blank indented dump by the JSON library the CLI uses
// (keys in declaration order, "[]" for an empty list, numbers in its shortest form), so that the
// documents stay the same byte for byte.
//
// An object is written from its opening brace, which follows a key or a line break and indentation that
// the caller wrote; `depth` is the nesting level of that brace (two blanks each).

// A ScannedMeter without its variables.
void append_meter_json(OutputBuffer& out, const ScannedMeter& slave, std::size_t depth);

// A DecodedValue under its fields' own names, plus "value": the decoded value as a JSON number,
// null for date/time and text values and where it is not finite.
void append_variable_json(OutputBuffer& out, const DecodedValue& var, std::size_t depth);

// A JSON string, or a number (null where not finite). Throws std::runtime_error for text that is
// not valid UTF-8, which the decoder never makes.
void append_json_string(OutputBuffer& out, std::string_view text);
void append_json_number(OutputBuffer& out, double value);

// The decode document {"telegrams": [...]}: begin() writes its head, each telegram its element, and
// end() the closing lines (with a final line break).
class TelegramListJson {
public:
    explicit TelegramListJson(OutputBuffer& out) : out_(out) {}

    void begin();
    // A reply that failed the frame check.
    void invalid_telegram();
    // A decoded reply: the slave and the variables it holds; `complete` is false when more data follows.
    void decoded_telegram(const ScannedMeter& slave, bool complete);
    void end();

private:
    void next_element();

    OutputBuffer& out_;
    bool empty_ = true;
};

} // namespace gw::scan

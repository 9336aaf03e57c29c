#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gw::bench {

// Starts `program` with `arguments` offscreen and returns how long it took from the start of the process to
// its first frame shown (the first flush of a window's backing store, which Qt reports on its
// "qt.widgets.painting" log). The process is then killed. Nothing when it ended or did not show a frame
// within the time-out.
std::optional<std::chrono::duration<double, std::milli>>
time_to_first_frame(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace gw::bench

#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace gw::ui {

// Runs `then` once, from the event loop, right after `window` has painted its first frame, so that work
// the first frame does not need is done after the user sees the window. Should no frame come (a window
// that is not shown), `then` still runs once `fallback` has passed.
void after_first_frame(QWidget* window, std::function<void()> then,
                       std::chrono::milliseconds fallback = std::chrono::milliseconds(1000));

} // namespace gw::ui

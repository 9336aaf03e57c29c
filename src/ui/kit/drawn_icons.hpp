#pragma once

#include <QIcon>

namespace gw::ui {

// The main window's picture buttons, drawn in code at the one size they are shown: the style's own
// icons are read from sets of image files, which costs more than the rest of the window before its
// first frame.
enum class DrawnIcon { Information, Options, Close };
QIcon drawn_icon(DrawnIcon kind, int size);

} // namespace gw::ui

#pragma once

#include <QPixmap>

namespace gw {

// The program's logo, drawn at `size` by `size` pixels: a gate between two networks.
QPixmap gatewright_logo(int size);

} // namespace gw

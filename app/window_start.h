#pragma once
// The window mode: the main window, with a file loaded at start when one was named.

#include "pictures/picture_tile.h"

#include <QString>

#include <optional>

namespace tintora {

class frmMain;

// Shows a new main window; once the event loop runs, the tile of `file` at `tile` is loaded as
// the Load button loads a name handed off by its dialog, message on failure included.
frmMain* startWindow(const std::optional<QString>& file, TilePlace tile = {});

}  // namespace tintora

#pragma once
// The window's wait for a picture read: off the user-interface thread, within the time limit.

#include "pictures/picture_file.h"
#include "pictures/picture_tile.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tintora {

// Reads the picture's tile at `place` (the top-left one unless told) as a TimedRead while the
// event loop keeps turning: windows repaint, and `stillUsable` (the Exit button) takes input
// while every other widget takes none, so no other handler starts meanwhile. A read past the time limit is given up with a
// TooSlow fault. Nothing when the program ends during the wait.
std::optional<PictureLoad> readPictureTileWaiting(const QString& name, const QWidget* stillUsable,
                                                  TilePlace place = {});

// Seam for tests: the reader the read runs (loadPictureTile when empty).
using PictureReader = std::function<PictureLoad(const QString& name)>;
void setPictureReader(PictureReader reader);

}  // namespace tintora

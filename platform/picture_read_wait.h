#pragma once
// Reading a picture file off the user-interface thread, within a time limit.

#include "pictures/picture_file.h"
#include "pictures/picture_tile.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace tintora {

// Reads the picture's tile at `place` (the top-left one unless told) on a thread of its own while the event loop keeps turning:
// windows repaint, and `stillUsable` (the Exit button) takes input while every other widget
// takes none, so no other handler starts meanwhile. A read that outlasts the time limit is
// given up with a TooSlow fault; it may finish in the background, but its result is dropped.
// Nothing when the program ends during the wait.
std::optional<PictureLoad> readPictureTileWaiting(const QString& name, const QWidget* stillUsable,
                                                  TilePlace place = {});

// True while a read given up is still running; the program then ends without waiting for it.
bool pictureReadsRunning();

// Seams for tests: the reader the thread runs (loadPictureTile when empty) and the time
// limit (five seconds when zero).
using PictureReader = std::function<PictureLoad(const QString& name)>;
void setPictureReader(PictureReader reader);
void setPictureReadTimeLimit(std::chrono::milliseconds limit);

}  // namespace tintora

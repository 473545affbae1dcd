#include "app/window_start.h"

#include "main_window/frm_main.h"

#include <QTimer>

namespace tintora {

frmMain* startWindow(const std::optional<QString>& file, TilePlace tile)
{
    auto* window = new frmMain(ControlsMade::AfterFirstFrame);
    window->show();
    if (file) {
        // After the first paint, so a message about the file has its window behind it.
        QTimer::singleShot(0, window, [window, name = *file, tile] { window->loadTileNamed(name, tile); });
    }
    return window;
}

}  // namespace tintora

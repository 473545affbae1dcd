// Loading a tile by dropping its file anywhere on the window.

#include "main_window/frm_main.h"

#include "platform/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace tintora {

namespace {

bool isDragOrDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

}  // namespace

void frmMain::acceptFileDrops()
{
    setAcceptDrops(true);
    // The text boxes take dropped text; a dragged file is the window's, wherever it is let go.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->acceptDrops()) {
            control->installEventFilter(this);
        }
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (isDragOrDrop(event->type()) && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
        takeFileDrop(*static_cast<QDropEvent*>(event));
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    takeFileDrop(*event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event)
{
    takeFileDrop(*event);
}

void frmMain::dropEvent(QDropEvent* event)
{
    takeFileDrop(*event);
}

void frmMain::takeFileDrop(QDropEvent& event)
{
    if (const std::optional<QString> name = tintora::takeFileDrop(event)) {
        loadTileNamed(*name);
    }
}

}  // namespace tintora

/*
 * Decides whether a drag is a single local file and answers the event to match. The same check
 * serves the whole drag, so the source sees the same verdict while hovering as on release.
 */
#include "platform/file_drop.h"

#include <QDropEvent>

#include <QMimeData>
#include <QUrl>

namespace tintora {

std::optional<QString> droppedFileName(const QMimeData& data)
{
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    QString path = urls.front().toLocalFile();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> takeFileDrop(QDropEvent& event)
{
    const std::optional<QString> name = droppedFileName(*event.mimeData());
    if (!name || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return std::nullopt;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // An accepted enter or move event also gives nullopt, so callers cannot read that as a
    // refusal.
    return event.type() == QEvent::Drop ? name : std::nullopt;
}

}  // namespace tintora

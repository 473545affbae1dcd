#include "platform/file_drop.h"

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

}  // namespace tintora

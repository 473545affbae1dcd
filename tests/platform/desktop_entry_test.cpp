// The desktop entry offers Tintora for a file manager's "Open With"; every picture kind it
// names must be one that loads here.

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace tintora {
namespace {

QStringList mimeTypesOfDesktopEntry()
{
    QFile entry(QStringLiteral(TINTORA_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray key = "MimeType=";
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).split(';', Qt::SkipEmptyParts);
    }
    return {};
}

TEST(DesktopEntryTest, NamesOnlyPictureKindsThatLoad)
{
    const QStringList named = mimeTypesOfDesktopEntry();
    ASSERT_TRUE(named.contains("image/bmp")) << TINTORA_DESKTOP_ENTRY;
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : named) {
        EXPECT_TRUE(QMimeDatabase().mimeTypeForName(type).isValid()) << type.toStdString() << " is no known MIME type";
        EXPECT_TRUE(type == "image/bmp" || readable.contains(type.toUtf8())) << type.toStdString() << " cannot be read";
    }
}

}  // namespace
}  // namespace tintora

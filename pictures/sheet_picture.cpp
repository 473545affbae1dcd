#include "pictures/sheet_picture.h"

#include "engine/worker_pool.h"
#include "pictures/file_bytes.h"
#include "pictures/picture_file.h"
#include "pictures/png_top_left.h"
#include "pictures/qt_color.h"

#include <QImageReader>
#include <QtEndian>

namespace tintora {

namespace {

PictureFault faultOf(PictureFaultKind kind, const QString& name, const QString& detail = {})
{
    return {kind, name, detail};
}

PictureFault tooLarge(const QString& name, QSize size)
{
    return faultOf(PictureFaultKind::PictureTooLarge, name,
                 QStringLiteral("%1 x %2 pixels, more than %3 x %3").arg(size.width()).arg(size.height()).arg(MaxSheetSide));
}

// The size a PNG's header gives, when the bytes start as a PNG stored row after row; an
// interlaced one completes no row before its last pass, so it is decoded at once instead.
std::optional<QSize> progressivePngSize(QByteArrayView bytes)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 33 || !bytes.startsWith(signature) || bytes.sliced(12, 4) != QByteArrayView("IHDR")) {
        return std::nullopt;
    }
    const quint32 width = qFromBigEndian<quint32>(bytes.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes.constData() + 20);
    const bool interlaced = bytes[28] != 0;
    if (interlaced || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
        return std::nullopt;
    }
    return QSize(int(width), int(height));
}

// Qt's readers and our BMP decoder bound a picture by Qt's allocation limit, which is the tile
// loader's bound; while a sheet is decoded it is raised to the sheet's, 8 bytes a pixel for the
// 16-bit formats. One sheet at a time, so that each puts back what it found.
class SheetAllocationLimit {
public:
    SheetAllocationLimit() : m_lock(mutex()), m_saved(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(int(MaxSheetPixels * 8 / (1024 * 1024)));
    }
    ~SheetAllocationLimit() { QImageReader::setAllocationLimit(m_saved); }
    SheetAllocationLimit(const SheetAllocationLimit&) = delete;
    SheetAllocationLimit& operator=(const SheetAllocationLimit&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> m_lock;
    int m_saved;
};

// Rows [first, end) of a Format_ARGB32 picture made opaque in place, each pixel of alpha 0
// marked hidden first.
void makeRowsOpaque(uchar* bits, qsizetype stride, int width, int first, int end, HiddenPixels& hidden)
{
    for (int y = first; y < end; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0) {
                hidden.hide(x, y);
            }
            line[x] |= 0xFF000000u;
        }
    }
}

// The stored colors made opaque without a second copy of a big picture where Qt's format
// allows, the pixels of alpha 0 marked hidden.
QImage opaqueInPlace(QImage picture, HiddenPixels& hidden)
{
    if (!picture.hasAlphaChannel()) {
        return opaqueRgb32(picture);
    }
    if (picture.format() != QImage::Format_ARGB32) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    }
    hidden = HiddenPixels(picture.size());
    makeRowsOpaque(picture.bits(), picture.bytesPerLine(), picture.width(), 0, picture.height(), hidden);
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

}  // namespace

SheetRead::Start SheetRead::start(const QString& name)
{
    std::shared_ptr<SheetRead> sheet(new SheetRead(name));
    auto bytes = readPictureBytes(name, MaxSheetFileBytes);
    if (!bytes) {
        PictureFault why = bytes.fault();
        if (why.kind == PictureFaultKind::TooLarge) {
            why = faultOf(PictureFaultKind::PictureTooLarge, name, QStringLiteral("a file of over 512 MiB"));
        }
        return why;
    }
    sheet->m_bytes = std::move(bytes).value();
    const std::optional<QSize> size = progressivePngSize(sheet->m_bytes.view());
    if (!size) {
        return decodeAtOnce(std::move(sheet));
    }
    if (qint64{size->width()} * size->height() > MaxSheetPixels) {
        return tooLarge(name, *size);
    }
    sheet->m_picture = QImage(*size, QImage::Format_RGB32);
    if (sheet->m_picture.isNull()) {
        return tooLarge(name, *size);
    }
    sheet->m_hidden = HiddenPixels(*size);
    sheet->m_bits = sheet->m_picture.bits();
    if (workerPool().threads() == 0) {
        sheet->decodePngRows();
        return sheet;
    }
    sheet->m_decoding = true;
    workerPool().post([raw = sheet.get()] { raw->decodePngRows(); });
    return sheet;
}

SheetRead::Start SheetRead::decodeAtOnce(std::shared_ptr<SheetRead> sheet)
{
    StoredLoad decoded = [&] {
        const SheetAllocationLimit limit;
        return decodeWholePicture(sheet->m_name, sheet->m_bytes.array());
    }();
    sheet->m_bytes = FileBytes();
    if (!decoded) {
        return decoded.fault();
    }
    const QSize size = decoded->picture.size();
    if (qint64{size.width()} * size.height() > MaxSheetPixels) {
        return tooLarge(sheet->m_name, size);
    }
    sheet->m_picture = opaqueInPlace(std::move(decoded->picture), sheet->m_hidden);
    sheet->m_bits = sheet->m_picture.bits();
    sheet->m_rows.store(sheet->m_picture.height(), std::memory_order_release);
    sheet->finish(std::nullopt);
    return sheet;
}

void SheetRead::decodePngRows()
{
    const PngRowSink sink{
        .allocate = [this](QSize size, qsizetype* stride) -> unsigned char* {
            *stride = m_picture.bytesPerLine();
            return size == m_picture.size() ? m_bits : nullptr;
        },
        // The rows come with their alpha; once final, they are made opaque as any sheet is.
        .rowsDone = [this](int rows) {
            makeRowsOpaque(m_bits, m_picture.bytesPerLine(), m_picture.width(), m_rows.load(std::memory_order_relaxed), rows,
                           m_hidden);
            m_rows.store(rows, std::memory_order_release);
            m_changed.notify_all();
            return !m_stop.load();
        },
    };
    const Result<void, PngFault> decoded = readPngRows(m_bytes.view(), sink);
    std::optional<PictureFault> why;
    if (!decoded) {
        why = pictureFault(decoded.fault(), m_name);
    }
    m_bytes = FileBytes();
    finish(why);
}

void SheetRead::finish(std::optional<PictureFault> why)
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_decoding = false;
    m_fault = std::move(why);
    // Under the lock: once it is released, the destructor may take the object away.
    m_changed.notify_all();
}

SheetRead::~SheetRead()
{
    m_stop = true;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_decoding; });
}

bool SheetRead::waitForRows(int rows, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_finished || rowsReady() >= rows; });
}

bool SheetRead::finished() const
{
    const std::lock_guard lock(m_mutex);
    return m_finished;
}

std::optional<PictureFault> SheetRead::fault() const
{
    const std::lock_guard lock(m_mutex);
    return m_fault;
}

}  // namespace tintora

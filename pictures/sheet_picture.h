#pragma once
// A whole picture for the sheet view, with bounds of its own far above the tile loader's. A PNG's
// rows come in on a worker thread, so that the top of a big sheet shows at once.

#include "engine/result.h"
#include "pictures/file_bytes.h"
#include "pictures/hidden_pixels.h"
#include "pictures/picture_fault.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tintora {

inline constexpr int MaxSheetSide = 8192;
// The most pixels a sheet may have: 8192 x 8192, 256 MiB as Format_RGB32.
inline constexpr qint64 MaxSheetPixels = qint64{MaxSheetSide} * MaxSheetSide;
// The largest sheet file read; a 64-bit BMP of the largest sheet stays under it.
inline constexpr qint64 MaxSheetFileBytes = qint64{512} * 1024 * 1024 + 4096;

class SheetRead {
public:
    using Start = Result<std::shared_ptr<SheetRead>, PictureFault>;

    // Makes the checks of any load and of the sheet's bounds, then reads: a PNG stored row after
    // row goes on decoding on the worker pool, any other picture is decoded before this returns.
    static Start start(const QString& name);

    // Stops a decode still running and waits for it.
    ~SheetRead();
    SheetRead(const SheetRead&) = delete;
    SheetRead& operator=(const SheetRead&) = delete;

    const QString& name() const { return m_name; }
    QSize size() const { return m_picture.size(); }
    // Format_RGB32, each pixel's stored color made opaque as a tile load makes it. Only the rows
    // above rowsReady() hold the picture yet; the picture is never copied, so read it in place.
    const QImage& picture() const { return m_picture; }
    // The pixels whose alpha was 0, which no rule changes: as far as rowsReady().
    const HiddenPixels& hidden() const { return m_hidden; }
    int rowsReady() const { return m_rows.load(std::memory_order_acquire); }
    // True once `rows` rows are ready or the read is over; false when `limit` passed first.
    bool waitForRows(int rows, std::chrono::milliseconds limit) const;
    bool finished() const;
    // Why the decode stopped part way, once it has.
    std::optional<PictureFault> fault() const;

private:
    explicit SheetRead(QString name) : m_name(std::move(name)) {}
    static Start decodeAtOnce(std::shared_ptr<SheetRead> sheet);
    void decodePngRows();
    void finish(std::optional<PictureFault> fault);

    QString m_name;
    FileBytes m_bytes;  // the file, until the picture is decoded
    QImage m_picture;
    HiddenPixels m_hidden;
    uchar* m_bits = nullptr;  // taken once, so that no later access can detach the picture
    std::atomic<int> m_rows{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_finished = false;
    bool m_decoding = false;  // while a pool thread may still touch this
    std::optional<PictureFault> m_fault;
};

}  // namespace tintora

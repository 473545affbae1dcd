#include "main_window/block_picture.h"

#include "platform/qt_color.h"

namespace tintora {

namespace {

// A pixel target for paintTileBlock over a picture's raw rows.
class PictureTarget {
public:
    explicit PictureTarget(QImage& picture) : m_bits(picture.bits()), m_stride(picture.bytesPerLine()) {}

    void setPixel(int x, int y, ColorValue color) { reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = toQRgb(color); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

}  // namespace

QImage blockPicture(const Tile& tile)
{
    QImage picture(BlockSize, BlockSize, QImage::Format_RGB32);
    PictureTarget target(picture);
    paintTileBlock(tile, target);
    return picture;
}

}  // namespace tintora

/*
 * Converts between Qt pictures and tiles by wrapping a QImage in the readPixel or setPixel that
 * the tile templates and paintTileBlock work through.
 */
#include "pictures/tile_picture.h"

#include "pictures/qt_color.h"

namespace tintora {

namespace {

// Reads and writes a Format_RGB32 picture's raw rows as a surface would.
class PictureRows {
public:
    // bits() detaches a shared picture once, here. The pointer is then kept, so the picture must
    // outlive this object and keep its buffer.
    explicit PictureRows(QImage& picture) : m_bits(picture.bits()), m_stride(picture.bytesPerLine()) {}

    void setPixel(int x, int y, ColorValue color) { reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x] = toQRgb(color); }

private:
    uchar* m_bits;
    qsizetype m_stride;
};

// A picture seen as a surface over GreyBackground.
class PictureOverGrey {
public:
    explicit PictureOverGrey(const QImage& picture) : m_picture(opaqueRgb32(picture)) {}

    ColorValue readPixel(int x, int y) const
    {
        // Only the far edges are checked, as readTile counts up from 0. In a picture 20 pixels
        // wide, x = 20 is already grey.
        const bool inside = x < m_picture.width() && y < m_picture.height();
        return inside ? fromQRgb(reinterpret_cast<const QRgb*>(m_picture.constScanLine(y))[x]) : GreyBackground;
    }

private:
    QImage m_picture;
};

QImage rgb32Picture(int size)
{
    // The pixels are uninitialized until a caller paints them.
    return QImage(size, size, QImage::Format_RGB32);
}

}  // namespace

Tile topLeftTile(const QImage& picture)
{
    return readTile(PictureOverGrey(picture));
}

QImage tilePicture(const Tile& tile)
{
    QImage picture = rgb32Picture(TileSize);
    PictureRows rows(picture);
    writeTile(rows, tile);
    return picture;
}

QImage blockPicture(const Tile& tile)
{
    QImage picture = rgb32Picture(BlockSize);
    PictureRows target(picture);
    paintTileBlock(tile, target);
    return picture;
}

}  // namespace tintora

/*
 * Exercises PictureSurface, a widget that composes three layers into one retained image: pixels
 * set one by one lie over a picture, which lies over a background color. Most tests build a
 * surface by its outer size, change the layers, then read the result back through readPixel or
 * surfaceImage, in drawing coordinates that start inside a border of two pixels. Others render the
 * widget with grab, where the same pixel sits two further right and down. The order of calls
 * matters, because setBackground erases pixels set before it.
 */
#include "platform/picture_surface.h"

#include "engine/color.h"
#include "pictures/qt_color.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tintora {
namespace {

// A ColorValue keeps red in its lowest byte, then green (255 * 256 = 65280) and blue (255 * 65536
// = 16711680). QRgb has red and blue the other way round, so values pass through fromQRgb before
// they are compared.
constexpr ColorValue Red = 255;
constexpr ColorValue Green = 65280;
constexpr ColorValue Blue = 16711680;

QImage filledPicture(int width, int height, QRgb rgb)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(rgb);
    return picture;
}

// A picture in which every pixel differs from its neighbours.
QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // qRgb keeps the low eight bits of each component, so large pictures wrap instead of
            // failing: x = 52 gives 260, stored as 4. Neighbours still differ after the wrap.
            picture.setPixel(x, y, qRgb(x * 5, y * 7, (x + y) * 3));
        }
    }
    return picture;
}

// The size given includes the border on both sides, so 36 yields a drawing area of 32 by 32 with
// valid coordinates 0 to 31.
std::unique_ptr<PictureSurface> surfaceOfSize(int outer)
{
    auto surface = std::make_unique<PictureSurface>();
    surface->resize(outer, outer);
    return surface;
}

TEST(PictureSurface, DrawingAreaIsOuterSizeLessTheBorder)
{
    struct Case {
        QSize outer;
        QSize area;
    };
    // The border takes 4 from each dimension, and the result stops at zero: a 3 by 3 widget has an
    // empty area, not one of -1 by -1.
    const std::vector<Case> cases = {
        {{36, 36}, {32, 32}}, {{260, 260}, {256, 256}}, {{18, 18}, {14, 14}}, {{50, 20}, {46, 16}}, {{3, 3}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer.width());
        PictureSurface surface;
        surface.resize(c.outer);
        EXPECT_EQ(surface.drawingSize(), c.area);
        EXPECT_EQ(surface.surfaceImage().size(), c.area);
    }
}

TEST(PictureSurface, RetainedImageOfA36SurfaceIs32x32Rgb32)
{
    auto surface = surfaceOfSize(36);
    const QImage image = surface->surfaceImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
}

TEST(PictureSurface, BackgroundIsTheFaceColorUntilSet)
{
    auto surface = surfaceOfSize(36);
    // The expected color comes from the widget's own palette, so the test holds under any desktop
    // theme.
    const ColorValue face = fromQRgb(surface->palette().color(QPalette::Window).rgb());
    EXPECT_EQ(surface->readPixel(0, 0), face);
    EXPECT_EQ(surface->readPixel(31, 31), face);
    surface->setBackground(GreyBackground);
    EXPECT_EQ(surface->readPixel(17, 3), GreyBackground);
}

TEST(PictureSurface, SetPixelBeatsPictureBeatsBackground)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    // The picture covers only 0 to 9 in each direction, so (4, 5) tests the picture and (20, 20)
    // the background beyond it.
    surface->setPicture(filledPicture(10, 10, qRgb(0, 0, 255)));
    surface->setPixel(5, 5, Red);

    EXPECT_EQ(surface->readPixel(5, 5), Red);
    EXPECT_EQ(surface->readPixel(4, 5), Blue);
    EXPECT_EQ(surface->readPixel(20, 20), GreyBackground);

    // A set pixel outlives a change of picture.
    surface->removePicture();
    EXPECT_EQ(surface->readPixel(5, 5), Red);
    EXPECT_EQ(surface->readPixel(4, 5), GreyBackground);
    surface->setPicture(filledPicture(10, 10, qRgb(0, 255, 0)));
    EXPECT_EQ(surface->readPixel(5, 5), Red);
    EXPECT_EQ(surface->readPixel(4, 5), Green);
}

TEST(PictureSurface, ClearSurfaceLeavesPictureOverBackground)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    surface->setPicture(filledPicture(10, 10, qRgb(0, 0, 255)));
    surface->setPixel(5, 5, Red);
    surface->setPixel(20, 20, Red);
    // Clearing drops the set pixels alone. One lies over the picture and one beyond it, to show
    // that both lower layers come back.
    surface->clearSurface();
    EXPECT_EQ(surface->readPixel(5, 5), Blue);
    EXPECT_EQ(surface->readPixel(20, 20), GreyBackground);
}

TEST(PictureSurface, SetBackgroundErasesSetPixels)
{
    auto surface = surfaceOfSize(36);
    surface->setPixel(20, 20, Red);
    surface->setPixel(0, 0, Green);
    // No picture is set here, so both pixels must fall back to the new background. Tests that need
    // a background and set pixels together therefore set the background first.
    surface->setBackground(Blue);
    EXPECT_EQ(surface->readPixel(20, 20), Blue);
    EXPECT_EQ(surface->readPixel(0, 0), Blue);
}

TEST(PictureSurface, LargerPictureIsCutAtTheEdge)
{
    auto surface = surfaceOfSize(36);
    const QImage picture = patternPicture(40, 45);
    surface->setPicture(picture);
    // Comparing with the unscaled top-left corner also rules out a picture that is shrunk to fit
    // or centred.
    EXPECT_EQ(surface->surfaceImage(), picture.copy(0, 0, 32, 32));
    EXPECT_EQ(surface->readPixel(31, 31), fromQRgb(picture.pixel(31, 31)));
}

TEST(PictureSurface, KeepsNoMoreOfALargePictureThanItShows)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    const QImage picture = patternPicture(400, 300);
    surface->setPicture(picture);
    // QImage shares its data between copies, and isDetached is true only while no other image
    // holds the same data. The check has to come while the surface still has its picture.
    EXPECT_TRUE(picture.isDetached()) << "the surface shares the whole picture";
    EXPECT_EQ(surface->surfaceImage(), picture.copy(0, 0, 32, 32));
    surface->resize(60, 60);
    EXPECT_EQ(surface->readPixel(31, 31), fromQRgb(picture.pixel(31, 31)));
    // The area is now 56 by 56 and the source is 400 wide, yet column 40 shows the background:
    // what was cut off when the picture was set doesn't return when the surface grows.
    EXPECT_EQ(surface->readPixel(40, 10), GreyBackground);
}

TEST(PictureSurface, SmallerPictureShowsTheBackgroundBeyond)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    const QImage picture = patternPicture(10, 6);
    surface->setPicture(picture);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const ColorValue expected = (x < 10 && y < 6) ? fromQRgb(picture.pixel(x, y)) : GreyBackground;
            // An ASSERT stops at the first wrong pixel, where an EXPECT could report up to 1024 of
            // them.
            ASSERT_EQ(surface->readPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(PictureSurface, KeepsEveryColorExactly)
{
    // The list holds both extremes, single channels, the lowest bit of each channel and uneven
    // values. 0x010203 is red 3, green 2, blue 1, so swapped channels would show at once.
    const std::vector<ColorValue> colors = {0,     16777215, 12566463, 255,     65280,   16711680,
                                            256,   65536,    1,        0x010203, 0x7F8081, 0xFEFDFC,
                                            12345, 9999999,  0x00FF01, 0x800080};
    auto surface = surfaceOfSize(36);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        surface->setPixel(static_cast<int>(i), 7, colors[i]);
    }
    const QImage image = surface->surfaceImage();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        SCOPED_TRACE(colors[i]);
        const int x = static_cast<int>(i);
        EXPECT_EQ(surface->readPixel(x, 7), colors[i]);
        EXPECT_EQ(fromQRgb(image.pixel(x, 7)), colors[i]);
        // Splitting the value and rebuilding it with qRgb checks the stored image without relying
        // on fromQRgb, which the line above uses.
        const ColorComponents parts = splitColor(colors[i]);
        EXPECT_EQ(image.pixel(x, 7), qRgb(parts.red, parts.green, parts.blue));
    }
}

TEST(PictureSurface, PixelsOutsideTheAreaAreIgnoredAndReadAsBackground)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    const QImage before = surface->surfaceImage();
    // Valid coordinates end at 31, so -1 and 32 are the nearest misses on each side. A write there
    // must neither fail nor touch the image, and a read gives the background.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(32, 0), QPoint(0, 32), QPoint(1000, 1000)}) {
        surface->setPixel(p.x(), p.y(), Red);
        EXPECT_EQ(surface->readPixel(p.x(), p.y()), GreyBackground);
    }
    EXPECT_EQ(surface->surfaceImage(), before);
}

TEST(PictureSurface, AlphaIsNoPartOfAColor)
{
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 0));
    QImage rgba = argb.convertToFormat(QImage::Format_RGBA8888);
    // Filling with a number would write it raw, and this format orders its bytes differently from
    // QRgb. The QColor overload converts the color first.
    rgba.fill(QColor(10, 20, 30, 0));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(10, 20, 30, 0)});
    indexed.fill(0);
    QImage halfArgb(4, 4, QImage::Format_ARGB32);
    halfArgb.fill(qRgba(10, 20, 30, 128));

    for (const QImage& picture : {argb, rgba, indexed, halfArgb}) {
        SCOPED_TRACE(picture.format());
        auto surface = surfaceOfSize(36);
        surface->setBackground(GreyBackground);
        surface->setPicture(picture);
        // The color must arrive unblended. If alpha counted, the three pictures with alpha 0 would
        // show the grey background and the one with alpha 128 a mixture.
        EXPECT_EQ(surface->readPixel(1, 1), makeColor(10, 20, 30));
        EXPECT_EQ(surface->surfaceImage().pixel(1, 1), qRgb(10, 20, 30));
    }
}

TEST(PictureSurface, SurfaceImageIsACopyThatLaterDrawingLeavesAlone)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    // Taken before the pixel is set, so it must still show the background there although the
    // surface has changed since.
    const QImage taken = surface->surfaceImage();
    surface->setPixel(3, 3, Red);
    EXPECT_EQ(fromQRgb(taken.pixel(3, 3)), GreyBackground);
}

TEST(PictureSurface, PaintingZeroToThirteenFillsTheSwatch)
{
    auto surface = surfaceOfSize(18);
    // An outer size of 18 leaves 14 pixels each way, so the inclusive loop from 0 to 13 covers the
    // area exactly, with no pixel left over.
    for (int x = 0; x <= 13; ++x) {
        for (int y = 0; y <= 13; ++y) {
            surface->setPixel(x, y, 0x102030);
        }
    }
    const QImage image = surface->surfaceImage();
    ASSERT_EQ(image.size(), QSize(14, 14));
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            ASSERT_EQ(fromQRgb(image.pixel(x, y)), 0x102030) << x << "," << y;
        }
    }
    const QImage shown = surface->grab().toImage();
    // In the rendered widget the drawing area starts at 2, so these are its first and last pixels,
    // (0, 0) and (13, 13).
    EXPECT_EQ(fromQRgb(shown.pixel(2, 2)), 0x102030);
    EXPECT_EQ(fromQRgb(shown.pixel(15, 15)), 0x102030);
}

TEST(PictureSurface, ResizingKeepsSetPixelsAndRecomposes)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    surface->setPicture(patternPicture(40, 40));
    surface->setPixel(2, 2, Red);
    surface->setPixel(30, 30, Green);
    surface->resize(24, 24);
    EXPECT_EQ(surface->surfaceImage().size(), QSize(20, 20));
    surface->resize(60, 60);
    EXPECT_EQ(surface->surfaceImage().size(), QSize(56, 56));
    EXPECT_EQ(surface->readPixel(2, 2), Red);
    // Shrinking to a 20 by 20 area lost the green pixel at (30, 30) for good, while the one at (2,
    // 2) stayed inside. The picture is kept beyond the smaller area, so it shows here again after
    // the growth.
    EXPECT_EQ(surface->readPixel(30, 30), fromQRgb(patternPicture(40, 40).pixel(30, 30)));
    EXPECT_EQ(surface->readPixel(50, 50), GreyBackground);
}

TEST(PictureSurface, TakesFocusByTabAndClick)
{
    PictureSurface surface;
    EXPECT_EQ(surface.focusPolicy(), Qt::StrongFocus);
}

// Renders the widget and checks the drawing area shows the retained image inside the border.
void expectShownAsRetained(PictureSurface& surface)
{
    // Comparing two images also compares their formats, so the rendered one is brought to the
    // format of the retained image.
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage retained = surface.surfaceImage();
    // A grab is measured in device pixels, so this holds at a scale factor of 1. A failure leaves
    // only this helper, and the calling test goes on.
    ASSERT_EQ(shown.size(), surface.size());
    EXPECT_EQ(shown.copy(2, 2, retained.width(), retained.height()), retained);
    // A sunken bevel: darker along the top and left than along the bottom and right.
    const QPalette& palette = surface.palette();
    // Each probe sits in the middle of an edge, away from the corners where the dark and light
    // sides meet.
    EXPECT_EQ(shown.pixel(0, 10), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(shown.pixel(10, 0), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(shown.pixel(surface.width() - 1, 10), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(shown.pixel(10, surface.height() - 1), palette.color(QPalette::Light).rgb());
}

TEST(PictureSurface, ShownImageIsRetainedThroughHidingAndRepainting)
{
    auto surface = surfaceOfSize(36);
    surface->setBackground(GreyBackground);
    surface->setPicture(patternPicture(20, 20));
    // Black and white pixels outside the 20 by 20 picture give the rendering check something from
    // the top layer as well.
    surface->setPixel(25, 25, 0);
    surface->setPixel(26, 25, 16777215);
    surface->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    expectShownAsRetained(*surface);

    const QImage before = surface->surfaceImage();
    surface->hide();
    QCoreApplication::processEvents();
    surface->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    // Unlike update, repaint paints before it returns, so the comparison below runs after a real
    // paint.
    surface->repaint();
    EXPECT_EQ(surface->surfaceImage(), before);
    expectShownAsRetained(*surface);
}

// Notes the region of each paint event sent to the widget it filters. It passes the event on to
// the base class, which doesn't stop it, so the widget still paints.
class PaintRecorder : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(PictureSurface, RepaintsOnlyTheChangedRectangleOncePerTurn)
{
    QWidget window;
    window.resize(100, 100);
    // Declared after its parent so that it is destroyed first and leaves the parent's list of
    // children. The other way round, the parent would delete an object on the stack.
    PictureSurface surface(&window);
    surface.setGeometry(10, 10, 36, 36);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The paints caused by the first showing are used up before the recorder is installed, or they
    // would be counted below.
    QCoreApplication::processEvents();

    PaintRecorder recorder;
    surface.installEventFilter(&recorder);
    for (int i = 0; i < 200; ++i) {
        // The writes cycle through x 3 to 5 and y 4 to 9. With the border added, their bounding
        // rectangle starts at (5, 6) and is 3 wide and 6 high.
        surface.setPixel(3 + i % 3, 4 + i % 6, static_cast<ColorValue>(i));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.regions.empty(); }));
    // Gives a second paint the chance to arrive, so that a count of one means the 200 changes were
    // merged.
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.regions.size(), std::size_t{1});
    EXPECT_EQ(recorder.regions.front().boundingRect(), QRect(5, 6, 3, 6));
    // Grabbing paints the widget again, so it has to follow the count. Drawing pixel (3, 4) is
    // written whenever i divides by 6, last at 198.
    EXPECT_EQ(fromQRgb(surface.grab().toImage().pixel(5, 6)), 198);
}

}  // namespace
}  // namespace tintora

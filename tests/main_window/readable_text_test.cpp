// Read-only text measured from the rendered window: the disabled help panel and boxes must
// be legible (4.5 : 1 at least) and still look unlike the boxes that take typing.

#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "pictures/qt_color.h"
#include "platform/text_box.h"

#include <QMap>

#include <cmath>
#include <vector>

namespace tintora::test {
namespace {

// Relative luminance of an sRGB color, 0 for black to 1 for white.
double luminance(QRgb color)
{
    // Undoes the sRGB curve for one channel. Channel 10 gives 0.0392 and is the last on the
    // straight part; 11 gives 0.0431 and takes the power.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, which keeps white at exactly 1.
    return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) + 0.0722 * linear(qBlue(color));
}

// Symmetric in its arguments: 1 for equal colors, (1 + 0.05) / (0 + 0.05) = 21 for black and
// white.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a control shows inside its frame: its background, the most common color, and the
// text, the color that stands out most from it.
struct Rendered {
    QRgb background = 0;
    QRgb text = 0;
};

// Grabs the control as the window paints it and counts its pixels by color, then picks the two
// colors from the counts.
Rendered renderedInside(QWidget& window, const QWidget& control)
{
    // The geometry is in the parent's coordinates, so the control must be a direct child of the
    // window. Three pixels are cut off each side to keep the frame out of the counts.
    const QImage image = window.grab(control.geometry().adjusted(3, 3, -3, -3)).toImage().convertToFormat(QImage::Format_RGB32);
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Rendered rendered;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The map is sorted by color and the comparison is strict, so on a tie the smaller QRgb
        // value wins.
        if (it.value() > most) {
            most = it.value();
            rendered.background = it.key();
        }
    }
    // Starting from the background, whose contrast with itself is 1, makes a control without
    // visible text fail the 4.5 check. Blended glyph edges lose to the full text color.
    rendered.text = rendered.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrast(it.key(), rendered.background) > contrast(rendered.text, rendered.background)) {
            rendered.text = it.key();
        }
    }
    return rendered;
}

using ReadableText = MainWindowTest;

TEST_F(ReadableText, HelpPanelReadsAtFourAndAHalfToOne)
{
    const Rendered panel = renderedInside(*m_window, *m_window->txtIntro());
    EXPECT_GE(contrast(panel.text, panel.background), 4.5);
}

TEST_F(ReadableText, ReadOnlyBoxesReadWellAndLookReadOnly)
{
    // Three colors: rows 3 to 9 are emptied, so their new-color boxes are disabled too.
    loadPicture(pictureOf(32, 32, [](int x, int y) {
        // Pixel counts are 8 * 32 = 256, 24 * 4 = 96 and 24 * 28 = 672, so row 0 is 40,80,120 and
        // row 2, the last one filled, is 200,180,20.
        return x < 8 ? makeColor(5, 0, 255) : (y < 4 ? makeColor(200, 180, 20) : makeColor(40, 80, 120));
    }));
    // The reference for the read-only boxes below; the assertion after it makes sure that it
    // really is a box that takes typing.
    const Rendered editable = renderedInside(*m_window, *m_window->row(0).txtNewRed());
    ASSERT_TRUE(m_window->row(0).txtNewRed()->isEnabled());

    const std::vector<QWidget*> readOnlyBoxes{m_window->row(0).txtFreq(), m_window->txtFreqOthers(), m_window->txtFreqTotal(),
                                              m_window->row(0).txtOldRed(), m_window->row(2).txtOldBlue()};
    for (QWidget* box : readOnlyBoxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        // An enabled box would be drawn in the editable colors, and the comparisons below would
        // say nothing about read-only ones.
        ASSERT_FALSE(box->isEnabled());
        const Rendered shown = renderedInside(*m_window, *box);
        EXPECT_GE(contrast(shown.text, shown.background), 4.5);
        EXPECT_NE(shown.background, editable.background);
        EXPECT_NE(shown.text, editable.text);
    }
}

TEST_F(ReadableText, DisabledCaptionsReadWell)
{
    // Two colors fill rows 0 and 1 only, which leaves the check box and button of row 4 disabled.
    loadPicture(pictureOf(32, 32, [](int x, int) { return x < 8 ? makeColor(5, 0, 255) : makeColor(40, 80, 120); }));
    for (QWidget* control : std::vector<QWidget*>{m_window->row(4).chkColor(), m_window->row(4).cmdOK()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_FALSE(control->isEnabled());
        const Rendered shown = renderedInside(*m_window, *control);
        EXPECT_GE(contrast(shown.text, shown.background), 4.5);
    }
}

TEST_F(ReadableText, PicturesAndSwatchesKeepTheirExactColors)
{
    const ColorValue color = makeColor(5, 0, 255);
    // With a single color, row 0 holds the whole tile, and its new color still equals the old one,
    // so the three surfaces must show the same color.
    loadPicture(pictureOf(32, 32, [color](int, int) { return color; }));
    for (PictureSurface* surface : {m_window->row(0).picOldColor(), m_window->row(0).picNewColor(), m_window->picOldTiles()}) {
        SCOPED_TRACE(surface->objectName().toStdString());
        // Starts past the border, so only the drawing itself is compared.
        const QRect area(QPoint(PictureSurface::BorderWidth, PictureSurface::BorderWidth), surface->drawingSize());
        const QImage shown = surface->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        // Image equality also compares size and format, hence the same size and RGB32 on both
        // sides.
        QImage expected(area.size(), QImage::Format_RGB32);
        expected.fill(toQRgb(color));
        EXPECT_EQ(shown, expected);
    }
}

}  // namespace
}  // namespace tintora::test

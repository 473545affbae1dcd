/*
 * Ties one row of the window's color list to its controls. The colors live in the boxes as text:
 * fill and setNewColor write them there, and oldColor and newColor parse that text again on each
 * call. fill and empty are opposites, switching the row between usable and blank.
 */
#include "main_window/color_row.h"

#include "main_window/swatch.h"
#include "engine/text.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/control_index.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

namespace tintora {

QString countString(int n)
{
    return QString::fromStdString(countText(n));
}

namespace {

// Text without a leading number reads as 0, and large numbers saturate at the 16-bit limits, so
// the result may lie outside 0 to 255.
int component(const TextBox& box)
{
    return componentValue(box.text().toStdString());
}

ColorValue colorInBoxes(const TextBox& red, const TextBox& green, const TextBox& blue)
{
    const int r = component(red);
    const int g = component(green);
    const int b = component(blue);
    return makeColor(r, g, b);
}

void clearSwatch(PictureSurface& swatch)
{
    swatch.removePicture();
    swatch.clearSurface();
}

}  // namespace

// Each control is looked up by its name and the same index i, so the controls of one row must
// share that index.
ColorRow::ColorRow(const ControlIndex& controls, int i)
    : m_txtFreq(controls.get<TextBox>(u"txtFreq", i))
    , m_chkColor(controls.get<CheckBox>(u"chkColor", i))
    , m_picOldColor(controls.get<PictureSurface>(u"picOldColor", i))
    , m_txtOldRed(controls.get<TextBox>(u"txtOldRed", i))
    , m_txtOldGreen(controls.get<TextBox>(u"txtOldGreen", i))
    , m_txtOldBlue(controls.get<TextBox>(u"txtOldBlue", i))
    , m_picNewColor(controls.get<PictureSurface>(u"picNewColor", i))
    , m_txtNewRed(controls.get<TextBox>(u"txtNewRed", i))
    , m_txtNewGreen(controls.get<TextBox>(u"txtNewGreen", i))
    , m_txtNewBlue(controls.get<TextBox>(u"txtNewBlue", i))
    , m_cmdOK(controls.get<Button>(u"cmdOK", i))
{
}

void ColorRow::fill(ColorValue color, int pixelCount)
{
    const ColorComponents parts = splitColor(color);
    const QString red = countString(parts.red);
    const QString green = countString(parts.green);
    const QString blue = countString(parts.blue);
    m_txtFreq->setText(countString(pixelCount));
    m_chkColor->setValue(1);
    m_chkColor->setEnabled(true);
    m_txtOldRed->setText(red);
    m_txtOldGreen->setText(green);
    m_txtOldBlue->setText(blue);
    // The new boxes start with the old color, so a row left unedited converts its color to itself.
    m_txtNewRed->setText(red);
    m_txtNewGreen->setText(green);
    m_txtNewBlue->setText(blue);
    m_txtNewRed->setEnabled(true);
    m_txtNewGreen->setEnabled(true);
    m_txtNewBlue->setEnabled(true);
    // Both swatches get the one color, built from the same parts the boxes show.
    paintSwatches(makeColor(parts.red, parts.green, parts.blue), *m_picOldColor, *m_picNewColor);
    m_cmdOK->setEnabled(true);
}

void ColorRow::empty()
{
    m_txtFreq->setText(QString());
    m_chkColor->setEnabled(false);
    m_chkColor->setValue(0);
    clearSwatch(*m_picOldColor);
    m_txtOldRed->setText(QString());
    m_txtOldGreen->setText(QString());
    m_txtOldBlue->setText(QString());
    clearSwatch(*m_picNewColor);
    m_txtNewRed->setEnabled(false);
    m_txtNewGreen->setEnabled(false);
    m_txtNewBlue->setEnabled(false);
    m_txtNewRed->setText(QString());
    m_txtNewGreen->setText(QString());
    m_txtNewBlue->setText(QString());
    m_cmdOK->setEnabled(false);
}

// After empty() the boxes are blank and each component reads as 0, so the result does not tell an
// emptied row from one whose boxes hold 0, 0 and 0.
ColorValue ColorRow::oldColor() const
{
    return colorInBoxes(*m_txtOldRed, *m_txtOldGreen, *m_txtOldBlue);
}

ColorValue ColorRow::newColor() const
{
    return colorInBoxes(*m_txtNewRed, *m_txtNewGreen, *m_txtNewBlue);
}

// Writes the three new boxes and nothing else: the swatch is not repainted and the check box is
// not set here, so a caller that needs those to follow must see to them.
void ColorRow::setNewColor(ColorValue color)
{
    const ColorComponents parts = splitColor(color);
    m_txtNewRed->setText(countString(parts.red));
    m_txtNewGreen->setText(countString(parts.green));
    m_txtNewBlue->setText(countString(parts.blue));
}

}  // namespace tintora

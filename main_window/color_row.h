#pragma once
// One row of the main window's color grid.

#include "engine/color.h"

#include <QString>

namespace tintora {

class Button;
class CheckBox;
class ControlIndex;
class PictureSurface;
class TextBox;

// What a count or component box shows for n.
QString countString(int n);

// A counted color, its old and new components and swatches, whether to change it, and the
// "OK" button that previews the new color. Each control is member i of its control array.
class ColorRow {
public:
    ColorRow(const ControlIndex& controls, int i);

    // Shows a counted color: checked, both swatches and both component sets, editable.
    void fill(ColorValue color, int pixelCount);
    // Clears everything and disables what the user could change.
    void empty();

    // The colors the old and the new boxes spell.
    ColorValue oldColor() const;
    ColorValue newColor() const;
    // Spells color in the new boxes; the swatch keeps its color until previewed.
    void setNewColor(ColorValue color);

    TextBox* txtFreq() const { return m_txtFreq; }
    CheckBox* chkColor() const { return m_chkColor; }
    PictureSurface* picOldColor() const { return m_picOldColor; }
    TextBox* txtOldRed() const { return m_txtOldRed; }
    TextBox* txtOldGreen() const { return m_txtOldGreen; }
    TextBox* txtOldBlue() const { return m_txtOldBlue; }
    PictureSurface* picNewColor() const { return m_picNewColor; }
    TextBox* txtNewRed() const { return m_txtNewRed; }
    TextBox* txtNewGreen() const { return m_txtNewGreen; }
    TextBox* txtNewBlue() const { return m_txtNewBlue; }
    Button* cmdOK() const { return m_cmdOK; }

private:
    TextBox* m_txtFreq;
    CheckBox* m_chkColor;
    PictureSurface* m_picOldColor;
    TextBox* m_txtOldRed;
    TextBox* m_txtOldGreen;
    TextBox* m_txtOldBlue;
    PictureSurface* m_picNewColor;
    TextBox* m_txtNewRed;
    TextBox* m_txtNewGreen;
    TextBox* m_txtNewBlue;
    Button* m_cmdOK;
};

}  // namespace tintora

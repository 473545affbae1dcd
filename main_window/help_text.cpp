/*
 * Builds the help text from a fixed table in which each line carries its own indent. helpText
 * walks the table in order and puts the spaces, the words and a line end together into one string,
 * so changing the panel means editing the table and not the loop.
 */
#include "main_window/help_text.h"

#include <array>

namespace tintora {

namespace {

// The indents are counted, not typed, so the panel's columns stay exact.
constexpr int Heading = 31;
constexpr int Body = 5;
constexpr int Dash = 9;
// Equals Dash plus the three characters of "-  ", 9 + 3 = 12, so wrapped lines start under the
// first word after the dash.
constexpr int Continuation = 12;
constexpr int Credit = 79;

struct HelpLine {
    int indent;
    const char* text;
};

// The count must follow the entries: one too many does not compile, while a missing one leaves a
// zeroed entry that comes out as an extra blank line.
constexpr std::array<HelpLine, 34> helpLines{{
    {0, ""},
    {0, ""},
    {Heading, "TINTORA"},
    {0, ""},
    {Body, "Before the opening of this program, you should"},
    {Body, "have the 32x32-pixel tile in the bitmap format."},
    {0, ""},
    {Body, "This program can be used as a viewer. Load"},
    {Body, "your tile. The tile will be shown in a block of 8x8"},
    {Body, "tiles @ 100%. You may load another tile to"},
    {Body, "replace the current tile."},
    {0, ""},
    {Body, "The program also shows the colors of all 1024"},
    {Body, "pixels of your tile and sorts the colors. The most"},
    {Body, "used color at the top, the least used color at the"},
    {Body, "bottom. Only ten colors at the most can be shown."},
    {0, ""},
    {Body, "You can change the colors and create a new tile."},
    {Dash, "-  Set the R, G, and B values of the color you"},
    {Continuation, "want to change."},
    {Dash, "-  Click on \"OK\" to see the new color with that R,"},
    {Continuation, "G, and B values. (No color conversion, yet.)"},
    {Dash, "-  Make sure there is a checkmark under"},
    {Continuation, "\"Change Color?\" for that color."},
    {Dash, "-  Repeat the above steps for as many as"},
    {Continuation, "colors you want."},
    {Dash, "-  Click on \"Convert Colors\". You will see the"},
    {Continuation, "changes at \"New Tiles @ 100%\" picture and"},
    {Continuation, "the individual new tile (near the \"Save New"},
    {Continuation, "Tile (32x32 pixels)\" button.)"},
    {Dash, "-  Repeat the above steps as many times you"},
    {Continuation, "want before you save the new tile."},
    {0, ""},
    {Credit, "Brellwick"},
}};

}  // namespace

QString helpText()
{
    QString text;
    // Only room set aside up front; a longer text still grows the string.
    text.reserve(1600);
    for (const HelpLine& line : helpLines) {
        // An indent of 0 adds nothing, so the empty entries become bare line ends.
        text += QString(line.indent, QLatin1Char(' '));
        text += QLatin1String(line.text);
        text += QLatin1String("\r\n");
    }
    return text;
}

}  // namespace tintora

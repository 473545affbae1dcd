/*
 * Checks reading palettes from bytes in memory and writing them back as text. The good table gives
 * the same three colors in each format and expects both the detected kind and the colors to match.
 * The fault table compares the exact message, line number included. The last tests send written
 * text through readPalette again, so writer and reader have to agree on the format.
 */
#include "engine/palette.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora {
namespace {

using namespace std::string_literals;

// In hex these three are 1a1c2c, 5d275d and b13e53, the form the hex and Paint.NET cases below
// use.
const ColorValue Ink = makeColor(26, 28, 44);
const ColorValue Plum = makeColor(93, 39, 93);
const ColorValue Coral = makeColor(177, 62, 83);

// A RIFF palette of the colors, with a chunk before the data chunk as some editors write.
std::string riffPalette(const Palette& colors, std::size_t declared)
{
    // Writes the lowest byte first, as RIFF stores its numbers: word(0x0300, 2) gives the bytes 00
    // 03. The shift binds tighter than the mask, so each turn picks out one byte.
    const auto word = [](std::uint32_t v, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) {
            text += static_cast<char>(v >> (8 * i) & 0xFF);
        }
        return text;
    };
    // The declared count is passed apart from the colors, so that a case can claim 9 colors while
    // holding one.
    std::string data = word(0x0300, 2) + word(static_cast<std::uint32_t>(declared), 2);
    for (const ColorValue color : colors) {
        const ColorComponents c = splitColor(color);
        data += std::string{static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue), '\0'};
    }
    // The note chunk states 3 bytes but takes 4, because RIFF pads a chunk of odd length to an
    // even one. The s suffix keeps that zero byte, which a plain literal would lose at its end. A
    // reader that skips only the stated size misses the data chunk.
    const std::string chunks = "note" + word(3, 4) + "abc\0"s + "data" + word(static_cast<std::uint32_t>(data.size()), 4) + data;
    // The size counts the four bytes of the form type as well: three colors make 36 bytes of
    // chunks and a stated size of 40.
    return "RIFF" + word(static_cast<std::uint32_t>(chunks.size() + 4), 4) + "PAL " + chunks;
}

struct KindCase {
    const char* name;
    std::string bytes;
    PaletteKind kind;
};

TEST(ReadPalette, ReadsEveryKindByItsContent)
{
    const Palette three{Ink, Plum, Coral};
    // Alpha comes first in a Paint.NET line and must not reach the color: 80B13E53 gives the same
    // Coral as FFB13E53. With no comment line, eight digits in place of six are all that sets this
    // kind apart from hex.
    const KindCase cases[] = {
        {"GIMP", "GIMP Palette\nName: Sweetie\nColumns: 4\n# from a website\n\n 26  28  44\tInk\n93 39 93\n177\t62 83 Coral red\n",
         PaletteKind::Gimp},
        {"GIMP with Windows line ends and a byte-order mark", "\xEF\xBB\xBFGIMP Palette\r\n26 28 44\r\n93 39 93\r\n177 62 83\r\n",
         PaletteKind::Gimp},
        {"hex", "1a1c2c\n5d275d\nb13e53\n", PaletteKind::Hex},
        {"hex with # and capitals, no last line end", "#1A1C2C\n\n#5D275D\nB13E53", PaletteKind::Hex},
        {"JASC", "JASC-PAL\r\n0100\r\n3\r\n26 28 44\r\n93 39 93\r\n177 62 83\r\n", PaletteKind::Jasc},
        {"RIFF", riffPalette(three, 3), PaletteKind::Riff},
        {"Paint.NET", "; paint.net Palette File\n; Colors: 3\nFF1A1C2C\nff5d275d\n80B13E53\n", PaletteKind::PaintNet},
        {"Paint.NET without comments", "FF1A1C2C\nFF5D275D\nFFB13E53\n", PaletteKind::PaintNet},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paletteKindOf(c.bytes), c.kind);
        const PaletteRead read = readPalette(c.bytes);
        ASSERT_TRUE(read) << paletteFaultText(read.fault());
        EXPECT_EQ(*read, three);
    }
}

TEST(ReadPalette, AnEmptyTextIsAnEmptyPalette)
{
    // The fallback is a palette of one color, so a refusal cannot pass for the empty palette
    // expected here.
    EXPECT_EQ(readPalette("").valueOr({Ink}), Palette{});
    EXPECT_EQ(readPalette("GIMP Palette\nName: none\n").valueOr({Ink}), Palette{});
}

struct FaultCase {
    const char* name;
    std::string bytes;
    std::string fault;
};

TEST(ReadPalette, RefusesALineThatIsNoColorNamingTheLine)
{
    const FaultCase cases[] = {
        {"GIMP component past 255", "GIMP Palette\n26 28 44\n93 256 93\n", "line 3: \"93 256 93\" is not a color (R G B)"},
        {"GIMP two components", "GIMP Palette\n#\n26 28\n", "line 3: \"26 28\" is not a color (R G B)"},
        {"hex of five digits", "1a1c2c\n5d275\n", "line 2: \"5d275\" is not a color (RRGGBB)"},
        {"hex of no hex digits", "1a1c2c\nzzzzzz\n", "line 2: \"zzzzzz\" is not a color (RRGGBB)"},
        {"a word", "hello\n", "line 1: \"hello\" is not a color (RRGGBB)"},
        {"a long line is quoted short", "1a1c2c\n" + std::string(50, 'z') + "\n",
         "line 2: \"" + std::string(40, 'z') + "\u2026\" is not a color (RRGGBB)"},
        {"Paint.NET of six digits", "; palette\nFF1A1C2C\n5d275d\n", "line 3: \"5d275d\" is not a color (AARRGGBB)"},
        {"JASC without version", "JASC-PAL\n3\n", "line 2: expected the version \"0100\" of a JASC palette"},
        {"JASC with a bad count", "JASC-PAL\n0100\nmany\n", "line 3: \"many\" is not a count of colors (0 to 256)"},
        {"JASC with fewer colors", "JASC-PAL\n0100\n3\n26 28 44\n", "line 3: 3 colors, but 1 follow"},
        {"JASC with more colors", "JASC-PAL\n0100\n1\n26 28 44\n93 39 93\n", "line 5: more colors than the 1 of line 3"},
        {"JASC with a bad color", "JASC-PAL\n0100\n1\n26 x 44\n", "line 4: \"26 x 44\" is not a color (R G B)"},
        {"RIFF cut short", riffPalette({Ink, Plum}, 2).substr(0, 40), "the RIFF palette is cut short"},
        {"RIFF count past the chunk", riffPalette({Ink}, 9), "the RIFF palette is cut short"},
        {"RIFF without data", "RIFF\x04\0\0\0PAL "s, "the RIFF palette has no data chunk"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PaletteRead read = readPalette(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_EQ(paletteFaultText(read.fault()), c.fault);
    }
}

TEST(PaletteText, GimpAndHexTextReadBackAsTheSameColors)
{
    // Black and white show that hex is padded to six digits and that components reach both ends of
    // their range.
    const Palette colors{Ink, Plum, Coral, 0, 0xFFFFFF};
    const std::string gimp = gimpPaletteText("grass", colors);
    EXPECT_EQ(gimp, "GIMP Palette\nName: grass\n#\n26 28 44\n93 39 93\n177 62 83\n0 0 0\n255 255 255\n");
    EXPECT_EQ(readPalette(gimp).valueOr({}), colors);
    const std::string hex = hexPaletteText(colors);
    EXPECT_EQ(hex, "1a1c2c\n5d275d\nb13e53\n000000\nffffff\n");
    EXPECT_EQ(readPalette(hex).valueOr({}), colors);
    // A line end in a file's name cannot start a line of colors.
    EXPECT_EQ(readPalette(gimpPaletteText("a\n1 2 3", colors)).valueOr({}), colors);
}

TEST(PaletteText, DistinctColorsKeepTheOrderOfFirstAppearance)
{
    // Plum leads because it is seen first, though Ink and Coral follow before the list ends; later
    // repeats neither add an entry nor move one.
    EXPECT_EQ(distinctColors(std::vector<ColorValue>{Plum, Plum, Ink, Plum, Coral, Ink}), (Palette{Plum, Ink, Coral}));
}

}  // namespace
}  // namespace tintora

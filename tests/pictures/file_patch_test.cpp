// Every kind of file recolored in its bytes: walked chunk by chunk, block by block or row by row
// before and after, only the palette or the bytes of changed pixels may differ, and the
// pictures read back show exactly the rules applied to every visible pixel.

#include "support/picture_fixtures.h"

#include "bmp/bmp.h"
#include "bmp/bmp_file_builder.h"
#include "pictures/bmp_patch.h"
#include "pictures/gif_color_tables.h"
#include "pictures/png_chunks.h"
#include "pictures/png_palette_patch.h"
#include "pictures/qt_color.h"
#include "support/file_contents.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace tintora {
namespace {

// Recolors PNG, GIF and BMP files without encoding them anew and checks the result from two sides.
// patchOf() picks the patching function by format; framesOf() decodes the file before and after,
// to compare with expectedFrame(); piecesOf() cuts both versions into named pieces, to find which
// bytes moved. The parameterized test joins these for every kind of file, and the single tests
// after it call the patching functions directly for transparent entries, colors a format cannot
// hold, pixels without a palette entry and files cut short.
const ColorValue Brick = makeColor(170, 60, 40);
const ColorValue Moss = makeColor(60, 90, 30);
const ColorValue Sky = makeColor(90, 150, 220);
const ColorValue Night = makeColor(0, 0, 0);

// A named piece of a file and its bytes; the pieces together are the whole file.
struct Piece {
    // Also a key: the test looks it up in PatchCase::mayDiffer, and for "row 12" it reads the row
    // number back out of the name.
    QByteArray name;
    QByteArray bytes;
};

// A chunk is one piece from its start to its end offset. By the PNG format it ends in a checksum
// over its type and data, so a recolored palette changes the PLTE piece in two places.
std::vector<Piece> pngPieces(const QByteArray& file)
{
    const auto chunks = pngChunks(file);
    EXPECT_TRUE(chunks.ok());
    std::vector<Piece> pieces{{"signature", file.left(PngSignatureBytes)}};
    for (const PngChunk& chunk : chunks.valueOr({})) {
        pieces.push_back({chunk.type, file.mid(chunk.offset, chunk.endOffset() - chunk.offset)});
    }
    return pieces;
}

// Cuts the file at its color tables and calls all that lies between them "blocks". Two tables give
// five pieces: blocks, table, blocks, table, blocks. The tables must come in file order, since the
// position only moves forward.
std::vector<Piece> gifPieces(const QByteArray& file)
{
    const auto tables = gifColorTables(file);
    EXPECT_TRUE(tables.ok());
    std::vector<Piece> pieces;
    qsizetype at = 0;
    for (const GifColorTable& table : tables.valueOr({})) {
        pieces.push_back({"blocks", file.mid(at, table.offset - at)});
        // An entry takes three bytes, so a table of 4 entries is 12 bytes long.
        pieces.push_back({"color table", file.mid(table.offset, 3 * table.entries)});
        at = table.offset + 3 * table.entries;
    }
    pieces.push_back({"blocks", file.mid(at)});
    return pieces;
}

// The palette piece reaches up to the pixel data, so it also covers any gap between the two. Only
// pixels that hold their colors directly are cut into rows; the others stay in one piece, which no
// case allows to change.
std::vector<Piece> bmpPieces(const QByteArray& file)
{
    const std::optional<BmpLayout> layout = bmpLayoutOf(file);
    EXPECT_TRUE(layout.has_value());
    if (!layout) {
        return {};
    }
    std::vector<Piece> pieces{{"headers", file.left(layout->paletteOffset)},
                              {"palette", file.mid(layout->paletteOffset, layout->pixelOffset - layout->paletteOffset)}};
    if (layout->kind != BmpPixelKind::Direct) {
        pieces.push_back({"pixels", file.mid(layout->pixelOffset)});
        return pieces;
    }
    for (int row = 0; row < layout->height; ++row) {
        // Rows are numbered as they are stored, so in a bottom-up file "row 0" is the lowest line
        // of the picture. A row includes its padding bytes.
        pieces.push_back({"row " + QByteArray::number(row), file.mid(layout->pixelOffset + row * layout->rowBytes, layout->rowBytes)});
    }
    pieces.push_back({"after the rows", file.mid(layout->pixelOffset + layout->height * layout->rowBytes)});
    return pieces;
}

// Every frame as Qt's readers or ours show it.
std::vector<QImage> framesOf(const QByteArray& file)
{
    // A BMP gives exactly one frame, a null image if decoding fails, so callers can take front()
    // of the result.
    if (looksLikeBmp(file)) {
        const BmpDecode decoded = decodeBmp(file);
        EXPECT_TRUE(decoded.ok());
        return {decoded.valueOr({})};
    }
    // QBuffer wants a byte array it may write to, and this copy has to live as long as the reader.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::vector<QImage> frames;
    // read() returns a null image once no frame is left, and also on an error, so a broken file
    // can end the loop early. One common format lets the frames be compared and their lines be
    // read as QRgb.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_FALSE(frames.empty());
    return frames;
}

// The frame as the rules should leave it: every pixel with alpha recolored, alpha kept.
QImage expectedFrame(QImage frame, std::span<const ConversionRule> rules)
{
    for (int y = 0; y < frame.height(); ++y) {
        // Needs 32-bit pixels. The frame was passed by value, so writing to its lines leaves the
        // caller's image as it was.
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // A fully transparent pixel keeps its color, just as the patches leave transparent
            // palette entries alone.
            if (qAlpha(line[x]) == 0) {
                continue;
            }
            std::vector<ColorValue> pixel{fromQRgb(line[x])};
            convertColors(pixel, rules);
            // The top byte of a QRgb is alpha. Brick at half alpha, 0x80AA3C28, under a rule to
            // Sky becomes 0x805A96DC.
            line[x] = (line[x] & 0xFF000000u) | (toQRgb(pixel[0]) & 0x00FFFFFFu);
        }
    }
    return frame;
}

// The byte positions of pixels that change, within a row of a BMP without a palette.
bool onlyChangedPixelsDiffer(const QByteArray& before, const QByteArray& after, const QImage& was, const QImage& now,
                             int row, const BmpLayout& layout)
{
    const int y = layout.topDown ? row : layout.height - 1 - row;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) {
            continue;
        }
        // Byte to pixel: at 24 bits a pixel takes 3 bytes, so byte 7 belongs to pixel 2.
        const int x = static_cast<int>(i / (layout.bitCount / 8));
        // Bytes past the last pixel are padding and must stay. This test comes first, as it keeps
        // pixel() from being asked for an x outside the picture. A byte that differs under a pixel
        // whose color stayed is refused too, which catches changes in bits that do not show.
        if (x >= layout.width || was.pixel(x, y) == now.pixel(x, y)) {
            return false;
        }
    }
    return true;
}

struct PatchCase {
    const char* name;
    // A function, so that a file is built or read when its test runs and not when the list of
    // cases is made.
    std::function<QByteArray()> file;
    // Left empty, the test derives the rules from the file with rulesFor().
    std::vector<ConversionRule> rules;
    std::set<QByteArray> mayDiffer;  // the pieces that may change; rows of pixels are checked pixel by pixel
};

// GoogleTest finds this function by its name and prints the case with it, in place of the object's
// raw bytes.
void PrintTo(const PatchCase& c, std::ostream* out)
{
    *out << c.name;
}

QByteArray suiteFile(const char* name)
{
    return test::contentsOf(test::bmpSuiteDir() + QStringLiteral("/g/") + QLatin1String(name));
}

// Rules for the two most used colors of a suite file, to colors every one of its formats holds.
std::vector<ConversionRule> rulesFor(const QByteArray& file)
{
    const QImage picture = framesOf(file).front();
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    // The count comes first in each pair, so the reversed sort puts the most used color in front.
    // Equal counts are ordered by color value, which keeps the choice the same on every run.
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [color, count] : counts) {
        byCount.push_back({count, color});
    }
    std::sort(byCount.rbegin(), byCount.rend());
    // The new colors use only 0 and 255, the two ends of a channel's range, which a channel of
    // five bits holds as exactly as one of eight. The picture must have at least one pixel.
    std::vector<ConversionRule> rules{{fromQRgb(byCount[0].second), makeColor(255, 0, 255)}};
    if (byCount.size() > 1) {
        rules.push_back({fromQRgb(byCount[1].second), makeColor(0, 255, 0)});
    }
    return rules;
}

// Whatever is not a PNG, a GIF or a palette BMP goes the pixel way, which also needs the decoded
// picture. Its fault is an enum value and not a text, so it is turned into a fixed message to fit
// FilePatch.
FilePatch patchOf(const QByteArray& file, std::span<const ConversionRule> rules)
{
    if (looksLikePng(file)) {
        return recolorIndexedPng(file, rules);
    }
    if (looksLikeGif(file)) {
        return recolorGif(file, rules);
    }
    if (isPaletteBmp(file)) {
        return recolorBmpPalette(file, rules);
    }
    const auto pixels = recolorBmpPixels(file, framesOf(file).front(), rules);
    if (!pixels) {
        return QStringLiteral("pixels not patched");
    }
    return PatchedFile{pixels->bytes, 0};
}

std::vector<Piece> piecesOf(const QByteArray& file)
{
    return looksLikePng(file) ? pngPieces(file) : looksLikeGif(file) ? gifPieces(file) : bmpPieces(file);
}

class FilePatchTest : public testing::TestWithParam<PatchCase> {};

TEST_P(FilePatchTest, OnlyThePaletteOrTheChangedPixelsDiffer)
{
    const PatchCase& c = GetParam();
    const QByteArray before = c.file();
    ASSERT_FALSE(before.isEmpty());
    const std::vector<ConversionRule> rules = c.rules.empty() ? rulesFor(before) : c.rules;
    const FilePatch patched = patchOf(before, rules);
    ASSERT_TRUE(patched.ok()) << patched.fault().toStdString();
    const QByteArray& after = patched->bytes;
    // Asserted before the pieces are compared, because onlyChangedPixelsDiffer() reads both
    // versions of a row at the same index.
    ASSERT_EQ(after.size(), before.size());

    const std::vector<QImage> framesBefore = framesOf(before);
    const std::vector<QImage> framesAfter = framesOf(after);
    ASSERT_EQ(framesAfter.size(), framesBefore.size());
    for (std::size_t f = 0; f < framesBefore.size(); ++f) {
        EXPECT_EQ(framesAfter[f], expectedFrame(framesBefore[f], rules)) << "frame " << f;
        // Rules that match nothing would let a patch that does nothing pass the check above, so a
        // case's rules must change every frame of its file.
        EXPECT_NE(framesAfter[f], framesBefore[f]) << "frame " << f << " should change";
    }

    const std::vector<Piece> was = piecesOf(before);
    const std::vector<Piece> now = piecesOf(after);
    ASSERT_EQ(now.size(), was.size());
    // The layout is read from the old file and used for both: a change in the headers piece
    // already fails the test, as no case lists it.
    const std::optional<BmpLayout> layout = looksLikeBmp(before) ? bmpLayoutOf(before) : std::nullopt;
    for (std::size_t i = 0; i < was.size(); ++i) {
        EXPECT_EQ(now[i].name, was[i].name);
        if (was[i].bytes == now[i].bytes) {
            continue;
        }
        if (was[i].name.startsWith("row ") && layout) {
            EXPECT_TRUE(onlyChangedPixelsDiffer(was[i].bytes, now[i].bytes, framesBefore[0], framesAfter[0],
                                                was[i].name.mid(4).toInt(), *layout))
                << was[i].name.toStdString();
        } else {
            EXPECT_TRUE(c.mayDiffer.contains(was[i].name)) << was[i].name.toStdString() << " changed";
        }
    }
}

// In palette order, so Brick is entry 0, the one the indexed PNG fixture makes transparent.
// Defined after the four colors, because objects in one source file are initialized from top to
// bottom.
const std::vector<ColorValue> FourColors{Brick, Moss, Sky, Night};

// In the GIF case the first table goes from Brick, Moss, Sky, Night to Brick, Night, Brick, Night,
// and the second from Sky, Brick, Moss, Night to Brick, Brick, Night, Night; the Brick entries
// stay as they are transparent. BMPs without an entry in the last set may change in their rows
// alone, so the palette that rgb24pal carries must stay. Case names become test names, which take
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FilePatchTest,
    testing::Values(
        // Entry 0 (Brick) is transparent in tRNS and stays; Moss takes Brick's place.
        PatchCase{"png_1bit", [] { return test::indexedPng(1, {Brick, Moss}); }, {{Brick, Sky}, {Moss, Brick}}, {"PLTE"}},
        PatchCase{"png_2bit", [] { return test::indexedPng(2, FourColors); }, {{Brick, Sky}, {Sky, Moss}}, {"PLTE"}},
        PatchCase{"png_4bit", [] { return test::indexedPng(4, FourColors); }, {{Night, Brick}}, {"PLTE"}},
        PatchCase{"png_8bit", [] { return test::indexedPng(8, FourColors); }, {{Moss, Night}, {Night, Moss}}, {"PLTE"}},
        // Global entry 0 and local entry 1 are transparent in their frames and stay.
        PatchCase{"gif_two_frames", [] { return test::twoFrameGif(FourColors, {Sky, Brick, Moss, Night}); },
                  {{Brick, Sky}, {Moss, Night}, {Sky, Brick}}, {"color table"}},
        PatchCase{"bmp_pal1", [] { return suiteFile("pal1.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal4", [] { return suiteFile("pal4.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal4rle", [] { return suiteFile("pal4rle.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal8", [] { return suiteFile("pal8.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal8rle", [] { return suiteFile("pal8rle.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal8os2", [] { return suiteFile("pal8os2.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_pal8topdown", [] { return suiteFile("pal8topdown.bmp"); }, {}, {"palette"}},
        PatchCase{"bmp_rgb16", [] { return suiteFile("rgb16.bmp"); }, {}, {}},
        PatchCase{"bmp_rgb16_565", [] { return suiteFile("rgb16-565.bmp"); }, {}, {}},
        PatchCase{"bmp_rgb24", [] { return suiteFile("rgb24.bmp"); }, {}, {}},
        PatchCase{"bmp_rgb24pal", [] { return suiteFile("rgb24pal.bmp"); }, {}, {}},
        PatchCase{"bmp_rgb32", [] { return suiteFile("rgb32.bmp"); }, {}, {}},
        PatchCase{"bmp_rgb32bf", [] { return suiteFile("rgb32bf.bmp"); }, {}, {}}),
    [](const testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

// The one rule matches the transparent entry alone. That is no fault: the patch succeeds, returns
// the file byte for byte and counts no changed entry.
TEST(FilePatch, TransparentEntriesOfAPngKeepTheirColor)
{
    const QByteArray before = test::indexedPng(8, FourColors);
    const FilePatch patched = recolorIndexedPng(before, std::vector<ConversionRule>{{Brick, Sky}});
    ASSERT_TRUE(patched.ok());
    EXPECT_EQ(patched->bytes, before);
    EXPECT_EQ(patched->entriesChanged, 0);
}

TEST(FilePatch, TransparentEntriesOfAGifKeepTheirColor)
{
    // Global entry 0 and local entry 1 are Brick, and each is its frame's transparent index.
    const QByteArray before = test::twoFrameGif(FourColors, {Sky, Brick, Moss, Night});
    // Brick stands in both tables, so this one rule puts the global and the local transparent
    // entry to the test together.
    const FilePatch patched = recolorGif(before, std::vector<ConversionRule>{{Brick, Moss}});
    ASSERT_TRUE(patched.ok());
    EXPECT_EQ(patched->bytes, before);
    EXPECT_EQ(patched->entriesChanged, 0);
}

// An optimized animation shows an entry opaque in one frame and takes it for transparent in
// another: the frame that shows it needs its new color, and the other never shows it.
TEST(FilePatch, AGifEntryTransparentInOnlySomeFramesIsRecolored)
{
    const QByteArray before = test::twoFrameGifSharingItsTable(FourColors);
    const FilePatch patched = recolorGif(before, std::vector<ConversionRule>{{FourColors[0], Sky}, {FourColors[1], Night}});
    ASSERT_TRUE(patched.ok());
    EXPECT_EQ(patched->entriesChanged, 2);
    const auto tables = gifColorTables(patched->bytes);
    ASSERT_TRUE(tables.ok());
    ASSERT_EQ(tables->size(), 1u);
    // Six bytes are the first two entries: Sky (90, 150, 220) is 5a96dc and Night is 000000.
    EXPECT_EQ(patched->bytes.mid(tables->front().offset, 6), QByteArray::fromHex("5a96dc000000"));
}

// Readers take a GIF that ends after its last frame without the trailer: so is it recolored,
// and it stays without one.
TEST(FilePatch, AGifWithoutItsTrailerIsRecoloredAsItIs)
{
    const QByteArray whole = test::twoFrameGif(FourColors, {Sky, Brick, Moss, Night});
    const std::vector<ConversionRule> rules{{Moss, Sky}};
    // The trailer is the last byte of a GIF, so chopping one byte removes it and nothing else.
    const FilePatch patched = recolorGif(whole.chopped(1), rules);
    ASSERT_TRUE(patched.ok());
    EXPECT_EQ(patched->bytes, recolorGif(whole, rules)->bytes.chopped(1));
}

TEST(FilePatch, ASixteenBitBmpRefusesAColorItCannotHold)
{
    const QByteArray before = suiteFile("rgb16.bmp");
    // The old color is the file's most used one, so the rule is sure to meet pixels. Sixteen bits
    // leave a channel about five, with levels about 8 apart, and 1, 2 and 3 fall between the first
    // two.
    const std::vector<ConversionRule> rules{{rulesFor(before)[0].oldColor, makeColor(1, 2, 3)}};
    const auto patched = recolorBmpPixels(before, framesOf(before).front(), rules);
    ASSERT_FALSE(patched.ok());
    EXPECT_EQ(patched.fault(), BmpPixelsFault::CannotHoldColor);
}

TEST(FilePatch, OverlappingMasksRefuseAColorTheyCannotShow)
{
    // Masks wider than the 16-bit pixels: every pixel shows black, whatever is written in it.
    bmp_test::BmpFile file;
    file.width = 2;
    file.bitCount = 16;
    file.compression = 3;
    file.masks = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    file.pixels = bmp_test::bytesOf({0x12, 0x34, 0x56, 0x78});
    const QByteArray before = bmp_test::writeBmp(file);
    // The rule is on black because that is what both pixels show. The new color has three equal
    // channels, on which three equal masks could agree, yet the pixels would still show black, so
    // it has to be refused.
    const auto patched =
        recolorBmpPixels(before, framesOf(before).front(), std::vector<ConversionRule>{{Night, makeColor(165, 165, 165)}});
    ASSERT_FALSE(patched.ok());
    EXPECT_EQ(patched.fault(), BmpPixelsFault::CannotHoldColor);
}

// Pixels with no palette entry behind them show black: a rule on black refuses the palette way
// for them, as recoloring the entries would leave them black. Entries: red, green, blue.
TEST(FilePatch, PixelsWithNoPaletteEntryKeepABmpOffThePaletteWay)
{
    using bmp_test::bytesOf;
    struct Case {
        const char* name;
        bmp_test::BmpFile file;
        bool everyPixelHasAnEntry;
    };
    bmp_test::BmpFile indexPastPalette;
    indexPastPalette.width = 4;
    indexPastPalette.bitCount = 8;
    indexPastPalette.palette = bmp_test::rgbPalette;
    // The palette has three entries, 0 to 2, so index 3 points past it.
    indexPastPalette.pixels = bytesOf({0, 1, 2, 3});
    bmp_test::BmpFile indicesInPalette = indexPastPalette;
    indicesInPalette.pixels = bytesOf({0, 1, 2, 2});
    // In the rle8 data, a pair is a run length and an index; 0, 0 ends a row and 0, 1 the picture.
    // The first stream paints 4 + 2 + 2 = 8 pixels, all of the 4 x 2 picture. The second paints 2,
    // then 0, 2, 1, 1 moves on by one column and one row and the rest stays unpainted. The third
    // stops after 4 of 8 pixels, and the last paints its whole row with index 7, for which there
    // is no entry.
    const Case cases[] = {
        {"an index past the palette", indexPastPalette, false},
        {"every index in the palette", indicesInPalette, true},
        {"rle8 painting every pixel", bmp_test::rle8File(4, 2, bytesOf({4, 0, 0, 0, 2, 1, 2, 2, 0, 1})), true},
        {"rle8 skipping pixels by a delta", bmp_test::rle8File(4, 2, bytesOf({2, 0, 0, 2, 1, 1, 0, 1})), false},
        {"rle8 ending early", bmp_test::rle8File(4, 2, bytesOf({4, 1, 0, 1})), false},
        {"rle8 with an index past the palette", bmp_test::rle8File(4, 1, bytesOf({4, 7, 0, 1})), false},
    };
    const std::vector<ConversionRule> onBlack{{Night, Sky}};
    // Red is a palette entry and not the color of pixels without one, so this rule must be
    // accepted in every case.
    const std::vector<ConversionRule> onRed{{makeColor(255, 0, 0), Sky}};
    for (const Case& c : cases) {
        const QByteArray before = bmp_test::writeBmp(c.file);
        // framesOf() fails the test if the file does not decode, so a refusal below cannot come
        // from a broken fixture.
        ASSERT_FALSE(framesOf(before).empty()) << c.name;
        EXPECT_EQ(everyPixelShowsAPaletteEntry(before), c.everyPixelHasAnEntry) << c.name;
        EXPECT_EQ(recolorBmpPalette(before, onBlack).ok(), c.everyPixelHasAnEntry) << c.name;
        EXPECT_TRUE(recolorBmpPalette(before, onRed).ok()) << c.name;
    }
    EXPECT_FALSE(everyPixelShowsAPaletteEntry(suiteFile("rgb24.bmp")));
    EXPECT_TRUE(everyPixelShowsAPaletteEntry(suiteFile("pal8.bmp")));
}

TEST(FilePatch, DamagedFilesAreRefusedNotPatched)
{
    const QByteArray png = test::indexedPng(8, FourColors);
    const QByteArray gif = test::twoFrameGif(FourColors, FourColors);
    const std::vector<ConversionRule> rules{{Moss, Sky}};
    // Byte 20 lies within the header chunk, and the last cut takes one byte off the checksum of
    // the closing chunk. The braces give 20 the type of the sizes, as the values in the list must
    // share one type.
    for (qsizetype cut : {qsizetype{20}, png.size() / 2, png.size() - 1}) {
        EXPECT_FALSE(recolorIndexedPng(png.left(cut), rules).ok()) << cut;
    }
    // The first 13 bytes of a GIF are its signature and screen description, so 12 cuts into these
    // and 20 into the global color table. The last cut takes two bytes, not one: a GIF that lacks
    // only its trailer is accepted.
    for (qsizetype cut : {qsizetype{12}, qsizetype{20}, gif.size() / 2, gif.size() - 2}) {
        EXPECT_FALSE(recolorGif(gif.left(cut), rules).ok()) << cut;
    }
    // This file is whole, but its pixels hold colors and not palette indices, so the palette way
    // has nothing to work on.
    EXPECT_FALSE(recolorBmpPalette(suiteFile("rgb24.bmp"), rules).ok());
}

}  // namespace
}  // namespace tintora

// Truecolor and grey PNGs written anew: the pixels take the rules, the bit depth stays, and
// every chunk that does not describe the pixel data stays byte for byte in its place.

#include "support/picture_fixtures.h"

#include "pictures/png_chunks.h"
#include "pictures/png_truecolor_patch.h"
#include "pictures/qt_color.h"

#include <gtest/gtest.h>

#include <functional>

namespace tintora {
namespace {

// At 16 bits a level is the 8-bit one times 257, so Brick is 43690, 15420, 10280, as the rgba16
// case spells out. Grey and Light are levels 1 and 2 of a 2-bit grey, 85 apart.
const ColorValue Brick = makeColor(170, 60, 40);
const ColorValue Sky = makeColor(90, 150, 220);
const ColorValue Grey = makeColor(85, 85, 85);
const ColorValue Light = makeColor(170, 170, 170);

// setPixelColor takes the full 16 bits a channel and stores what the format can hold, so one
// function serves grey, 8-bit and 16-bit pictures. It does not work for palette formats.
QImage pictureOf(QImage::Format format, const std::function<QRgba64(int x, int y)>& pixel)
{
    QImage picture(6, 4, format);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixelColor(x, y, QColor::fromRgba64(pixel(x, y)));
        }
    }
    return picture;
}

QRgba64 rgba8(ColorValue color, int alpha = 255)
{
    const ColorComponents c = splitColor(color);
    return QRgba64::fromRgba(static_cast<quint8>(c.red), static_cast<quint8>(c.green), static_cast<quint8>(c.blue),
                             static_cast<quint8>(alpha));
}

struct ChunkList {
    std::vector<QByteArray> types;
    std::vector<QByteArray> kept;  // whole chunks that must stay: all but IHDR and IDAT
    PngHeader header;
};

// If the file cannot be split into chunks, the expectation fails, the loop runs over nothing and
// the header keeps its defaults, so the caller's own checks still run.
ChunkList chunksOf(const QByteArray& file)
{
    const auto chunks = pngChunks(file);
    EXPECT_TRUE(chunks.ok());
    ChunkList list;
    for (const PngChunk& chunk : chunks.valueOr({})) {
        // A run of IDAT chunks counts once, because new pixel data may be split into another
        // number of them. IDATs separated by another chunk would still show up twice.
        if (chunk.type != "IDAT" || list.types.empty() || list.types.back() != "IDAT") {
            list.types.push_back(chunk.type);
        }
        if (chunk.type != "IHDR" && chunk.type != "IDAT") {
            // Taken from the chunk's first byte to its end offset, so the comparison covers more
            // than the data alone.
            list.kept.push_back(file.mid(chunk.offset, chunk.endOffset() - chunk.offset));
        }
    }
    if (chunks) {
        list.header = pngHeaderOf(file, *chunks);
    }
    return list;
}

QImage decoded(const QByteArray& file, bool deep)
{
    // 16-bit files are compared at full depth; at 8 bits a lost low byte would go unnoticed.
    return QImage::fromData(file, "png").convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
}

struct TruecolorCase {
    const char* name;
    QImage picture;
    std::vector<ConversionRule> rules;
    int colorType;  // of the file written
    int bitDepth;
};

// GoogleTest finds this by its argument type and prints the name in place of the raw bytes of the
// case.
void PrintTo(const TruecolorCase& c, std::ostream* out)
{
    *out << c.name;
}

class PngTruecolorPatchTest : public testing::TestWithParam<TruecolorCase> {};

TEST_P(PngTruecolorPatchTest, PixelsTakeTheRulesAndOtherChunksStay)
{
    const TruecolorCase& c = GetParam();
    const QByteArray before = test::pngWithAncillaryChunks(c.picture);
    const bool deep = c.bitDepth == 16;
    // Built from the decoded file and not from c.picture, so that only the rewrite can cause a
    // difference, not the way the fixture was encoded.
    const QImage expected = test::recoloredVisible(decoded(before, deep), c.rules);
    // Without this a rule that matches no pixel would let a rewrite that does nothing pass.
    ASSERT_NE(expected, decoded(before, deep)) << "the rules should change something";

    const auto after = rewritePngPixels(before, expected);
    ASSERT_TRUE(after.ok()) << after.fault().toStdString();
    EXPECT_EQ(decoded(*after, deep), expected);

    const ChunkList was = chunksOf(before);
    const ChunkList now = chunksOf(*after);
    // The types are in file order, so this checks each chunk's place, and the next line its bytes.
    EXPECT_EQ(now.types, was.types);
    EXPECT_EQ(now.kept, was.kept);
    EXPECT_EQ(now.header.colorType, c.colorType);
    EXPECT_EQ(now.header.bitDepth, c.bitDepth);
    EXPECT_EQ(now.header.width, was.header.width);
}

// In rgba8 the alpha is 0 in the whole first row and first column, and 40 to 200 elsewhere. In
// grey16 only the column holding 9000 takes the rule: 9000 / 257 is about 35, though level 35 is
// exactly 8995, so the rule matches by the narrowed color. Grey stays color type 0 while the new
// colors are grey, and becomes type 2 when one is Brick.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PngTruecolorPatchTest,
    testing::Values(
        TruecolorCase{"rgb8", pictureOf(QImage::Format_RGB32, [](int x, int) { return rgba8(x % 2 ? Brick : Sky); }),
                      {{Brick, Grey}}, 2, 8},
        // The transparent pixels are Brick too, and stay Brick.
        TruecolorCase{"rgba8", pictureOf(QImage::Format_ARGB32, [](int x, int y) { return rgba8(Brick, y == 0 ? 0 : 40 * x); }),
                      {{Brick, Sky}}, 6, 8},
        TruecolorCase{"rgba16",
                      pictureOf(QImage::Format_RGBA64,
                                [](int x, int y) { return x % 2 ? QRgba64::fromRgba64(43690, 15420, 10280, y == 0 ? 0 : 30000)
                                                                : QRgba64::fromRgba64(1, 2, 65535, 65535); }),
                      {{Brick, Sky}}, 6, 16},
        TruecolorCase{"grey8_stays_grey", pictureOf(QImage::Format_Grayscale8, [](int x, int) { return rgba8(x % 2 ? Grey : Light); }),
                      {{Grey, Light}, {Light, Grey}}, 0, 8},
        TruecolorCase{"grey8_given_a_color", pictureOf(QImage::Format_Grayscale8, [](int x, int) { return rgba8(x % 2 ? Grey : Light); }),
                      {{Grey, Brick}}, 2, 8},
        TruecolorCase{"grey16_stays_16_bits",
                      pictureOf(QImage::Format_Grayscale16, [](int x, int) { return QRgba64::fromRgba64(x * 9000, x * 9000, x * 9000, 65535); }),
                      {{makeColor(35, 35, 35), Light}}, 0, 16}),
    [](const testing::TestParamInfo<TruecolorCase>& info) { return std::string(info.param.name); });

TEST(PngTruecolorPatch, AColorThatWouldMatchTheTransparentKeyGetsAlphaInstead)
{
    // An RGB picture whose tRNS names Sky as transparent: a pixel recolored to Sky must stay visible.
    QByteArray before = test::pngWithAncillaryChunks(pictureOf(QImage::Format_RGB32, [](int x, int) { return rgba8(x % 2 ? Brick : Sky); }));
    const auto chunks = pngChunks(before);
    ASSERT_TRUE(chunks.ok());
    const PngChunk& header = chunks->front();
    // The key goes in right after IHDR, since tRNS must come before the pixel data. Its three
    // 2-byte samples are 0x5a, 0x96 and 0xdc: 90, 150, 220, the color Sky.
    before.insert(header.endOffset(), pngChunk("tRNS", QByteArray::fromHex("005a009600dc")));
    const QImage read = decoded(before, false);
    // Shows that the key works before the rewrite: even columns are Sky and so already
    // transparent.
    ASSERT_EQ(qAlpha(read.pixel(0, 0)), 0);
    const QImage expected = test::recoloredVisible(read, std::vector<ConversionRule>{{Brick, Sky}});
    const auto after = rewritePngPixels(before, expected);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(decoded(*after, false), expected);
    // With the key kept, the recolored pixels would vanish along with the old Sky ones. Color type
    // 6 gives every pixel its own alpha and can hold both.
    EXPECT_EQ(chunksOf(*after).header.colorType, 6);
}

// A grey picture marks one grey transparent by its tRNS key: those pixels must stay transparent
// whatever the rules and the layout they need, and the key and background follow the layout.
struct KeyedGreyCase {
    const char* name;
    int depth;
    std::vector<int> samples;  // the key is the last
    std::vector<ConversionRule> rules;
    int colorType;  // of the file written
    int bitDepth;
    QByteArray trns;  // of the file written, hex; empty where it has none
    QByteArray bkgd;
};

void PrintTo(const KeyedGreyCase& c, std::ostream* out)
{
    *out << c.name;
}

// The first chunk of the type, its data in hex. A file without that chunk gives an empty string,
// which is how a case says that tRNS must be gone.
QByteArray chunkData(const QByteArray& file, const char* type)
{
    const auto chunks = pngChunks(file);
    for (const PngChunk& chunk : chunks.valueOr({})) {
        if (chunk.type == type) {
            return file.mid(chunk.dataOffset(), chunk.length).toHex();
        }
    }
    return {};
}

class KeyedGreyPatchTest : public testing::TestWithParam<KeyedGreyCase> {};

TEST_P(KeyedGreyPatchTest, TransparentPixelsStayTransparentInAValidFile)
{
    const KeyedGreyCase& c = GetParam();
    // `samples` must not be empty. The key is one of the samples, so at least one pixel is
    // transparent.
    const int key = c.samples.back();
    // The last argument is the background sample, which the bKGD values of the cases follow: 1 at
    // 2 bits is 85, or 0055, once widened to 8 bits.
    const QByteArray before = test::greyPngWithKey(c.depth, c.samples, key, 1);
    const QImage read = decoded(before, false);
    ASSERT_FALSE(read.isNull());
    const QImage expected = test::recoloredVisible(read, c.rules);
    ASSERT_NE(expected, read) << "the rules should change something";

    const auto after = rewritePngPixels(before, expected);
    ASSERT_TRUE(after.ok()) << after.fault().toStdString();
    const QImage shown = decoded(*after, false);
    ASSERT_FALSE(shown.isNull()) << "the file written does not decode";
    for (int x = 0; x < expected.width(); ++x) {
        const QRgb want = expected.pixel(x, 0);
        const QRgb got = shown.pixel(x, 0);
        EXPECT_EQ(qAlpha(got), qAlpha(want)) << "pixel " << x;
        // The color under a transparent pixel shows nowhere, so it may differ; only its alpha has
        // to match.
        if (qAlpha(want) != 0) {
            EXPECT_EQ(got, want) << "pixel " << x;
        }
    }
    const ChunkList now = chunksOf(*after);
    EXPECT_EQ(now.header.colorType, c.colorType);
    EXPECT_EQ(now.header.bitDepth, c.bitDepth);
    EXPECT_EQ(chunkData(*after, "tRNS"), c.trns);
    EXPECT_EQ(chunkData(*after, "bKGD"), c.bkgd);
}

// A 2-bit grey can show just 0, 85, 170 and 255. Recoloring 0 to 128 therefore needs 8 bits, and
// the key 3 becomes 255, 00ff. Recoloring 85 to 255 would run into that key, so the file takes
// alpha, color type 4, and drops tRNS. A 1-bit grey given Brick becomes RGB, with key and
// background written as three samples of 255.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, KeyedGreyPatchTest,
    testing::Values(KeyedGreyCase{"grey8_same_layout", 8, {0, 200, 50, 200}, {{makeColor(0, 0, 0), makeColor(7, 7, 7)}}, 0, 8, "00c8", "0001"},
                    KeyedGreyCase{"grey2_widened_to_8_bits", 2, {0, 1, 2, 3}, {{makeColor(0, 0, 0), makeColor(128, 128, 128)}}, 0, 8, "00ff", "0055"},
                    KeyedGreyCase{"grey2_given_the_key_takes_alpha", 2, {0, 1, 2, 3}, {{Grey, makeColor(255, 255, 255)}}, 4, 8, "", "0055"},
                    KeyedGreyCase{"grey1_given_a_color", 1, {0, 1}, {{makeColor(0, 0, 0), Brick}}, 2, 8, "00ff00ff00ff", "00ff00ff00ff"},
                    KeyedGreyCase{"grey16_same_layout", 16, {0, 40000, 65535}, {{makeColor(0, 0, 0), Light}}, 0, 16, "ffff", "0001"}),
    [](const testing::TestParamInfo<KeyedGreyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora

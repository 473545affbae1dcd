// Small hand-made BMP files that show how the decoder treats each fault and variant.

#include "bmp/bmp.h"
#include "tests/bmp/bmp_file_builder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

using tintora::BmpDecode;
using tintora::BmpFaultKind;
using tintora::decodeBmp;
using namespace bmp_test;

// A refused file is reported with its reason and gives an empty list, so the caller's comparison
// runs on and fails as well.
std::vector<QRgb> decodedColors(const BmpFile& file)
{
    const BmpDecode result = decodeBmp(writeBmp(file));
    if (!result) {
        ADD_FAILURE() << "refused: " << result.fault().detail.toStdString();
        return {};
    }
    EXPECT_EQ(result->format(), QImage::Format_RGB32);
    return colorsOf(*result);
}

// The fault as "kind: detail", so that a case pins both.
std::string faultFor(const QByteArray& bytes)
{
    const BmpDecode result = decodeBmp(bytes);
    if (result) {
        ADD_FAILURE() << "decoded a picture";
        return {};
    }
    const auto& [kind, detail] = result.fault();
    // Any kind not named here, Wrapped among them, reads as "unsupported".
    const std::string name = kind == BmpFaultKind::NotBmp ? "not BMP"
        : kind == BmpFaultKind::Damaged                   ? "damaged"
        : kind == BmpFaultKind::TooLarge                  ? "too large"
                                                          : "unsupported";
    return detail.isEmpty() ? name : name + ": " + detail.toStdString();
}

// A file of one pixel, 16 or 32 bits, laid out as compression (0, 3 or 6) and masks say.
BmpFile onePixel(int bitCount, std::uint32_t compression, std::vector<std::uint32_t> masks, std::uint32_t pixel)
{
    BmpFile file;
    file.bitCount = bitCount;
    file.compression = compression;
    file.masks = std::move(masks);
    // Four bytes serve both depths: at 16 bits the low two are the pixel and the others pad the
    // row to four bytes, so 0x7c00 is stored as 00 7c 00 00.
    file.pixels = u32Pixel(pixel);
    return file;
}

}  // namespace

// Input too short to hold the signature, even empty input, counts as not BMP and not as cut short.
TEST(BmpDecoder, RecognisesOnlyTheBmpSignature)
{
    EXPECT_TRUE(tintora::looksLikeBmp(writeBmp({})));
    EXPECT_FALSE(tintora::looksLikeBmp("\x89PNG"));
    EXPECT_FALSE(tintora::looksLikeBmp("B"));
    EXPECT_EQ(faultFor("GIF89a"), "not BMP");
    EXPECT_EQ(faultFor({}), "not BMP");
}

TEST(BmpDecoder, DamagedFilesGiveAReasonAndNoPicture)
{
    BmpFile shortPixels;
    shortPixels.width = 4;
    shortPixels.height = 4;
    // A 24-bit row of four pixels takes 12 bytes without padding, so four rows need 48 and this is
    // one short.
    shortPixels.pixels = QByteArray(4 * 12 - 1, '\x7f');

    // The 64 bytes are far too few as well, so the expected "too large" pins that the size is
    // checked before the data length.
    BmpFile huge;
    huge.width = 100000;
    huge.height = 100000;
    huge.pixels = QByteArray(64, '\0');

    // The pair 0, 1 ends the picture, so the stream itself is well formed. Compressed data can be
    // tiny for any size, so its length cannot stand in for a size limit.
    BmpFile hugeRle = rle8File(20000, 20000, bytesOf({0, 1}));

    BmpFile offsetPastEnd;
    offsetPastEnd.pixels = bytesOf({1, 2, 3, 0});
    offsetPastEnd.pixelOffset = 5000;

    BmpFile offsetInsideHeader;
    offsetInsideHeader.pixels = bytesOf({1, 2, 3, 0});
    // The two headers take 14 + 40 = 54 bytes, so pixel data cannot begin at 20.
    offsetInsideHeader.pixelOffset = 20;

    // These last files carry no pixel bytes, so their faults have to be found from the header
    // before the data is missed.
    BmpFile zeroWidth;
    zeroWidth.width = 0;
    BmpFile negativeWidth;
    negativeWidth.width = -3;
    BmpFile oddDepth;
    oddDepth.bitCount = 7;
    BmpFile oddHeader;
    oddHeader.headerSize = 66;
    BmpFile unknownCompression;
    unknownCompression.compression = 9;

    // The header cut at 30 bytes keeps the whole 14-byte file header but only 16 of the 40 bytes
    // that follow.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* fault;
    } cases[] = {
        {"pixel data cut short", writeBmp(shortPixels), "damaged: the file is cut short"},
        {"header cut short", writeBmp({}).first(30), "damaged: the file is cut short"},
        {"100000 x 100000", writeBmp(huge), "too large: 100000 x 100000 pixels"},
        {"tiny RLE stream, huge size", writeBmp(hugeRle), "too large: 20000 x 20000 pixels"},
        {"offset past the end", writeBmp(offsetPastEnd), "damaged: the pixel data lies past the end of the file"},
        {"offset inside the header", writeBmp(offsetInsideHeader), "damaged: the pixel data offset is invalid"},
        {"zero width", writeBmp(zeroWidth), "damaged: the image size is invalid"},
        {"negative width", writeBmp(negativeWidth), "damaged: the image size is invalid"},
        {"7 bits per pixel", writeBmp(oddDepth), "damaged: unsupported bit depth 7"},
        {"66-byte header", writeBmp(oddHeader), "damaged: unsupported header size 66"},
        {"compression 9", writeBmp(unknownCompression), "damaged: unknown compression 9"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(faultFor(testCase.bytes), testCase.fault);
    }
}

// A channel becomes value * 255 / maximum, rounded to nearest: 16 of 31 is 131.6 and gives 132,
// 512 of 1023 is 127.6 and gives 128. Cutting off the fraction would miss both. At 32 bits the
// product no longer fits 32-bit arithmetic. A mask with a gap still reaches 255 when all its bits
// are set.
TEST(BmpDecoder, ScalesEveryMaskWidthToTheFullRangeByRounding)
{
    const struct {
        const char* name;
        int bitCount;
        std::uint32_t mask;
        std::uint32_t pixel;
        int expected;
    } cases[] = {
        {"5-bit top", 16, 0x7c00, 0x7c00, 255},
        {"5-bit 16", 16, 0x7c00, 16u << 10, 132},
        {"6-bit top", 16, 0xfc00, 0xfc00, 255},
        {"6-bit 32", 16, 0xfc00, 32u << 10, 130},
        {"1-bit set", 16, 0x8000, 0x8000, 255},
        {"1-bit clear", 16, 0x8000, 0x7fff, 0},
        {"10-bit top", 32, 0x3ff00000, 0x3ff00000, 255},
        {"10-bit 512", 32, 0x3ff00000, 512u << 20, 128},
        {"32-bit half", 32, 0xffffffff, 0x80000000, 128},
        {"32-bit top", 32, 0xffffffff, 0xffffffff, 255},
        {"mask with a gap", 32, 0x00f0000f, 0x00f0000f, 255},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Only red has a mask, and a channel with a zero mask must come out as 0. The expected
        // color loses its alpha because colorsOf strips it too.
        const BmpFile file = onePixel(testCase.bitCount, 3, {testCase.mask, 0, 0}, testCase.pixel);
        EXPECT_EQ(decodedColors(file), std::vector<QRgb>{qRgb(testCase.expected, 0, 0) & 0xffffff});
    }
}

// Each channel holds 31, which must become 255; a plain shift by three bits would stop at 248.
TEST(BmpDecoder, SixteenBitDefaultIs555WidenedToFullRange)
{
    EXPECT_EQ(decodedColors(onePixel(16, 0, {}, 0x7fff)), std::vector<QRgb>{0xffffff});
}

// 0x7c1f tells the layouts apart: as 5-5-5 it is full red and blue with no green, while as 5-6-5
// it would have half green and half red.
TEST(BmpDecoder, AllZeroMasksMeanTheDefaultLayout)
{
    EXPECT_EQ(decodedColors(onePixel(16, 3, {0, 0, 0}, 0x7c1f)), std::vector<QRgb>{0xff00ff});
}

TEST(BmpDecoder, MasksInLargerHeadersAndAlphaMasksAreReadAlphaIgnored)
{
    for (std::uint32_t headerSize : {52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        // Alpha 0 must not darken the color.
        BmpFile file = onePixel(32, 3, {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000}, 0x00302010);
        // At 52 bytes there is room for three masks only, so infoHeader cuts off the alpha mask;
        // from 56 on all four are in the header.
        file.headerSize = headerSize;
        EXPECT_EQ(decodedColors(file), std::vector<QRgb>{0x102030});
    }
    // Compression 6 places four masks after the 40-byte header, alpha last. The pixel's alpha byte
    // is 0 here too.
    const BmpFile alphaBitFields = onePixel(32, 6, {0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff}, 0x30201000);
    EXPECT_EQ(decodedColors(alphaBitFields), std::vector<QRgb>{0x102030});
}

TEST(BmpDecoder, IndexesBeyondThePaletteShowBlack)
{
    BmpFile file;
    file.width = 4;
    file.bitCount = 8;
    file.palette = rgbPalette;
    // The palette has three entries, so 3 is the first index past it and 255 the last a byte can
    // hold.
    file.pixels = bytesOf({0, 2, 3, 255});
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{red, blue, black, black}));
}

TEST(BmpDecoder, PaletteLongerThanItsRoomIsCutAtThePixelData)
{
    BmpFile file;
    file.width = 3;
    file.bitCount = 8;
    file.palette = rgbPalette;
    // The header claims 200 entries, but only three, 12 bytes, lie between it and the pixel data;
    // the file must load all the same.
    file.colorsUsed = 200;
    file.pixels = bytesOf({0, 1, 2, 0});
    // The pixel bytes must not be read as palette entries.
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{red, green, blue}));
}

// The highest bits are the leftmost pixel: at 2 bits 0b01100000 splits into 01, 10, 00, so indexes
// 1, 2, 0. At 4 bits the third pixel comes from the second byte.
TEST(BmpDecoder, IndexedDepthsReadTheirBitsFromTheTop)
{
    const struct {
        int bitCount;
        int byte;
        std::vector<QRgb> expected;
    } cases[] = {
        {1, 0b10100000, {green, red, green}},
        {2, 0b01100000, {green, blue, red}},
        {4, 0x21, {blue, green, red}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.bitCount);
        BmpFile file;
        file.width = 3;
        file.bitCount = testCase.bitCount;
        file.palette = rgbPalette;
        file.pixels = bytesOf({testCase.byte, 0, 0, 0});
        EXPECT_EQ(decodedColors(file), testCase.expected);
    }
}

TEST(BmpDecoder, RowsAreBottomUpUnlessHeightIsNegative)
{
    BmpFile file;
    file.width = 1;
    file.height = 2;
    // Each row is blue, green, red and one byte of padding to reach four.
    file.pixels = bytesOf({0, 0, 255, 0, 255, 0, 0, 0});  // red row, then blue row
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{blue, red}));
    // The bytes stay the same; only the sign of the height turns the order round.
    file.height = -2;
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{red, blue}));
}

TEST(BmpDecoder, Os2CoreHeaderUsesThreeBytePaletteEntries)
{
    BmpFile file;
    file.headerSize = 12;
    file.width = 2;
    file.bitCount = 8;
    // With this header paletteBytes leaves out the fourth byte. A reader stepping by four would
    // start entry 1 at byte 4 and see 0xff00ff instead of green.
    file.palette = rgbPalette;
    file.pixels = bytesOf({2, 1, 0, 0});
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{blue, green}));
}

// Channels are signed 16-bit values, low byte first, with 0x2000 as 1.0. Linear 0.5 must be
// converted to sRGB, giving 0xbc and not 0x80, and values outside 0 to 1 are clamped: -1.0 becomes
// 0 and 2.0 becomes 255.
TEST(BmpDecoder, SixtyFourBitChannelsAreLinearFixedPoint)
{
    BmpFile file;
    file.width = 2;
    file.bitCount = 64;
    // Blue, green, red, alpha: 1.0, 0.5 (sRGB 188), 0; then -1.0, 2.0, 0.
    file.pixels = bytesOf({0x00, 0x20, 0x00, 0x10, 0, 0, 0, 0x20,
                           0x00, 0xe0, 0x00, 0x40, 0, 0, 0, 0x20});
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{0x00bcff, 0x00ff00}));
}

TEST(BmpDecoder, Rle8DeltaAndEarlyEndOfLineLeaveBlack)
{
    // 4 x 3, bottom row first: two red then end of line; a delta of (1, 1) from the start of
    // row 1 to row 2, x 1; then one absolute run of three.
    const BmpFile file = rle8File(4, 3, bytesOf({2, 0, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 1, 0, 0, 1}));
    // Skipped pixels are black and not palette entry 0, which is red here, so filling with index 0
    // would show.
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{
                                       black, green, blue, green,  // top row
                                       black, black, black, black,
                                       red, red, black, black,
                                   }));
}

TEST(BmpDecoder, RleStreamEndingEarlyIsCompleteOnlyWhenEveryRowIsFilled)
{
    // Both rows are full, so the missing end-of-picture pair 0, 1 does not matter, nor does a
    // closing end of line in the next case.
    EXPECT_EQ(decodedColors(rle8File(2, 2, bytesOf({2, 0, 0, 0, 2, 2}))),
              (std::vector<QRgb>{blue, blue, red, red}));
    EXPECT_EQ(decodedColors(rle8File(2, 2, bytesOf({2, 0, 0, 0, 2, 2, 0, 0}))),
              (std::vector<QRgb>{blue, blue, red, red}));
    // The top row has one of its two pixels when the stream stops without the end pair.
    EXPECT_EQ(faultFor(writeBmp(rle8File(2, 2, bytesOf({2, 0, 0, 0, 1, 2})))),
              "damaged: the file is cut short");
    // An absolute run announces four indexes but only two bytes follow.
    EXPECT_EQ(faultFor(writeBmp(rle8File(2, 2, bytesOf({0, 4, 1, 2})))),
              "damaged: the file is cut short");
}

TEST(BmpDecoder, RleDeltaOutsideTheImageIsBroken)
{
    // A delta of five rows up leaves the two-row image; the next case moves three pixels right in
    // a width of two. Unlike a run that is too long, this is refused.
    EXPECT_EQ(faultFor(writeBmp(rle8File(2, 2, bytesOf({0, 2, 0, 5, 0, 1})))),
              "damaged: the compressed pixel data is broken");
    EXPECT_EQ(faultFor(writeBmp(rle8File(2, 2, bytesOf({0, 2, 3, 0, 0, 1})))),
              "damaged: the compressed pixel data is broken");
}

TEST(BmpDecoder, RunsPastTheRowEndAreDropped)
{
    // Two of the five pixels fit the row; the rest are neither wrapped nor treated as a fault.
    EXPECT_EQ(decodedColors(rle8File(2, 1, bytesOf({5, 1, 0, 1}))), (std::vector<QRgb>{green, green}));
}

TEST(BmpDecoder, Rle4AlternatesNibblesInRunsAndReadsThemInOrderWhenAbsolute)
{
    // The run 5, 0x12 repeats nibbles 1 and 2 as 1, 2, 1, 2, 1. The absolute run of five takes
    // three bytes, its last nibble unused, and a zero byte pads it to an even length.
    BmpFile file = rle8File(5, 2, bytesOf({5, 0x12, 0, 0, 0, 5, 0x21, 0x02, 0x10, 0, 0, 1}));
    file.bitCount = 4;
    file.compression = 2;
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{blue, green, red, blue, green,  // top row
                                                      green, blue, green, blue, green}));
}

TEST(BmpDecoder, Rle24CarriesItsColorsInTheStream)
{
    BmpFile file;
    // The header size matters: compression 4 is RLE24 with these 64 bytes, while a 40-byte header
    // makes the same number a wrapped JPEG.
    file.headerSize = 64;
    file.width = 5;
    file.compression = 4;
    // A run of two red, then an absolute run of three padded to an even length.
    file.pixels = bytesOf({2, 0, 0, 255, 0, 3, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1});
    EXPECT_EQ(decodedColors(file), (std::vector<QRgb>{red, red, blue, green, red}));
}

TEST(BmpDecoder, CompressedImagesCannotBeTopDown)
{
    // The stream is a valid empty picture, so the negative height is the only thing to refuse.
    EXPECT_EQ(faultFor(writeBmp(rle8File(2, -2, bytesOf({0, 1})))),
              "damaged: a compressed image cannot be top-down");
}

// The codec reads no PNG or JPEG itself: it hands the wrapped file over, cut to its stated size.
TEST(BmpDecoder, AWrappedPictureIsHandedOverAsItsOwnBytes)
{
    const QByteArray wrapped = "\x89PNG any bytes at all, the codec does not look into them";
    // Both rounds wrap the same bytes, which begin like a PNG, so the format must come from the
    // compression field and not from the content.
    for (const auto& [compression, format] : {std::pair{4u, "jpeg"}, std::pair{5u, "png"}}) {
        SCOPED_TRACE(format);
        BmpFile file;
        file.width = 2;
        file.bitCount = 0;
        file.compression = compression;
        file.pixels = wrapped;
        const QByteArray bytes = writeBmp(file);
        // Decoding reports Wrapped as a fault, and the caller then asks bmpWrappedPicture for the
        // bytes.
        const BmpDecode decoded = decodeBmp(bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.fault().kind, BmpFaultKind::Wrapped);
        const std::optional<tintora::BmpWrapped> handed = tintora::bmpWrappedPicture(bytes);
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->format, format);
        EXPECT_EQ(handed->bytes, wrapped);
    }
    // An ordinary picture has nothing to hand over.
    EXPECT_FALSE(tintora::bmpWrappedPicture(writeBmp(BmpFile{})).has_value());
}

TEST(BmpDecoder, AnEmbeddedColorProfileThatIsNotSrgbIsIgnoredAndTheStoredValuesLoad)
{
    BmpFile file;
    file.headerSize = 124;
    file.width = 2;
    file.pixels = bytesOf({10, 20, 30, 40, 50, 60, 0, 0});
    QByteArray bytes = writeBmp(file);
    const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    ASSERT_FALSE(profile.isEmpty());
    // The info header starts after the 14-byte file header; the field positions below count from
    // it.
    constexpr int info = 14;
    qToLittleEndian<std::uint32_t>(0x4d424544, bytes.data() + info + 56);  // "MBED"
    // The profile's place also counts from the info header. It goes at the very end, so the size
    // must be taken before the profile is appended.
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(bytes.size() - info), bytes.data() + info + 112);
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(profile.size()), bytes.data() + info + 116);
    bytes += profile;

    const BmpDecode decoded = decodeBmp(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.fault().detail.toStdString();
    // The stored bytes run blue, green, red, so 10, 20, 30 is red 30, and the profile must not
    // shift it.
    EXPECT_EQ(colorsOf(*decoded), (std::vector<QRgb>{qRgb(30, 20, 10) & 0xffffff, qRgb(60, 50, 40) & 0xffffff}));
}

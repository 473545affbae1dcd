// `tintora recolor`: every pixel of every picture converted exactly, each format kept.

#include "pictures/picture_file.h"
#include "tintora_process.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace tintora::test {
namespace {

// Paints pictures from simple formulas, runs recolor on them and reads the output back, comparing
// it pixel by pixel with what the same formula and the rules predict. The expected pixel counts
// follow from the formulas too. The tests go through 24-bit BMPs, PNGs with alpha, with 16 bits a
// channel and with a palette, a format that turns into PNG, writing in place, and dry runs. The
// last one starts the process itself, so that it can watch the output while the program is still
// running.
const ColorValue A = makeColor(170, 60, 40);
const ColorValue B = makeColor(200, 190, 170);
const ColorValue C = makeColor(60, 90, 150);
const ColorValue D = makeColor(1, 2, 3);

// A, B, C and D in diagonal stripes, so every row and column holds each of them.
ColorValue stripes(int x, int y)
{
    const ColorValue colors[] = {A, B, C, D};
    // One step right moves on by one color and one step down by two: (1, 1) gives 3, which is D,
    // and (0, 2) is A again. A 32 x 32 picture holds 256 pixels of each.
    return colors[(x + 2 * y) % 4];
}

// Each test has its own folder, removed with the fixture, so the listings below hold nothing but
// that test's files.
class RecolorTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Runs in the temporary folder, so the names in the arguments and in the program's output are
    // relative to it.
    ProcessRun recolor(const QStringList& arguments) { return runTintora(QStringList{"recolor"} + arguments, m_dir.path()); }

    QTemporaryDir m_dir;
};

// The bits per pixel of a BMP file's header.
int bmpBitCount(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    // The depth is stored low byte first at offset 28, so 24 is the bytes 24 and 0. The casts keep
    // a byte above 127 from turning negative where char is signed. A header shorter than 30 bytes
    // gives -1, which matches no depth.
    return header.size() == 30 ? static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8 : -1;
}

// One run of the table test: the recipe as text, and the result it should have as a map from old
// color to new.
struct RecolorCase {
    const char* name;
    QSize size;
    QByteArray recipe;
    std::map<ColorValue, ColorValue> becomes;  // colors not named stay
};

TEST_F(RecolorTest, ConvertsEveryPixelOfBmpsOfAnySize)
{
    const QByteArray header = "tintora-recipe 1\n";
    // In the chain, A must end as B although a second rule turns B into C, since rules look at the
    // original color. The odd sizes bring in row padding: 75 pixels take 225 bytes, stored as 228,
    // and 5 take 15, stored as 16, while 32 take 96 and need none. The last recipe also holds a
    // comment line, which must be skipped.
    const RecolorCase cases[] = {
        {"swap", {32, 32}, header + "170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n", {{A, B}, {B, A}}},
        {"chain does not cascade", {32, 32}, header + "170,60,40 -> 200,190,170\n200,190,170 -> 60,90,150\n",
         {{A, B}, {B, C}}},
        {"later rule for the same color wins", {32, 32}, header + "1,2,3 -> 0,0,0\n1,2,3 -> 9,9,9\n",
         {{D, makeColor(9, 9, 9)}}},
        {"larger than a tile", {75, 41}, header + "170,60,40 -> 1,2,3\n1,2,3 -> 170,60,40\n", {{A, D}, {D, A}}},
        {"smaller than a tile", {5, 3}, header + "# one rule\n60,90,150 -> 255,255,255\n", {{C, 0xFFFFFF}}},
    };
    for (const RecolorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = pictureOf(c.size.width(), c.size.height(), stripes);
        ASSERT_TRUE(savePictureFile(source, path("tile.bmp")).ok());
        writeText(path("recipe.tintora-recipe"), c.recipe);

        const ProcessRun run = recolor({"recipe.tintora-recipe", "tile.bmp", "-o", "out"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The number of changed pixels differs from case to case, so only the text before it is
        // compared.
        EXPECT_TRUE(run.err.startsWith("files recolored: 1, pixels changed: ")) << run.err.toStdString();

        const PictureLoad result = loadPictureFile(path("out/tile.bmp"));
        // The message is evaluated only when the check fails, so fault() is not asked of a picture
        // that loaded.
        ASSERT_TRUE(result.ok()) << loadFaultText(result.fault()).toStdString();
        ASSERT_EQ(result->size(), c.size);
        EXPECT_EQ(bmpBitCount(path("out/tile.bmp")), 24);
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                const ColorValue before = stripes(x, y);
                // Looked up once, with the color as painted, so the expected value cannot cascade
                // from rule to rule.
                const auto rule = c.becomes.find(before);
                ASSERT_EQ(pixelOf(*result, x, y), rule == c.becomes.end() ? before : rule->second)
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(RecolorTest, APngKeepsEveryPixelsAlphaAndStaysAPng)
{
    // Alpha is not multiplied into this format's colors. In a premultiplied one, 170 at alpha 17
    // would be stored as 11 and come back as 165, and the rule would no longer match.
    QImage source(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Row 0 has alpha 0: it shows no color, so its stored bytes stay.
            source.setPixel(x, y, qRgba(x % 2 ? 170 : 200, x % 2 ? 60 : 190, x % 2 ? 40 : 170, 17 * y));
        }
    }
    ASSERT_TRUE(source.save(path("sprite.png")));
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "sprite.png", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Eight odd columns in the 15 rows below row 0 make 120. The 8 pixels of the rule's color in
    // row 0 are left out.
    EXPECT_TRUE(run.err.endsWith("pixels changed: 120, files failed: 0\n")) << run.err.toStdString();
    QImageReader reader(path("out/sprite.png"));
    EXPECT_EQ(reader.format(), "png");
    // The reader may choose another pixel format, so both pictures are brought to the same one
    // before they are compared.
    const QImage result = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(result.size(), source.size());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The rule changes the color and leaves the alpha of 17 * y as it was.
            const QRgb expected = x % 2 && y > 0 ? qRgba(1, 2, 3, 17 * y) : source.pixel(x, y);
            ASSERT_EQ(result.pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

TEST_F(RecolorTest, APngOfSixteenBitsAChannelKeepsThemWhereNoRuleApplies)
{
    // Odd low bytes, which 8 bits a channel would lose; the first column is exactly 170,60,40.
    QImage source(8, 4, QImage::Format_RGBA64);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Multiplying by 257 widens 8 bits to 16 exactly: 170 becomes 43690 and 255 becomes
            // 65535. In the other columns, a red of 1001 would come back from 8 bits as 4 * 257 =
            // 1028. The first column's alpha starts at 7, which is not 0 here but would round to 0
            // at 8 bits, and that pixel must still be recolored.
            source.setPixelColor(x, y, x == 0 ? QColor::fromRgba64(170 * 257, 60 * 257, 40 * 257, 1000 * y + 7)
                                              : QColor::fromRgba64(1000 * x + 1, 3001 * y + 3, 12345, 65535 - y));
        }
    }
    ASSERT_TRUE(source.save(path("deep.png")));
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,2,3\n");

    const ProcessRun run = recolor({"r.txt", "deep.png", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage result = QImage(path("out/deep.png")).convertToFormat(QImage::Format_RGBA64);
    ASSERT_EQ(result.size(), source.size());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // New colors are widened in the same way, while the alpha keeps all its 16 bits.
            const QRgba64 expected = x == 0 ? QRgba64::fromRgba64(1 * 257, 2 * 257, 3 * 257, 1000 * y + 7)
                                            : source.pixelColor(x, y).rgba64();
            ASSERT_EQ(result.pixelColor(x, y).rgba64(), expected) << "at " << x << "," << y;
        }
    }
}

// The rules go into the color table and the indexes stay, so the swap has to show as two exchanged
// entries.
TEST_F(RecolorTest, AnIndexedPictureKeepsItsPaletteWithTheRulesApplied)
{
    QImage source(8, 8, QImage::Format_Indexed8);
    source.setColorTable({qRgb(170, 60, 40), qRgb(200, 190, 170), qRgb(60, 90, 150)});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            source.setPixel(x, y, static_cast<uint>((x + y) % 3));
        }
    }
    ASSERT_TRUE(source.save(path("indexed.png")));
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 200,190,170\n200,190,170 -> 170,60,40\n");

    const ProcessRun run = recolor({"r.txt", "indexed.png", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Of the 64 pixels, index 0 has 21 and index 1 has 22, together 43. The 21 with index 2 match
    // no rule.
    EXPECT_EQ(run.err, "files recolored: 1, pixels changed: 43, files failed: 0\n");
    const QImage result(path("out/indexed.png"));
    ASSERT_EQ(result.format(), QImage::Format_Indexed8);
    EXPECT_EQ(result.colorTable(), (QList<QRgb>{qRgb(200, 190, 170), qRgb(170, 60, 40), qRgb(60, 90, 150)}));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Had the picture been encoded from its colors again, it could look right and still
            // have its indexes in a different order.
            ASSERT_EQ(result.pixelIndex(x, y), (x + y) % 3);
        }
    }
}

TEST_F(RecolorTest, OtherFormatsAreWrittenAsPngUnderTheSameBaseName)
{
    ASSERT_TRUE(pictureOf(6, 6, stripes).save(path("tile.ppm")));
    writeText(path("r.txt"), "tintora-recipe 1\n1,2,3 -> 4,5,6\n");
    const ProcessRun run = recolor({"r.txt", "tile.ppm", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The listing also rules out a tile.ppm beside the PNG.
    EXPECT_EQ(entriesOf(path("out")), QStringList{"tile.png"});
    QImageReader reader(path("out/tile.png"));
    EXPECT_EQ(reader.format(), "png");
    const QImage result = reader.read();
    EXPECT_EQ(pixelOf(result, 1, 1), makeColor(4, 5, 6));  // (1 + 2) % 4 is D
    EXPECT_EQ(pixelOf(result, 0, 0), A);
}

TEST_F(RecolorTest, InPlaceReplacesEachPictureKeepingItsPermissions)
{
    ASSERT_TRUE(savePictureFile(pictureOf(32, 32, stripes), path("a.bmp")).ok());
    // Holds nothing but D, which no rule names: a picture with nothing to change still counts as
    // recolored.
    ASSERT_TRUE(savePictureFile(pictureOf(32, 32, [](int, int) { return D; }), path("b.bmp")).ok());
    // These flags are mode 0640, which the stat() below expects on the replaced file.
    QFile::setPermissions(path("a.bmp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 60,90,150\n60,90,150 -> 170,60,40\n");

    const ProcessRun run = recolor({"r.txt", "a.bmp", "b.bmp", "--in-place"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // a.bmp gives 256 pixels of A and 256 of C, and b.bmp gives none.
    EXPECT_EQ(run.err, "files recolored: 2, pixels changed: 512, files failed: 0\n");
    const QImage result = loadPictureFile(path("a.bmp")).valueOr({});
    // In row 0 the stripes begin A, B, C, so x = 0 and x = 2 have traded colors and x = 1 stays.
    EXPECT_EQ(pixelOf(result, 0, 0), C);
    EXPECT_EQ(pixelOf(result, 2, 0), A);
    EXPECT_EQ(pixelOf(result, 1, 0), B);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("a.bmp")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Neither a backup nor a temporary file may stay beside the pictures.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"a.bmp", "b.bmp", "r.txt"}));
}

TEST_F(RecolorTest, ADryRunWritesNothingAndCountsWhatEachRuleWouldChange)
{
    ASSERT_TRUE(savePictureFile(pictureOf(32, 32, stripes), path("a.bmp")).ok());
    // The second rule names a color that the picture lacks, and the third turns D into itself.
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,1,1\n9,9,9 -> 1,1,1\n1,2,3 -> 1,2,3\n");
    const ProcessRun run = recolor({"r.txt", "a.bmp", "--dry-run", "-o", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Rules are numbered from 1 without the header, so the one on the recipe's second line is 1. D
    // covers 256 pixels, yet the third rule counts 0 because nothing would change.
    EXPECT_EQ(run.out, "a.bmp\t1\t170,60,40 -> 1,1,1\t256\n"
                       "a.bmp\t2\t9,9,9 -> 1,1,1\t0\n"
                       "a.bmp\t3\t1,2,3 -> 1,2,3\t0\n");
    EXPECT_EQ(run.err, "dry run, nothing written: files recolored: 1, pixels changed: 256, files failed: 0\n");
    // Even with -o given, a dry run must not create the folder.
    EXPECT_FALSE(QFile::exists(path("out")));
}

// Each file's lines are printed once it and those before it are done, not held to the end.
TEST_F(RecolorTest, ADryRunPrintsEachFilesLinesWhileTheOthersAreStillRead)
{
    ASSERT_TRUE(savePictureFile(pictureOf(32, 32, stripes), path("a.bmp")).ok());
    const QImage slow = pictureOf(2000, 2000, [](int x, int y) {
        // Scatters the colors so that the PNG compresses badly and takes long to decode. Unsigned
        // products wrap around, which is well defined.
        const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
        return makeColor(h & 255, (h >> 8) & 255, (h >> 16) & 255);
    });
    ASSERT_TRUE(slow.save(path("slow0.png"), "PNG"));
    QStringList arguments{"recolor", "r.txt", "a.bmp"};
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("slow%1.png").arg(i);
        // The first file is there already, and QFile::copy() does not overwrite, so it is skipped.
        ASSERT_TRUE(i == 0 || QFile::copy(path("slow0.png"), path(name)));
        arguments << name;
    }
    writeText(path("r.txt"), "tintora-recipe 1\n170,60,40 -> 1,1,1\n");

    QProcess process;
    // With one job the pictures are handled one at a time, which leaves a long stretch between the
    // first line and the last.
    startTintora(process, arguments + QStringList{"--dry-run", "--jobs", "1"}, m_dir.path());
    QByteArray out;
    // Ends as soon as the line of a.bmp arrives. The check of the state ends it as well if the
    // program stops without printing that line.
    while (!out.contains("a.bmp\t1\t") && process.state() == QProcess::Running) {
        process.waitForReadyRead(20);
        out += process.readAllStandardOutput();
    }
    // Must be checked before waiting for the end, when all lines will have arrived anyway.
    EXPECT_FALSE(out.contains("slow11.png")) << "the lines of a.bmp came only at the end";
    ASSERT_TRUE(process.waitForFinished(60000));
    out += process.readAllStandardOutput();
    // The count for slow0.png is left open, since the scattered colors may happen to hit the
    // rule's.
    EXPECT_TRUE(out.startsWith("a.bmp\t1\t170,60,40 -> 1,1,1\t256\nslow0.png\t1\t")) << out.toStdString();
    // One rule gives one line a file: a.bmp and 12 slow ones.
    EXPECT_EQ(out.count('\n'), 13);
}

}  // namespace
}  // namespace tintora::test

// `tintora recipe`: recipes made of two palettes of any kind, or learned from a picture before
// and after a recolor.

#include "pictures/qt_color.h"
#include "pictures/recipe_file.h"
#include "support/picture_fixtures.h"
#include "tintora_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tintora::test {
namespace {

// The tests write small palettes or pictures into a temporary folder, run the program there as a
// process of its own, and compare exit code, printed text and written recipe with exact
// expectations. The fixture holds the folder and the helpers, while free functions build inputs
// whose right answer is known in advance. Ink, Plum and Coral are shared by many inputs, so that
// unlike files have to give one and the same recipe. A learned recipe is also run back through
// `recolor`, which leads from two pictures to rules and from the rules back to pixels.
const ColorValue Ink = makeColor(26, 28, 44);
const ColorValue Plum = makeColor(93, 39, 93);
const ColorValue Coral = makeColor(177, 62, 83);
const ColorValue Glass = makeColor(255, 255, 255);

// Nine different numbers, so that a swapped channel or a pair taken out of order shows in the
// recipe text.
const QByteArray ToHex = "010203\n040506\n070809\n";
const QByteArray InkPlumCoralToHex = "tintora-recipe 1\n26,28,44 -> 1,2,3\n93,39,93 -> 4,5,6\n177,62,83 -> 7,8,9\n";

// A Microsoft RIFF palette of Ink, Plum and Coral, put together from the inside out because each
// outer size counts what lies within it.
QByteArray riffPalette()
{
    // Both 16-bit fields are little-endian: 00 03 is version 0x0300 and 03 00 is a count of 3
    // entries.
    QByteArray data = QByteArray::fromHex("0003" "0300");
    // An entry takes four bytes, red, green, blue and a flags byte of 0, so the three take 12.
    data += QByteArray::fromHex("1a1c2c00" "5d275d00" "b13e5300");
    // The size 0x10 is 16: 4 bytes of version and count and 12 of entries. It must change with the
    // number of entries.
    QByteArray chunk = "data" + QByteArray::fromHex("10000000") + data;
    // The outer size 0x1c is 28: 4 bytes of "PAL ", 8 of the chunk's name and size, and the 16 of
    // its data.
    return "RIFF" + QByteArray::fromHex("1c000000") + "PAL " + chunk;
}

// Ink, Plum, Ink / Coral, a transparent pixel, Plum: the visible colors in reading order are
// Ink, Plum, Coral.
QImage paletteStrip()
{
    QImage strip(3, 2, QImage::Format_ARGB32);
    const ColorValue colors[] = {Ink, Plum, Ink, Coral, Glass, Plum};
    for (int i = 0; i < 6; ++i) {
        // Index i runs in reading order: 0 to 2 fill the top row, 3 to 5 the bottom one, so Coral
        // (3) lands at 0,1.
        strip.setPixel(i % 3, i / 3, toQRgb(colors[i]));
    }
    // Replaces the Glass just set at index 4. Counted as a color, it would make a fourth entry,
    // and the strip would no longer pair with the three of to.hex.
    strip.setPixel(1, 1, qRgba(255, 255, 255, 0));
    return strip;
}

// Every pixel shows the last entry; the palette still gives all three in index order.
QImage indexedPicture()
{
    QImage picture(4, 4, QImage::Format_Indexed8);
    picture.setColorTable({toQRgb(Ink), toQRgb(Plum), toQRgb(Coral)});
    // Index 2 is Coral, so a reader that collected colors from the pixels would find one color
    // where the table has three.
    picture.fill(2);
    return picture;
}

// Gives each test a fresh folder that goes away with the fixture. The program runs inside it, so
// the tests pass bare file names and expect the same bare names in its messages.
class RecipeTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) { writeText(path(name), bytes); }
    // Without a format, Qt picks one by the suffix; with one, a file can hold something other than
    // its name says. A failed save ends only this helper, but still fails the test.
    void write(const QString& name, const QImage& picture, const char* format = nullptr)
    {
        ASSERT_TRUE(picture.save(path(name), format));
    }
    ProcessRun recipe(const QStringList& arguments) { return runTintora(QStringList{"recipe"} + arguments, m_dir.path()); }

    QTemporaryDir m_dir;
};

// One palette file to be written, either from raw bytes or from a picture, and read as FROM.
struct KindCase {
    const char* file;
    QByteArray bytes;  // empty: the picture
    QImage picture;
    const char* format = nullptr;  // of the picture; none: the suffix's
};

// All the cases hold the same three colors in the same order, so a single expected recipe serves
// them all.
TEST_F(RecipeTest, ReadsEveryPaletteKindByItsContentAndPairsItsEntriesInOrder)
{
    write("to.hex", ToHex);
    // Some names mislead on purpose: text in hex-named.png, a PNG in strip-named.gpl, a GIMP
    // palette with the suffix of another kind. They pass only if the content decides.
    const KindCase cases[] = {
        {"sweetie.gpl", "GIMP Palette\nName: Sweetie\nColumns: 8\n#\n 26  28  44\tInk\n 93  39  93\tPlum\n177  62  83\tCoral\n", {}},
        {"sweetie.hex", "1a1c2c\n5d275d\nb13e53\n", {}},
        {"jasc.pal", "JASC-PAL\r\n0100\r\n3\r\n26 28 44\r\n93 39 93\r\n177 62 83\r\n", {}},
        {"riff.pal", riffPalette(), {}},
        {"paint.txt", "; paint.net Palette File\nFF1A1C2C\nFF5D275D\nFFB13E53\n", {}},
        {"gimp-really.pal", "GIMP Palette\n26 28 44\n93 39 93\n177 62 83\n", {}},
        {"no-suffix", "#1a1c2c\n#5d275d\n#b13e53\n", {}},
        {"strip.png", {}, paletteStrip()},
        {"indexed.png", {}, indexedPicture()},
        {"indexed.bmp", {}, indexedPicture()},
        {"hex-named.png", "1a1c2c\n5d275d\nb13e53\n", {}},
        {"strip-named.gpl", {}, paletteStrip(), "PNG"},
        {"strip.bmp", {}, pictureOf(4, 1, [](int x, int) { return x < 2 ? (x == 0 ? Ink : Plum) : Coral; })},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.bytes.isEmpty()) {
            write(c.file, c.picture, c.format);
        } else {
            write(c.file, c.bytes);
        }
        const ProcessRun run = recipe({c.file, "to.hex"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, InkPlumCoralToHex);
        // Success has to be silent on the error stream too, so a warning from a picture decoder
        // would fail the case.
        EXPECT_EQ(run.err, "");
    }
}

// The palette is the file's own: a GIF's table whole, hidden entries too; an indexed PNG's
// PLTE as long as it is; and a grey PNG of few bits, which has none, gives its greys.
TEST_F(RecipeTest, APicturesPaletteIsTheOneItsFileHolds)
{
    // The GIF's table has four entries, and a recipe pairs entries one for one, so it needs a TO
    // of four.
    write("four.hex", "010203\n040506\n070809\n0a0b0c\n");
    write("one.hex", "010203\n");
    // The two color lists differ in order, and the expected recipe follows the first: Ink, Plum,
    // Coral, Glass.
    write("anim.gif", twoFrameGif({Ink, Plum, Coral, Glass}, {Coral, Ink, Plum, Glass}));
    write("one-entry.png", indexedPng(1, {Ink}));
    // The grey values 3, 1 and 0 are expected as 255, 85 and 0: with two bits a pixel, a level is
    // worth 85. The second 1 adds no entry.
    write("grey.png", greyPngWithKey(2, {3, 1, 0, 1}, 2, 0));
    const struct {
        QStringList arguments;
        QByteArray recipe;
    } cases[] = {
        {{"anim.gif", "four.hex"},
         "tintora-recipe 1\n26,28,44 -> 1,2,3\n93,39,93 -> 4,5,6\n177,62,83 -> 7,8,9\n255,255,255 -> 10,11,12\n"},
        {{"one-entry.png", "one.hex"}, "tintora-recipe 1\n26,28,44 -> 1,2,3\n"},
        {{"grey.png", "to.hex"}, "tintora-recipe 1\n255,255,255 -> 1,2,3\n85,85,85 -> 4,5,6\n0,0,0 -> 7,8,9\n"},
    };
    write("to.hex", ToHex);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProcessRun run = recipe(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.recipe);
    }
}

TEST_F(RecipeTest, WritesTheRecipeAtomicallyWithOAndLeavesOutColorsThatStay)
{
    write("from.hex", "1a1c2c\n5d275d\nb13e53\n");
    // Entry 1 maps Ink to Ink and so needs no rule. Entries 2 and 3 give Plum to 1,2,3 and Coral
    // to Ink, which are the two rules expected below.
    write("to.gpl", "GIMP Palette\n26 28 44\n1 2 3\n26 28 44\n");
    const ProcessRun run = recipe({"from.hex", "to.gpl", "-o", "made.tintora-recipe"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    const RecipeLoad made = loadRecipeFile(path("made.tintora-recipe"));
    ASSERT_TRUE(made) << recipeLoadFaultText(made.fault()).toStdString();
    EXPECT_EQ(*made, (std::vector<ConversionRule>{{Plum, makeColor(1, 2, 3)}, {Coral, Ink}}));
    // The exact listing also shows that no temporary file stayed beside the recipe.
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"from.hex", "made.tintora-recipe", "to.gpl"}));

    // The same checks as any save: a folder is not replaced, and nothing is left behind.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken"));
    const ProcessRun refused = recipe({"from.hex", "to.gpl", "-o", "taken"});
    // Exit 1 here, not 2: the palettes did give a recipe, and only saving it failed.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith("tintora: Cannot save \"taken\": ")) << refused.err.toStdString();
    EXPECT_EQ(entriesOf(m_dir.path()), (QStringList{"from.hex", "made.tintora-recipe", "taken", "to.gpl"}));
}

// A sheet of Ink, Plum, Coral and a few transparent pixels, and the same sheet recolored
// elsewhere: Ink and Plum swapped, Coral made Ink-like, the transparent ones left as they were.
QImage beforePicture()
{
    QImage picture(16, 8, QImage::Format_ARGB32);
    const ColorValue colors[] = {Ink, Plum, Coral};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A square leaves 0 or 1 when divided by 3, so row 0 has only Ink and Plum, and Coral
            // first appears at 1,1, where 1 + 1 = 2. The learning test relies on this order of
            // first pixels.
            picture.setPixel(x, y, toQRgb(colors[(x * x + y) % 3]));
        }
    }
    // These two keep a color that no rule names under an alpha of 0, so learning has to accept
    // pixels that did not change.
    picture.setPixel(3, 3, qRgba(9, 9, 9, 0));
    picture.setPixel(5, 2, qRgba(9, 9, 9, 0));
    return picture;
}

// Works out the recolor without the program under test, so that its result can serve as the
// expected one.
QImage afterPicture(const QImage& before)
{
    QImage after = before;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QRgb pixel = after.pixel(x, y);
            const ColorValue color = fromQRgb(pixel);
            // One choice per pixel, made on the old color: an Ink that became Plum is not turned
            // back by the next condition.
            const ColorValue becomes = color == Ink ? Plum : color == Plum ? Ink : color == Coral ? makeColor(20, 20, 40) : color;
            // Takes the alpha from the old pixel and only the color bits from the new one, so
            // transparent pixels stay transparent.
            after.setPixel(x, y, (pixel & 0xFF000000u) | (toQRgb(becomes) & 0x00FFFFFFu));
        }
    }
    return after;
}

TEST_F(RecipeTest, ALearnedRecipeRecolorsBeforeIntoAfterExactly)
{
    const QImage before = beforePicture();
    const QImage after = afterPicture(before);
    write("before.png", before);
    write("after.png", after);
    const ProcessRun learned = recipe({"--learn", "before.png", "after.png", "-o", "learned.tintora-recipe"});
    ASSERT_EQ(learned.exitCode, 0) << learned.err.toStdString();

    // Rules in the order of their first pixels: Ink at 0,0, Plum at 1,0, Coral at 1,1.
    const RecipeLoad rules = loadRecipeFile(path("learned.tintora-recipe"));
    ASSERT_TRUE(rules);
    EXPECT_EQ(*rules, (std::vector<ConversionRule>{{Ink, Plum}, {Plum, Ink}, {Coral, makeColor(20, 20, 40)}}));

    // The output folder does not exist yet; the run makes it, and the picture keeps its name
    // there.
    const ProcessRun recolored = runTintora({"recolor", "learned.tintora-recipe", "before.png", "-o", "out"}, m_dir.path());
    ASSERT_EQ(recolored.exitCode, 0) << recolored.err.toStdString();
    const QImage out(path("out/before.png"));
    ASSERT_FALSE(out.isNull());
    // Both go to one format first, since a PNG may load in another than it was saved from.
    // Comparing ARGB32 also covers the color hidden under an alpha of 0.
    EXPECT_EQ(out.convertToFormat(QImage::Format_ARGB32), after.convertToFormat(QImage::Format_ARGB32));
}

// The error is kept without the leading "tintora: " and the final line break, which the loop adds.
struct ErrorCase {
    const char* name;
    QStringList arguments;
    QString error;
};

TEST_F(RecipeTest, WhatMakesNoRecipeIsNamedWithWhereAndExitsTwo)
{
    write("from.hex", "1a1c2c\n5d275d\nb13e53\n");
    write("to.hex", ToHex);
    write("two.hex", "010203\n040506\n");
    write("one.hex", "010203\n");
    // Ink stands at entries 1 and 3, which to.hex pairs with 1,2,3 and 7,8,9: two new colors for
    // one old one.
    write("twice.hex", "1a1c2c\n5d275d\n1a1c2c\n");
    write("bad.gpl", "GIMP Palette\n26 28 44\n93 39\n");
    // Line breaks alone, seven bytes over 1 MiB. The file holds no color either, but the size is
    // what must be reported.
    write("huge.hex", QByteArray((1 << 20) + 7, '\n'));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    // Opening a pipe for reading waits for a writer, and none comes here, so the run must refuse
    // it by its type rather than hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.gpl")).constData(), 0600), 0);
    const QImage before = beforePicture();
    write("before.png", before);
    write("wider.png", QImage(17, 8, QImage::Format_ARGB32));
    // Starts from a pair that can be learned, so the one pixel changed next is the only reason to
    // refuse.
    QImage split = afterPicture(before);
    split.setPixel(4, 6, toQRgb(Coral));  // this Plum becomes Coral, the first Plum at 1,0 became Ink
    write("split.png", split);
    QImage faded = before;
    // The pixel changes in color as well as in alpha; the change of alpha is what must be named.
    faded.setPixel(2, 1, qRgba(1, 1, 1, 128));
    write("faded.png", faded);
    // 16 bits a channel, changed where 8 bits do not see it: a faint pixel whose color became
    // another while the same color stayed elsewhere, an alpha one level lower, a red 28 levels up.
    const auto deep = [&](const char* name, std::initializer_list<QRgba64> pixels) {
        QImage picture(static_cast<int>(pixels.size()), 1, QImage::Format_RGBA64);
        int x = 0;
        for (const QRgba64 p : pixels) {
            reinterpret_cast<QRgba64*>(picture.scanLine(0))[x++] = p;
        }
        write(name, picture, "PNG");
    };
    const QRgba64 sand = QRgba64::fromRgba64(50000, 40000, 30000, 65535);
    // An alpha of 100 in 65535 is 0 in 8 bits, so both versions look invisible there. The new
    // color is exactly 9,8,7 (9 x 257 = 2313), yet sand stays sand at 1,0, so no single rule fits
    // both pixels.
    deep("faint.png", {QRgba64::fromRgba64(50000, 40000, 30000, 100), sand});
    deep("faint-after.png", {QRgba64::fromRgba64(2313, 2056, 1799, 100), sand});
    deep("deep.png", {sand, QRgba64::fromRgba64(1000, 2000, 3000, 65535)});
    // 65534 still rounds to an alpha of 255 in 8 bits, so only a comparison at full depth finds
    // the difference.
    deep("lower-alpha.png", {sand, QRgba64::fromRgba64(1000, 2000, 3000, 65534)});
    // 1000 rounds to the 8-bit level 4, and 1028 is exactly 4 x 257, so in 8 bits the two reds are
    // equal.
    deep("redder.png", {sand, QRgba64::fromRgba64(1028, 2000, 3000, 65535)});
    // 50,000 colors, each paired with another: a recipe past the 1 MiB any reader takes.
    QByteArray many;
    QByteArray others;
    // Color i goes to i + 1, so no pair is left out as unchanged. Each palette is 50,000 lines of
    // 7 bytes, 350,000 in all and well under 1 MiB, so the palettes are read and only the recipe
    // is too large.
    for (int i = 0; i < 50000; ++i) {
        many += QByteArray::number(i, 16).rightJustified(6, '0') + '\n';
        others += QByteArray::number(i + 1, 16).rightJustified(6, '0') + '\n';
    }
    write("many.hex", many);
    write("others.hex", others);

    // In these messages entries and lines count from 1, while pixel positions count from 0.
    const ErrorCase cases[] = {
        {"counts differ", {"from.hex", "two.hex"},
         "\"from.hex\" has 3 colors but \"two.hex\" has 2 colors; a recipe pairs them one for one."},
        {"one entry", {"one.hex", "two.hex"},
         "\"one.hex\" has 1 color but \"two.hex\" has 2 colors; a recipe pairs them one for one."},
        {"one color paired twice", {"twice.hex", "to.hex"},
         "\"twice.hex\" has 26,28,44 at entries 1 and 3, but \"to.hex\" pairs it with 1,2,3 and 7,8,9; "
         "a recipe gives each color one new color."},
        {"a line that is no color", {"bad.gpl", "to.hex"},
         "Cannot read the palette \"bad.gpl\": line 3: \"93 39\" is not a color (R G B)."},
        {"a bad line of TO", {"from.hex", "bad.gpl"},
         "Cannot read the palette \"bad.gpl\": line 3: \"93 39\" is not a color (R G B)."},
        {"missing", {"missing.gpl", "to.hex"}, "Cannot load \"missing.gpl\": no such file."},
        {"a folder", {"folder", "to.hex"}, "Cannot load \"folder\": it is a folder."},
        {"a named pipe", {"pipe.gpl", "to.hex"}, "Cannot load \"pipe.gpl\": it is a named pipe."},
        {"over 1 MiB", {"huge.hex", "to.hex"},
         "Cannot read the palette \"huge.hex\": it is too large to be a palette (over 1 MiB)."},
        {"sizes differ", {"--learn", "before.png", "wider.png"},
         "\"before.png\" is 16 x 8 pixels but \"wider.png\" is 17 x 8; a recipe is learned from the same art."},
        {"a color became two", {"--learn", "before.png", "split.png"},
         "93,39,93 of \"before.png\" became two colors in \"split.png\": 26,28,44 (first at 1,0) and "
         "177,62,83 (first at 4,6); a recipe gives each color one new color."},
        {"transparency changed", {"--learn", "before.png", "faded.png"},
         "the pixel at 2,1 is more or less transparent in \"faded.png\" than in \"before.png\"; a recipe changes colors only."},
        {"not a picture", {"--learn", "from.hex", "before.png"}, "Cannot load \"from.hex\": it is not a picture file."},
        {"a faint pixel recolored", {"--learn", "faint.png", "faint-after.png"},
         "the pixel at 0,0 of \"faint-after.png\" is not what a recipe can make of \"faint.png\": a recipe gives whole "
         "8-bit colors and keeps each alpha."},
        {"an alpha a level lower", {"--learn", "deep.png", "lower-alpha.png"},
         "the pixel at 1,0 of \"lower-alpha.png\" is not what a recipe can make of \"deep.png\": a recipe gives whole "
         "8-bit colors and keeps each alpha."},
        {"a red within its 8-bit level", {"--learn", "deep.png", "redder.png"},
         "the pixel at 1,0 of \"redder.png\" is not what a recipe can make of \"deep.png\": a recipe gives whole "
         "8-bit colors and keeps each alpha."},
        {"too large to read", {"many.hex", "others.hex"},
         "The recipe of 50000 rules is too large to be read as a recipe (over 1 MiB)."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessRun run = recipe(c.arguments + QStringList{"-o", "never.tintora-recipe"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "tintora: " + c.error + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(QFile::exists(path("never.tintora-recipe")));
    }
    // Without -o the recipe would go to standard output. It must be refused there as well, with
    // not even a first part printed.
    const ProcessRun printed = recipe({"many.hex", "others.hex"});
    EXPECT_EQ(printed.exitCode, 2);
    EXPECT_EQ(printed.out, "");
}

// None of the files named here exists, so the count of arguments has to be checked before a file
// is opened.
TEST_F(RecipeTest, AWrongCommandLineExitsTwoWithTheUsage)
{
    const ProcessRun one = recipe({"from.gpl"});
    EXPECT_EQ(one.exitCode, 2);
    EXPECT_TRUE(one.err.startsWith("tintora: recipe needs two palettes, FROM and TO\nUsage:")) << one.err.toStdString();
    const ProcessRun learn = recipe({"--learn", "a.png", "b.png", "c.png"});
    EXPECT_EQ(learn.exitCode, 2);
    EXPECT_TRUE(learn.err.startsWith("tintora: recipe --learn needs two pictures, BEFORE and AFTER\n"));
}

}  // namespace
}  // namespace tintora::test

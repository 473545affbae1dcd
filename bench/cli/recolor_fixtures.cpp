/*
 * Makes the inputs of the recolor benchmark and judges its results. The color pairs from fiveRules
 * feed both sides: palette mixes their old colors into the pictures, and magickReplacements turns
 * the pairs into ImageMagick options. The write functions seed their generators with constants, so
 * a rerun with the same standard library draws the same pixels, and they return paths even when a
 * save failed, after reporting it on stderr. The two comparers then match output folders by file
 * name, one through loadPictureFile, the other through QImageReader with its allocation limit
 * lifted.
 */
#include "recolor_fixtures.h"

#include "pictures/picture_file.h"
#include "pictures/qt_color.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <random>

namespace tintora::bench {
namespace {

// The rules' old colors, and colors no rule names.
std::vector<ColorValue> palette()
{
    // Eight entries result: indices 0 to 4 are the old colors in rule order, 5 to 7 are left alone
    // by a recolor. The picture makers pick by index, so reordering changes their pixels.
    std::vector<ColorValue> colors;
    for (const ConversionRule& rule : fiveRules()) {
        colors.push_back(rule.oldColor);
    }
    for (ColorValue c : {makeColor(1, 2, 3), makeColor(100, 100, 100), makeColor(5, 200, 5)}) {
        colors.push_back(c);
    }
    return colors;
}

// Each pixel is an independent, even draw from the palette, so about five in eight are due for
// replacement. The generator comes by reference, which makes successive calls give different
// pictures.
QImage randomPicture(int width, int height, std::mt19937& rng)
{
    const std::vector<ColorValue> colors = palette();
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, colors.size() - 1);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = toQRgb(colors[pick(rng)]);
        }
    }
    return picture;
}

std::string rgbText(ColorValue color)
{
    const ColorComponents c = splitColor(color);
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

// A sheet as artists draw them: 32x32 tiles of a few motifs in the rules' colors and others
// over shaded, grainy ground, with transparent and half-transparent pixels, so that it has far
// more than 256 colors and keeps its alpha in any writer's output. No transparent pixel holds
// a color a rule names.
QImage shadedSheet(int size, std::mt19937& rng)
{
    const std::vector<ColorValue> colors = palette();
    std::uniform_int_distribution<int> grain(0, 15);
    QImage picture(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const int u = x % 32;
            const int v = y % 32;
            // Both factors are odd, so a row or column of tiles passes through all 16 motifs
            // before repeating after 512 pixels. Tile column 2, row 1 gives (14 + 13) % 16 = 11.
            const int motif = ((x / 32) * 7 + (y / 32) * 13) % 16;
            // Drawn for every pixel, used or not, so that changing a branch below does not shift
            // the random sequence for the rest.
            const int g = grain(rng);
            if ((u + v + motif) % 11 == 0) {
                // Diagonal lines eleven pixels apart, fully transparent in tiles with an even
                // motif and at alpha 128 in odd ones.
                line[x] = qRgba(1, 2, 3, motif % 2 == 0 ? 0 : 128);
            } else if (((u ^ v ^ motif) & 7) < 3) {
                // Blocks of 4 x 4 pixels share an index: u = 8, v = 5, motif 7 gives (2 + 1 + 7) %
                // 8 = 2, the third rule's old color.
                line[x] = toQRgb(colors[static_cast<std::size_t>(u / 4 + v / 4 + motif) % colors.size()]);
            } else {
                // The channels stay within a byte: at most 31 * 6 + 3 = 189 red, 217 green and 226
                // blue. Grain 1 to 3 shifts red and 15 lifts blue by one, which multiplies the
                // distinct colors.
                line[x] = qRgb(u * 6 + (g < 4 ? g : 0), v * 7, motif * 15 + (g == 15 ? 1 : 0));
            }
        }
    }
    return picture;
}

}  // namespace

std::vector<ConversionRule> fiveRules()
{
    // No new color equals an old one, so replacing one rule after another, as ImageMagick does
    // with its options, gives the same as matching each pixel once. Keep this when editing the
    // list, or the result depends on rule order.
    return {{makeColor(170, 60, 40), makeColor(11, 12, 13)},
            {makeColor(200, 190, 170), makeColor(21, 22, 23)},
            {makeColor(60, 90, 150), makeColor(31, 32, 33)},
            {makeColor(10, 20, 30), makeColor(41, 42, 43)},
            {makeColor(250, 250, 0), makeColor(51, 52, 53)}};
}

std::vector<std::string> magickReplacements(const std::vector<ConversionRule>& rules)
{
    std::vector<std::string> options;
    for (const ConversionRule& rule : rules) {
        // -fill is a setting that the -opaque after it uses, so it must come first. The first rule
        // gives -fill rgb(11,12,13) -opaque rgb(170,60,40).
        options.insert(options.end(), {"-fill", rgbText(rule.newColor), "-opaque", rgbText(rule.oldColor)});
    }
    return options;
}

// A picture that cannot be written leaves its file missing, which the run then reports.
static void saveOrSay(const QImage& picture, const QString& path)
{
    if (const PictureSave saved = savePictureFile(picture, path); !saved) {
        std::fprintf(stderr, "%s\n", qPrintable(saveFaultText(saved.fault())));
    }
}

std::vector<std::string> writeTiles(const QString& folder, int count)
{
    // One generator runs through all tiles, so a tile's content depends on its position, and a
    // larger count leaves the earlier tiles as they were.
    std::mt19937 rng(42);
    std::vector<std::string> paths;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("tile%1.bmp").arg(i, 4, 10, QLatin1Char('0')));
        saveOrSay(randomPicture(32, 32, rng), path);
        paths.push_back(path.toStdString());
    }
    return paths;
}

std::vector<std::string> writePngTiles(const QString& folder, int count)
{
    std::mt19937 rng(13);
    const QImage sheet = shadedSheet(1024, rng);
    std::vector<std::string> paths;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("tile%1.png").arg(i, 4, 10, QLatin1Char('0')));
        // Walks the sheet's 32 x 32 grid of tiles row by row: i = 33 cuts at (32, 32). From i =
        // 1024 on the cuts repeat.
        if (!sheet.copy((i % 32) * 32, (i / 32 % 32) * 32, 32, 32).save(path, "png")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        }
        paths.push_back(path.toStdString());
    }
    return paths;
}

std::string writeSheet(const QString& folder, int size)
{
    std::mt19937 rng(7);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("sheet.bmp"));
    saveOrSay(randomPicture(size, size, rng), path);
    return path.toStdString();
}

std::string writePngSheet(const QString& folder, int size)
{
    std::mt19937 rng(11);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("sheet.png"));
    if (!shadedSheet(size, rng).save(path, "png")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return path.toStdString();
}

std::string writeIndexedPngSheet(const QString& folder, int size)
{
    std::mt19937 rng(13);
    const std::vector<ColorValue> colors = palette();
    QImage sheet(size, size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (ColorValue c : colors) {
        table.push_back(toQRgb(c));
    }
    sheet.setColorTable(table);
    // Tiles of 32 x 32 in one color each, as a tile set's sheet is mostly runs of few colors.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(colors.size()) - 1);
    // One color index for each tile column, redrawn at every 32nd row. The size must be a multiple
    // of 32, or x / 32 below would run past the end; 8192 gives 256 entries.
    std::vector<uchar> tileRow(static_cast<std::size_t>(size / 32));
    for (int y = 0; y < size; ++y) {
        if (y % 32 == 0) {
            for (uchar& c : tileRow) {
                c = static_cast<uchar>(pick(rng));
            }
        }
        uchar* line = sheet.scanLine(y);
        for (int x = 0; x < size; ++x) {
            // One pixel in 35 is a speck with an index of its own, which breaks up the runs; it
            // may happen to draw the tile's color.
            line[x] = (x % 7 == 0 && y % 5 == 0) ? static_cast<uchar>(pick(rng)) : tileRow[static_cast<std::size_t>(x / 32)];
        }
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("indexed.png"));
    if (!sheet.save(path, "png")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return path.toStdString();
}

QString magickPolicyFor(const QString& folder, qint64 pixels)
{
    QDir().mkpath(folder);
    QFile policy(QDir(folder).filePath(QStringLiteral("policy.xml")));
    // 32 bytes for each pixel, in whole mebibytes: 8192 x 8192 pixels give 2048. The single arg
    // call fills all three %1 places.
    const qint64 mebibytes = pixels * 8 * 4 / (1024 * 1024);
    if (policy.open(QIODevice::WriteOnly)) {
        policy.write(QStringLiteral("<policymap>\n"
                                    "  <policy domain=\"resource\" name=\"memory\" value=\"%1MiB\"/>\n"
                                    "  <policy domain=\"resource\" name=\"map\" value=\"%1MiB\"/>\n"
                                    "  <policy domain=\"resource\" name=\"disk\" value=\"%1MiB\"/>\n"
                                    "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                                    "</policymap>\n")
                         .arg(mebibytes)
                         .toUtf8());
    }
    return folder;
}

bool sameBigPictures(const QString& a, const QString& b, QString& why)
{
    const QStringList names = QDir(a).entryList(QDir::Files);
    // entryList sorts by name by default, so the lists can be compared directly. Two empty folders
    // count as a mismatch, so that runs which wrote nothing cannot pass.
    if (names.isEmpty() || names != QDir(b).entryList(QDir::Files)) {
        why = QStringLiteral("the folders hold different files");
        return false;
    }
    const int limit = QImageReader::allocationLimit();
    // Zero switches the limit off for the whole process, so the old value is put back at the end;
    // this is why the loop breaks on a fault instead of returning.
    QImageReader::setAllocationLimit(0);
    bool same = true;
    for (const QString& name : names) {
        QImageReader leftReader(QDir(a).filePath(name));
        QImageReader rightReader(QDir(b).filePath(name));
        // Without the color space a file names (ImageMagick writes one), which QImage compares too.
        QImage left = leftReader.read().convertToFormat(QImage::Format_RGB32);
        // RGB32 brings indexed and true-color files to one layout, and leaves alpha out of the
        // comparison.
        QImage right = rightReader.read().convertToFormat(QImage::Format_RGB32);
        left.setColorSpace({});
        right.setColorSpace({});
        if (left.isNull() || right.isNull()) {
            why = QStringLiteral("%1 cannot be read (%2)").arg(name, left.isNull() ? leftReader.errorString() : rightReader.errorString());
            same = false;
            break;
        }
        if (left != right) {
            why = QStringLiteral("%1 differs").arg(name);
            // Finds the first differing pixel in row order for the message, within the area both
            // pictures cover; setting y to the height ends the outer loop too. If only the sizes
            // differ, no pixel is named.
            for (int y = 0; y < left.height() && y < right.height(); ++y) {
                for (int x = 0; x < left.width() && x < right.width(); ++x) {
                    if (left.pixel(x, y) != right.pixel(x, y)) {
                        why += QStringLiteral(" at %1,%2: %3 and %4").arg(x).arg(y).arg(left.pixel(x, y), 8, 16).arg(right.pixel(x, y), 8, 16);
                        y = left.height();
                        break;
                    }
                }
            }
            same = false;
            break;
        }
    }
    QImageReader::setAllocationLimit(limit);
    return same;
}

// Unlike sameBigPictures, this compares the images as loadPictureFile delivers them, without
// converting their format. It returns at the first fault or difference, and leaves why untouched
// on success.
bool samePictures(const QString& a, const QString& b, QString& why)
{
    const QStringList names = QDir(a).entryList(QDir::Files);
    if (names.isEmpty() || names != QDir(b).entryList(QDir::Files)) {
        why = QStringLiteral("the folders hold different files");
        return false;
    }
    for (const QString& name : names) {
        const PictureLoad left = loadPictureFile(QDir(a).filePath(name));
        const PictureLoad right = loadPictureFile(QDir(b).filePath(name));
        if (!left.ok() || !right.ok()) {
            why = loadFaultText(left.ok() ? right.fault() : left.fault());
            return false;
        }
        // The pixels are compared, not what a writer said of their color space.
        QImage l = *left;
        QImage r = *right;
        l.setColorSpace(QColorSpace());
        r.setColorSpace(QColorSpace());
        if (l != r) {
            why = QStringLiteral("%1 differs").arg(name);
            return false;
        }
    }
    return true;
}

}  // namespace tintora::bench

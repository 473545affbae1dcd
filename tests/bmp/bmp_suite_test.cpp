// Every file of the BMP suite (tests/data/bmpsuite) against its reference rendering.

#include "bmp/bmp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

namespace {

// One entry of refs.tsv, and both tests loop over these entries. An empty reference turns the
// pixel comparison off, so for such a file decoding at all counts as a match.
struct SuiteFile {
    QString name;       // e.g. "g/pal8.bmp"
    QString reference;  // file in ref/, empty when there is none
};

// The macro has to expand to a plain string literal, because QStringLiteral builds its data from
// the literal at compile time.
QString suiteDir()
{
    return QStringLiteral(TINTORA_BMP_SUITE_DIR);
}

// A table that cannot be opened gives an empty list. Both tests assert that the list is not empty,
// so absent data fails them instead of letting their loops pass without a single round.
std::vector<SuiteFile> suiteFiles()
{
    QFile table(suiteDir() + QStringLiteral("/refs.tsv"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    std::vector<SuiteFile> files;
    QTextStream in(&table);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        // A blank line splits into one field and is dropped here along with the comment lines, so
        // fields[1] exists for whatever gets past this point.
        if (fields.size() != 2 || fields[0].startsWith(QLatin1Char('#'))) {
            continue;
        }
        files.push_back({fields[0], fields[1] == QLatin1String("none") ? QString() : fields[1]});
    }
    return files;
}

// A file that cannot be opened and a file without bytes look the same to callers: both give an
// empty array.
QByteArray suiteBytes(const QString& name)
{
    QFile file(suiteDir() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

tintora::BmpDecode decodeFile(const QString& name)
{
    const QByteArray bytes = suiteBytes(name);
    if (bytes.isEmpty()) {
        // An unreadable file takes the path of a refused one, so its reason is printed with the
        // others and fails the test for folder g.
        return tintora::BmpFault{tintora::BmpFaultKind::Damaged, QStringLiteral("cannot open")};
    }
    return tintora::decodeBmp(bytes);
}

// Empty when the top-left corner decode gives the whole decode's corner, or the same fault.
QString cornerDifference(const QByteArray& bytes, QSize corner)
{
    const tintora::BmpDecode whole = tintora::decodeBmp(bytes);
    const tintora::BmpDecode part = tintora::decodeBmpTopLeft(bytes, corner);
    // Once this check has passed, either both decodes hold a picture or both hold a fault, so the
    // code below may ask either one for the same thing.
    if (whole.ok() != part.ok()) {
        return QStringLiteral("one decodes, the other does not");
    }
    if (!whole) {
        const bool same = whole.fault().kind == part.fault().kind && whole.fault().detail == part.fault().detail;
        return same ? QString() : QStringLiteral("another fault: ") + part.fault().detail;
    }
    // The corner is clipped to the picture before copying, since copy() would fill the area
    // outside it: a 50x3 corner of a 32x32 picture is expected as 32x3.
    const QImage expected = whole->copy(QRect(QPoint(0, 0), corner.boundedTo(whole->size())));
    return *part == expected ? QString() : QStringLiteral("the corner differs");
}

// q files whose references were rounded from finer data than the file holds, so the file's
// own values, scaled by rounding, land one step off on a few channels.
const std::map<QString, int> channelTolerance = {
    {QStringLiteral("q/rgb32-111110.bmp"), 1},
    {QStringLiteral("q/rgba64.bmp"), 1},
};

// Files not listed in channelTolerance must match exactly.
int toleranceFor(const QString& name)
{
    const auto found = channelTolerance.find(name);
    return found == channelTolerance.end() ? 0 : found->second;
}

// The largest difference of the three color channels, with alpha ignored: (10, 20, 30) against
// (11, 18, 30) gives 2. A tolerance of 1 thus allows every channel to be one off at once.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Empty when the picture shows the reference's colors wherever the reference is opaque.
QString differenceFrom(const QImage& picture, const QString& referenceName, int tolerance)
{
    // ARGB32 keeps the reference's alpha, which decides below which pixels count. Converting an
    // image that failed to load gives a null image again, so one check afterwards is enough.
    const QImage reference =
        QImage(suiteDir() + QStringLiteral("/ref/") + referenceName).convertToFormat(QImage::Format_ARGB32);
    if (reference.isNull()) {
        return QStringLiteral("reference unreadable");
    }
    // The loop takes its bounds from the reference and reads the picture at the same coordinates,
    // so the sizes must agree first.
    if (picture.size() != reference.size()) {
        return QStringLiteral("size %1x%2, reference %3x%4")
            .arg(picture.width()).arg(picture.height()).arg(reference.width()).arg(reference.height());
    }
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb want = reference.pixel(x, y);
            const QRgb got = picture.pixel(x, y);
            // A reference pixel that is even partly transparent says nothing about the stored
            // color and is skipped. The first pixel beyond the tolerance ends the search.
            if (qAlpha(want) == 255 && channelDistance(want, got) > tolerance) {
                return QStringLiteral("pixel (%1, %2) is %3, reference %4")
                    .arg(x).arg(y).arg(got & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(want & 0xffffff, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// Files whose reference shows their embedded color profile applied, with what undoes it: their
// stored values are what loads. rgb24prof2.bmp's profile exchanges red and green.
QImage redGreenExchanged(const QImage& picture)
{
    // The exchange is done on a copy, so the caller's decoded picture stays as it was. Each pixel
    // is read whole before it is written back, which lets the copy be its own source.
    QImage exchanged = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < exchanged.height(); ++y) {
        for (int x = 0; x < exchanged.width(); ++x) {
            const QRgb c = exchanged.pixel(x, y);
            exchanged.setPixel(x, y, qRgb(qGreen(c), qRed(c), qBlue(c)));
        }
    }
    return exchanged;
}

// The function is applied to the decoded picture, not to the reference. That works because
// exchanging two channels is its own inverse.
const std::map<QString, QImage (*)(const QImage&)> profileApplied = {
    {QStringLiteral("q/rgb24prof2.bmp"), redGreenExchanged},
};

bool isSane(const QImage& picture)
{
    return !picture.isNull() && picture.format() == QImage::Format_RGB32 && picture.width() <= 65536
        && picture.height() <= 65536;
}

// Counts for one folder. nearly is a part of matched, while matched and refused exclude each
// other; a file that decodes to the wrong picture raises only total.
struct FolderCount {
    int matched = 0;
    int nearly = 0;  // matched only within the file's tolerance
    int refused = 0;
    int total = 0;
};

}  // namespace

// The folder decides how strict the test is: files in g must match, files in q may match or be
// refused but must not decode to something else, and files elsewhere need only give a sane picture
// if they decode. The counts of all folders are printed, whatever the outcome.
TEST(BmpSuite, EveryFileDecodesToItsReferenceOrIsRefusedCleanly)
{
    const std::vector<SuiteFile> files = suiteFiles();
    ASSERT_FALSE(files.empty()) << "no refs.tsv under " << suiteDir().toStdString();
    std::map<QString, FolderCount> counts;
    for (const SuiteFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        // The folder is the text before the first slash, so "g/pal8.bmp" is counted under "g".
        const QString folder = file.name.section(QLatin1Char('/'), 0, 0);
        const tintora::BmpDecode result = decodeFile(file.name);
        FolderCount& count = counts[folder];
        ++count.total;
        const bool decoded = result.ok();
        // The fault is asked for only when there is no picture, and the picture only when there is
        // no fault.
        const std::string reason = decoded ? std::string() : result.fault().detail.toStdString();
        if (decoded) {
            EXPECT_TRUE(isSane(*result)) << "a picture that is no usable RGB32 image";
        }
        QString difference;
        if (decoded && !file.reference.isEmpty()) {
            const auto applied = profileApplied.find(file.name);
            const QImage shown = applied == profileApplied.end() ? *result : applied->second(*result);
            difference = differenceFrom(shown, file.reference, toleranceFor(file.name));
        }
        // difference is still empty when there was no reference to compare with, so decoded has to
        // be tested too, or a refused file would count as a match.
        const bool matched = decoded && difference.isEmpty();
        count.matched += matched ? 1 : 0;
        count.nearly += matched && toleranceFor(file.name) > 0 ? 1 : 0;
        count.refused += decoded ? 0 : 1;
        if (folder == QLatin1String("g")) {
            EXPECT_TRUE(matched) << reason << difference.toStdString();
        } else if (folder == QLatin1String("q")) {
            EXPECT_TRUE(matched || !decoded) << difference.toStdString();
        }
        if (!matched) {
            std::cout << "  " << file.name.toStdString() << ": "
                      << (decoded ? difference.toStdString() : reason) << '\n';
        }
    }
    for (const auto& [folder, count] : counts) {
        std::cout << "bmpsuite " << folder.toStdString() << ": ";
        if (folder == QLatin1String("b")) {
            // For folder b the number of files that decoded is shown, since a match is not
            // demanded there.
            std::cout << count.total - count.refused << '/' << count.total << " decode";
        } else {
            std::cout << count.matched << '/' << count.total << " match";
        }
        if (count.nearly > 0) {
            std::cout << " (" << count.nearly << " within one step)";
        }
        std::cout << ", " << count.refused << " refused\n";
    }
}

// The sizes cover a square, a single pixel, a tall strip and a wide strip, some of which can reach
// past a small picture's edge. Refused files take part as well: both decodes must then report the
// same fault.
TEST(BmpSuite, EveryFileGivesTheSameTopLeftCornerAsItsWholeDecode)
{
    const std::vector<SuiteFile> files = suiteFiles();
    ASSERT_FALSE(files.empty());
    for (const SuiteFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const QByteArray bytes = suiteBytes(file.name);
        // Without this, an unreadable file would only compare two decodes of no data.
        ASSERT_FALSE(bytes.isEmpty());
        for (const QSize corner : {QSize(32, 32), QSize(1, 1), QSize(7, 50), QSize(50, 3)}) {
            EXPECT_EQ(cornerDifference(bytes, corner), QString()) << corner.width() << "x" << corner.height();
        }
    }
}

// The kept inputs of the fuzz target, taken down the same road again: each gives a picture
// or an error, never a crash, and a picture's tile saves and reads back exactly.

#include "tests/fuzz/picture_path_check.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// The macro comes from the build and must expand to a string literal, as QStringLiteral accepts
// nothing else.
const QDir regressions(QStringLiteral(TINTORA_FUZZ_REGRESSIONS));

// What each kept input gives: the reason of its load error, or empty for a picture.
const std::map<QString, QString> expectedReasons = {
    {"bitfields-gapped-masks.bmp", ""},
    {"bitfields-masks-cut-short.bmp", "the file is damaged (the file is cut short)."},
    {"bitfields-zero-masks.bmp", ""},
    {"embedded-png-huge-size.bmp", "the file is damaged (the embedded PNG picture cannot be read)."},
    {"embedded-png-larger-than-tile.bmp", ""},
    {"empty.bmp", "the file is empty."},
    {"header-cut-short.bmp", "the file is damaged (the file is cut short)."},
    {"height-int-min.bmp", "the file is damaged (the image size is invalid)."},
    {"icc-profile-garbage.bmp", ""},
    {"icc-profile-past-end.bmp", ""},
    {"last-row-padding-missing.bmp", ""},
    {"one-pixel.bmp", ""},
    {"os2-huffman.bmp", "it is a kind of BMP file that cannot be read: unsupported compression (Huffman 1D)."},
    {"pal8-index-past-palette.bmp", ""},
    {"pixel-offset-inside-header.bmp", "the file is damaged (the pixel data offset is invalid)."},
    {"pixel-offset-past-end.bmp", "the file is damaged (the pixel data lies past the end of the file)."},
    {"png-file-larger-than-tile.png", ""},
    {"rgba64-out-of-range.bmp", ""},
    {"rle-huge-size-tiny-stream.bmp", "the file is damaged (the image is too large)."},
    {"rle-top-down.bmp", "the file is damaged (a compressed image cannot be top-down)."},
    {"rle24-runs.bmp", ""},
    {"rle4-odd-absolute-run.bmp", ""},
    {"rle8-absolute-run-cut-short.bmp", "the file is damaged (the file is cut short)."},
    {"rle8-delta-past-last-row.bmp", "the file is damaged (the compressed pixel data is broken)."},
    {"rle8-delta-past-row-end.bmp", "the file is damaged (the compressed pixel data is broken)."},
    {"rle8-no-end-marker.bmp", ""},
    {"rle8-skipped-pixels.bmp", ""},
    {"text-starting-with-bm.txt", "the file is damaged (unsupported header size 1954047348)."},
    {"uncompressed-cut-short.bmp", "the file is damaged (the file is cut short)."},
};

// The reason part of "Cannot load \"<path>\": <reason>".
QString reasonOf(const QString& loadError, const QString& path)
{
    // The message shows the path with native separators, so the prefix has to be built the same
    // way to match.
    const QString prefix = QStringLiteral("Cannot load \"%1\": ").arg(QDir::toNativeSeparators(path));
    // The error for empty.bmp is cut down to "the file is empty.", free of the path, which differs
    // between machines. A text without the prefix is returned whole, so an unexpected sentence
    // shows up in full, and the empty error of a picture stays empty, as the table has it.
    return loadError.startsWith(prefix) ? loadError.mid(prefix.size()) : loadError;
}

// Goes from the directory to the table, while the next test goes from the table to the directory.
// Together they require both to hold the same names, so an input is added or removed in both
// places at once.
TEST(FuzzRegression, EveryKeptInputHasItsExpectedOutcome)
{
    const QStringList files = regressions.entryList(QDir::Files, QDir::Name);
    // With a wrong directory the list would be empty, and the loop would pass without having
    // checked anything.
    ASSERT_FALSE(files.isEmpty()) << "no inputs in " << TINTORA_FUZZ_REGRESSIONS;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto expected = expectedReasons.find(name);
        // Has to stop the test, since expected is dereferenced further down.
        ASSERT_NE(expected, expectedReasons.end()) << "add to expectedReasons what this input gives";
        const QString path = regressions.filePath(name);
        // Each input writes to the same output name; the temporary directory takes it away at the
        // end.
        const QString output = work.filePath(QStringLiteral("out.bmp"));
        const auto result = tintora::fuzz::followPicturePath(path, output);
        // The two results differ in meaning: a fault is a rule that the check found broken and
        // fails for any input, while a load error is the proper outcome for a damaged file.
        EXPECT_TRUE(result.fault.isEmpty()) << result.fault.toStdString();
        EXPECT_EQ(reasonOf(result.loadError, path).toStdString(), expected->second.toStdString());
    }
}

// An input that was deleted or renamed would go unnoticed by the loop above, which sees only the
// files that are there.
TEST(FuzzRegression, EveryExpectedInputIsKept)
{
    for (const auto& [name, reason] : expectedReasons) {
        EXPECT_TRUE(regressions.exists(name)) << name.toStdString();
    }
}

}  // namespace

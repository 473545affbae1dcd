// The kept inputs of the fuzz target, taken down the same road again: each gives a picture
// or an error, never a crash, and a picture's tile saves and reads back exactly.

#include "tests/fuzz/picture_path_check.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

namespace {

// Sends every file of a folder named at build time through followPicturePath() and compares the
// load fault that comes back with a table of expected outcomes. The two tests check the folder
// against the table in both directions: a file without an entry fails the first, and an entry
// without a file fails the second. An input and its entry therefore have to be added, renamed or
// removed together.
const QDir regressions(QStringLiteral(TINTORA_FUZZ_REGRESSIONS));

using Kind = tintora::PictureFaultKind;

// The two parts of a load fault that the table pins down. The detail is compared word for word, so
// a reworded message needs a new entry here as well.
struct Outcome {
    Kind kind;
    QString detail;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Lets a failed comparison show the kind as its number in the enum, followed by the detail.
void PrintTo(const Outcome& outcome, std::ostream* os)
{
    *os << static_cast<int>(outcome.kind) << " (" << outcome.detail.toStdString() << ")";
}

// What each kept input gives: the kind and detail of its load fault, or nothing for a picture.
const std::map<QString, std::optional<Outcome>> expectedReasons = {
    {"bitfields-gapped-masks.bmp", {}},
    {"bitfields-masks-cut-short.bmp", Outcome{Kind::Damaged, "the file is cut short"}},
    {"bitfields-zero-masks.bmp", {}},
    {"embedded-png-huge-size.bmp", Outcome{Kind::PictureTooLarge, "20000 x 20000 pixels"}},
    {"embedded-png-larger-than-tile.bmp", {}},
    {"empty.bmp", Outcome{Kind::Empty, ""}},
    {"header-cut-short.bmp", Outcome{Kind::Damaged, "the file is cut short"}},
    {"height-int-min.bmp", Outcome{Kind::Damaged, "the image size is invalid"}},
    {"icc-profile-garbage.bmp", {}},
    {"icc-profile-past-end.bmp", {}},
    {"last-row-padding-missing.bmp", {}},
    {"one-pixel.bmp", {}},
    {"os2-huffman.bmp", Outcome{Kind::UnsupportedBmp, "compression (Huffman 1D)"}},
    {"pal8-index-past-palette.bmp", {}},
    {"pixel-offset-inside-header.bmp", Outcome{Kind::Damaged, "the pixel data offset is invalid"}},
    {"pixel-offset-past-end.bmp", Outcome{Kind::Damaged, "the pixel data lies past the end of the file"}},
    {"png-file-larger-than-tile.png", {}},
    {"png-sides-past-the-format.png", Outcome{Kind::Damaged, "the file is cut short"}},
    {"rgba64-out-of-range.bmp", {}},
    {"rle-huge-size-tiny-stream.bmp", Outcome{Kind::PictureTooLarge, "30000 x 30000 pixels"}},
    {"rle-top-down.bmp", Outcome{Kind::Damaged, "a compressed image cannot be top-down"}},
    {"rle24-runs.bmp", {}},
    {"rle4-odd-absolute-run.bmp", {}},
    {"rle8-absolute-run-cut-short.bmp", Outcome{Kind::Damaged, "the file is cut short"}},
    {"rle8-delta-past-last-row.bmp", Outcome{Kind::Damaged, "the compressed pixel data is broken"}},
    {"rle8-delta-past-row-end.bmp", Outcome{Kind::Damaged, "the compressed pixel data is broken"}},
    {"rle8-no-end-marker.bmp", {}},
    {"rle8-skipped-pixels.bmp", {}},
    {"text-starting-with-bm.txt", Outcome{Kind::Damaged, "unsupported header size 1954047348"}},
    {"uncompressed-cut-short.bmp", Outcome{Kind::Damaged, "the file is cut short"}},
};

// A picture that loaded has no fault and gives an empty optional, which is also what {} stands for
// in the table.
std::optional<Outcome> outcomeOf(const std::optional<tintora::PictureFault>& fault)
{
    if (!fault) {
        return std::nullopt;
    }
    return Outcome{fault->kind, fault->detail};
}

TEST(FuzzRegression, EveryKeptInputHasItsExpectedOutcome)
{
    const QStringList files = regressions.entryList(QDir::Files, QDir::Name);
    // With a wrong or empty folder the loop below would check nothing and pass.
    ASSERT_FALSE(files.isEmpty()) << "no inputs in " << TINTORA_FUZZ_REGRESSIONS;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto expected = expectedReasons.find(name);
        // Has to stop the test, since expected->second is read further down and end() has no
        // element.
        ASSERT_NE(expected, expectedReasons.end()) << "add to expectedReasons what this input gives";
        const QString path = regressions.filePath(name);
        // All inputs share this one output name, in a temporary folder apart from the kept files.
        const QString output = work.filePath(QStringLiteral("out.bmp"));
        const auto result = tintora::fuzz::followPicturePath(path, output);
        // Separate from loadFault: an input that is refused as expected still has to leave this
        // text empty.
        EXPECT_TRUE(result.fault.isEmpty()) << result.fault.toStdString();
        EXPECT_EQ(outcomeOf(result.loadFault), expected->second);
    }
}

// The first test walks only the files that are there, so without this one a deleted input would go
// unnoticed.
TEST(FuzzRegression, EveryExpectedInputIsKept)
{
    for (const auto& [name, reason] : expectedReasons) {
        EXPECT_TRUE(regressions.exists(name)) << name.toStdString();
    }
}

}  // namespace

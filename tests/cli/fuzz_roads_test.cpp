// Every picture the tests keep, taken down the picture fuzz targets' roads: what `tintora recolor`
// would write for it shows exactly the recolored pixels, and a sheet taken a band at a time
// gives what its picture read whole gives.

#include "tests/fuzz/recolor_path_check.h"
#include "tests/fuzz/sheet_stream_check.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList keptPictures()
{
    QStringList files;
    const QString suite = QStringLiteral(TINTORA_BMP_SUITE_DIR);
    for (const QString& folder : {suite + "/g", suite + "/q", suite + "/b", QStringLiteral(TINTORA_FUZZ_SEEDS),
                                  QStringLiteral(TINTORA_FUZZ_SHEET_SEEDS), QStringLiteral(TINTORA_FUZZ_REGRESSIONS)}) {
        for (const QString& entry : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            files << QDir(folder).filePath(entry);
        }
    }
    return files;
}

TEST(RecolorPath, WhatWouldBeWrittenShowsTheRecoloredPixels)
{
    const QStringList files = keptPictures();
    ASSERT_GT(files.size(), 100);
    for (const QString& file : files) {
        EXPECT_EQ(tintora::fuzz::followRecolorPath(file), QString()) << file.toStdString();
    }
}

TEST(SheetStreams, ASheetTakenABandAtATimeGivesWhatItsPictureReadWholeGives)
{
    const QTemporaryDir scratch;
    const QStringList files = keptPictures();
    ASSERT_GT(files.size(), 100);
    for (const QString& file : files) {
        EXPECT_EQ(tintora::fuzz::followSheetStreams(file, scratch.filePath("written")), QString()) << file.toStdString();
    }
}

}  // namespace

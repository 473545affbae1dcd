// Every picture the tests keep, taken down the recolor fuzz target's road: what `tintora recolor`
// would write for it, palette patch or encoded picture, shows exactly the recolored pixels.

#include "tests/fuzz/recolor_path_check.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList keptPictures()
{
    QStringList files;
    const QString suite = QStringLiteral(TINTORA_BMP_SUITE_DIR);
    for (const QString& folder : {suite + "/g", suite + "/q", suite + "/b", QStringLiteral(TINTORA_FUZZ_SEEDS),
                                  QStringLiteral(TINTORA_FUZZ_REGRESSIONS)}) {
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

}  // namespace

#pragma once
// A temporary directory tree to browse in, and the process state the dialogs change put back.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tintora::test {

// The tree, made fresh for every test (no files at its top):
//   tiles/  A_first.BMP  b_second.bmp  notes.txt
//   texts/  readme.txt
//   empty/
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The absolute path of a directory or file in the tree ("" for its top).
    QString at(const QString& relative = {}) const;
    void makeDir(const QString& relative) const;
    void makeFile(const QString& relative) const;

    // Messages the dialogs showed, as "title: text".
    QStringList m_messages;

private:
    QTemporaryDir m_tree;
    QString m_root;
    QString m_previousCurrent;
};

}  // namespace tintora::test

#pragma once
// A temporary directory tree to browse in, and the process state the dialogs change put back.

#include "support/scratch_dirs.h"
#include "support/sink_guards.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace tintora::test {

// The tree, made fresh for every test (no files at its top):
//   tiles/  A_first.BMP  b_second.bmp  notes.txt
//   texts/  readme.txt
//   empty/
// The tree is current, message boxes are captured and the clipboard holds "before the dialog".
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The absolute path of a directory or file in the tree ("" for its top).
    QString at(const QString& relative = {}) const;
    void makeDir(const QString& relative) const;
    void makeFile(const QString& relative) const;

    // Messages the dialogs showed, as "title: text".
    QStringList m_messages;

private:
    QTemporaryDir m_tree;
    QString m_root;
    // After m_tree, so that all of these are put back before the tree goes.
    CurrentDirGuard m_current;
    DriveProviderGuard m_drives;  // tests may offer their own drives
    RememberedDirectoriesGuard m_remembered;
    MessageCapture m_messageCapture{m_messages};
    std::optional<ClipboardTextGuard> m_clipboard;
};

}  // namespace tintora::test

/*
 * Builds the tree each dialog test browses, makes it current and sets a known clipboard text.
 */
#include "dialog_fixture.h"

#include <QDir>
#include <QFile>

namespace tintora::test {

void DialogFixture::SetUp()
{
    ASSERT_TRUE(m_tree.isValid());
    // The tests compare at() with QDir::currentPath(), which reports a resolved path, so a
    // temporary directory reached through a symbolic link must be resolved here too.
    m_root = QDir(m_tree.path()).canonicalPath();
    for (const char* dir : {"tiles", "texts", "empty"}) {
        makeDir(dir);
    }
    for (const char* file : {"tiles/b_second.bmp", "tiles/A_first.BMP", "tiles/notes.txt", "texts/readme.txt"}) {
        makeFile(file);
    }
    ASSERT_TRUE(QDir::setCurrent(m_root));
    m_clipboard.emplace(QStringLiteral("before the dialog"));
}

QString DialogFixture::at(const QString& relative) const
{
    return relative.isEmpty() ? m_root : QDir(m_root).filePath(relative);
}

void DialogFixture::makeDir(const QString& relative) const
{
    ASSERT_TRUE(QDir(m_root).mkpath(relative));
}

void DialogFixture::makeFile(const QString& relative) const
{
    QFile file(at(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
}

}  // namespace tintora::test

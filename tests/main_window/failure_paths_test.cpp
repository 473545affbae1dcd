// Loads and saves that fail, end to end through the main window: each is reported once,
// naming the file and the reason, and leaves the window, and every file, as it was.

#include "main_window_fixture.h"

#include "bmp/bmp.h"
#include "platform/button.h"
#include "platform/file_list.h"
#include "pictures/picture_file.h"
#include "platform/text_box.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace tintora::test {
namespace {

ColorValue diagonal(int x, int y)
{
    return makeColor((x + y) * 4, 255 - x * 8, y * 8);
}

// The file's bytes even while its permissions forbid reading them; the permissions are put back.
QByteArray contentsOfLocked(const QString& name)
{
    const QFileDevice::Permissions permissions = QFile::permissions(name);
    QFile::setPermissions(name, permissions | QFileDevice::ReadOwner);
    const QByteArray bytes = contentsOf(name);
    QFile::setPermissions(name, permissions);
    return bytes;
}

// Every entry of a directory, hidden ones included, with its bytes.
QMap<QString, QByteArray> contentsOfDir(const QString& dir)
{
    QMap<QString, QByteArray> entries;
    const QDir listed(dir);
    for (const QString& name : listed.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        entries.insert(name, contentsOf(listed.filePath(name)));
    }
    return entries;
}

class FailurePathTest : public MainWindowTest {
protected:
    // Runs act, which must fail: one message box titled title, naming name and saying why,
    // and the window exactly as before.
    void expectRefused(const std::function<void()>& act, const QString& title, const QString& name, const QString& why)
    {
        m_messages.clear();
        const WindowSnapshot before = snapshotOf(*m_window);
        act();
        const WindowSnapshot after = snapshotOf(*m_window);
        EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(m_messages.size(), 1) << m_messages.join(QLatin1Char('\n')).toStdString();
        const std::string message = m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].startsWith(title + QStringLiteral(": "))) << message;
        EXPECT_TRUE(m_messages[0].contains(name)) << message;
        EXPECT_TRUE(m_messages[0].contains(why, Qt::CaseInsensitive)) << message;
    }

    void loadThroughDialog(const std::function<ModalAnswer()>& answer)
    {
        const auto answered = answer();
        clickOn(m_window->cmdLoad());
        EXPECT_TRUE(answered.ran());
    }

    // Saves the working tile as name in dir through the save dialog; the save must fail and
    // leave every entry of dir with its bytes, no temporary file beside them.
    void expectSaveRefused(const QString& dir, const QString& name, const QString& why)
    {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(dir).filePath(name);
        const QMap<QString, QByteArray> filesBefore = contentsOfDir(dir);
        expectRefused(
            [&] {
                const auto answered = confirmSaveDialog(path);
                clickOn(m_window->cmdSave());
                EXPECT_TRUE(answered.ran());
            },
            QStringLiteral("Save New Tile"), path, why);
        EXPECT_EQ(contentsOfDir(dir).keys(), filesBefore.keys());
        EXPECT_TRUE(contentsOfDir(dir) == filesBefore) << "a file's bytes changed";
    }
};

// Selects the file in the dialog's list by a click, then deletes it before "OK" is pressed.
ModalAnswer selectThenDelete(const QString& name)
{
    return answerNextDialog(QStringLiteral("frmLoad"), [name](QWidget& dialog) {
        auto* list = dialog.findChild<FileList*>(QStringLiteral("filList"));
        auto* box = dialog.findChild<TextBox*>(QStringLiteral("txtFilName"));
        auto* ok = dialog.findChild<Button*>(QStringLiteral("cmdLoad"));
        ASSERT_TRUE(list && box && ok);
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        if (items.size() != 1) {
            ADD_FAILURE() << "the list does not show " << name.toStdString();
        } else {
            clickOn(list->viewport(), list->visualItemRect(items[0]).center());
        }
        EXPECT_EQ(box->text(), name);
        EXPECT_TRUE(QFile::remove(name));
        clickOn(ok);
    });
}

struct LoadFailure {
    const char* label;
    const char* name;
    std::function<void(const QString& name)> prepare;
    bool vanishesInTheDialog;
    const char* why;
};

class LoadFailureTest : public FailurePathTest {
protected:
    // Each case through the dialog, first on the starting window, then after a load.
    void expectLoadsRefused(const std::vector<LoadFailure>& cases)
    {
        for (int round = 0; round < 2; ++round) {
            for (const LoadFailure& c : cases) {
                SCOPED_TRACE(std::string(c.label) + (round == 0 ? ", before a load" : ", after a load"));
                const QString name = QLatin1String(c.name);
                c.prepare(name);
                const QByteArray bytes = contentsOfLocked(name);
                expectRefused(
                    [&] {
                        loadThroughDialog([&] { return c.vanishesInTheDialog ? selectThenDelete(name) : confirmLoadDialog(name); });
                    },
                    QStringLiteral("Load Tile"), name, QLatin1String(c.why));
                if (!c.vanishesInTheDialog) {
                    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                    EXPECT_EQ(contentsOf(name), bytes);  // a refused file is left alone
                    EXPECT_TRUE(QFile::remove(name));
                }
            }
            loadPicture(pictureOf(32, 32, [](int x, int) { return makeColor(x * 8, 0, 0); }), QStringLiteral("first.bmp"));
        }
    }
};

TEST_F(LoadFailureTest, VanishedAndCutShortFiles)
{
    expectLoadsRefused({
        {"vanishes after the dialog listed it", "gone.bmp",
         [](const QString& name) { writePicture(pictureOf(32, 32, diagonal), name); }, true, "no such file"},
        {"cut short inside the pixel data", "short.bmp",
         [](const QString& name) {
             const QByteArray whole = encodeBmp24(pictureOf(32, 32, diagonal));
             writeBytes(name, whole.left(54 + 32 * 3 * 20 + 7));  // 20 rows and a bit of the next
         },
         false, "damaged (the file is cut short)"},
    });
}

TEST_F(LoadFailureTest, UnreadableFile)
{
    if (runningAsRoot()) {
        GTEST_SKIP() << "running as root, whom file permissions do not stop";
    }
    expectLoadsRefused({
        {"unreadable", "locked.bmp",
         [](const QString& name) {
             writePicture(pictureOf(32, 32, diagonal), name);
             ASSERT_TRUE(QFile::setPermissions(name, {}));
         },
         false, "permission denied"},
    });
}

class SaveFailureTest : public FailurePathTest {
protected:
    void SetUp() override
    {
        FailurePathTest::SetUp();
        loadPicture(pictureOf(32, 32, diagonal));
    }
};

TEST_F(SaveFailureTest, ReadOnlyDirectoryKeepsItsFiles)
{
    const QString kept = QStringLiteral("kept.bmp");
    if (!runningAsRoot()) {
        QDir().mkdir(QStringLiteral("locked"));
        writeBytes(QStringLiteral("locked/kept.bmp"), "kept contents");
        ASSERT_TRUE(QFile::setPermissions(QStringLiteral("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString dir = m_dir->path(QStringLiteral("locked"));
        // The file itself could be written; it is the folder that refuses its replacement.
        expectSaveRefused(dir, kept, QStringLiteral("the folder may not be written"));
        expectSaveRefused(dir, QStringLiteral("new.bmp"), QStringLiteral("may not be written"));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    // Root passes over permissions, not over a read-only file system.
    TmpfsMount disk(QStringLiteral("size=256k"));
    if (!disk.mounted()) {
        GTEST_SKIP() << "running as root and cannot mount a read-only tmpfs: " << disk.error().toStdString();
    }
    writeBytes(disk.filePath(kept), "kept contents");
    const QString remounted = disk.remount(QStringLiteral("ro"));
    if (!remounted.isEmpty()) {
        GTEST_SKIP() << "cannot make the tmpfs read-only: " << remounted.toStdString();
    }
    expectSaveRefused(disk.path(), kept, QStringLiteral("write-protected"));
    expectSaveRefused(disk.path(), QStringLiteral("new.bmp"), QStringLiteral("may not be written"));
}

TEST_F(SaveFailureTest, NameOfADirectoryLeavesTheDirectoryAsItWas)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder.bmp")));
    writeBytes(QStringLiteral("folder.bmp/inside.bmp"), "inside");
    expectSaveRefused(m_dir->root(), QStringLiteral("folder.bmp"), QStringLiteral("it is a folder"));
    EXPECT_EQ(contentsOfDir(m_dir->path(QStringLiteral("folder.bmp"))).value(QStringLiteral("inside.bmp")), "inside");
}

TEST_F(SaveFailureTest, FullDiskKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    TmpfsMount disk(QStringLiteral("size=64k"));
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs to fill: " << disk.error().toStdString();
    }
    const QString kept = QStringLiteral("kept.bmp");
    ASSERT_TRUE(savePictureFile(pictureOf(32, 32, [](int, int) { return makeColor(1, 2, 3); }), disk.filePath(kept)).ok());
    QFile filler(disk.filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    qint64 written = 0;
    while (filler.write(block) == block.size()) {
        written += block.size();
        ASSERT_LT(written, qint64{1} << 20) << "the 64 KiB tmpfs never filled";
    }
    filler.close();

    expectSaveRefused(disk.path(), kept, QStringLiteral("could not be written"));
    expectSaveRefused(disk.path(), QStringLiteral("new.bmp"), QStringLiteral("could not be written"));
}

}  // namespace
}  // namespace tintora::test

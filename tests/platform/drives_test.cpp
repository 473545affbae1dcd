/*
 * Exercises the drive and current-directory functions against invented drives, so that results do
 * not depend on what the machine has mounted. The fixture builds two directory trees in a
 * temporary directory, offers them through setDriveProvider and makes the first one current; a
 * test that needs other drives offers its own list over these. The current directory, the drive
 * provider and the remembered directories belong to the whole process, so guard members of the
 * fixture hold them for the length of a test. Moves go through changeDirectory and changeDrive,
 * and what they left behind is read back with currentDirectoryOf, currentDriveText and Qt's own
 * current path.
 */
#include "platform/drives.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"
#include "support/sink_guards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tintora {
namespace {

// Two fake drives, base/a and base/b, each with a few directories.
class DrivesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        for (const char* dir : {"a/docs/old", "a/pics", "b/work"})
            ASSERT_TRUE(QDir(m_base.path()).mkpath(dir));
        // One drive without a label and one with: the text of a is just its root, while the text
        // of b differs from its root, so both forms of a drive's name get used.
        m_a = {dir("a"), {}};
        m_b = {dir("b"), QStringLiteral("DATA")};
        offer({m_a, m_b});
        ASSERT_TRUE(QDir::setCurrent(m_a.root));
    }

    QString dir(const QString& relative) const
    {
        // cleanPath drops doubled and trailing slashes, so that the result can be compared as a
        // plain string with the paths the drive functions report.
        return QDir::cleanPath(m_base.path() + '/' + relative);
    }

    static void offer(std::vector<Drive> drives)
    {
        // The lambda owns a copy of the list, so the provider stays valid after this call has
        // returned.
        setDriveProvider([drives] { return drives; });
    }

    static QString current()
    {
        return QDir::cleanPath(QDir::currentPath());
    }

    QTemporaryDir m_base;
    // After m_base, so that these are put back before it goes.
    test::CurrentDirGuard m_current;
    test::DriveProviderGuard m_drives;
    test::RememberedDirectoriesGuard m_remembered;
    Drive m_a;
    Drive m_b;
};

TEST_F(DrivesTest, DriveTextShowsTheLabelAfterTheRoot)
{
    EXPECT_EQ(driveText({"/", {}}), "/");
    EXPECT_EQ(driveText({"/media/usb", "USBSTICK"}), "/media/usb [USBSTICK]");
}

TEST_F(DrivesTest, DrivesAreSortedByRootAndFoundByTextOrRoot)
{
    // Offered out of order, so that the order checked below cannot simply be the provider's.
    offer({{"/media/usb", "USBSTICK"}, {"/", {}}, {"/media/cd", {}}});
    const std::vector<Drive> drives = availableDrives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].root, "/");
    EXPECT_EQ(drives[1].root, "/media/cd");
    EXPECT_EQ(drives[2].root, "/media/usb");

    struct Case {
        const char* text;
        const char* root;
    };
    // A labelled drive is found by its full text and by its bare root; for a drive without a label
    // the two are the same.
    for (const Case& c : {Case{"/media/usb [USBSTICK]", "/media/usb"}, Case{"/media/usb", "/media/usb"},
                          Case{"/", "/"}, Case{"/media/cd", "/media/cd"}}) {
        const std::optional<Drive> found = driveFromText(c.text);
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->root, c.root) << c.text;
    }
}

TEST_F(DrivesTest, PathBelongsToTheLongestRootHoldingIt)
{
    offer({{"/", {}}, {"/media/usb", "USBSTICK"}});
    struct Case {
        const char* path;
        const char* root;
    };
    // "/media/usb/photos/2020" lies under both roots and the longer one wins. "/media/usbx/file"
    // starts with the same characters as "/media/usb" but is not inside it, so a match has to end
    // at a whole path component.
    for (const Case& c : {Case{"/media/usb/photos/2020", "/media/usb"}, Case{"/media/usb", "/media/usb"},
                          Case{"/media/usbx/file", "/"}, Case{"/home", "/"}, Case{"/", "/"}})
        EXPECT_EQ(driveRootOf(c.path), c.root) << c.path;
}

TEST_F(DrivesTest, RealDrivesIncludeTheRootAndAreDirectories)
{
    // An empty function takes the fake drives away, so the list comes from the machine the test
    // runs on.
    setDriveProvider({});
    const std::vector<Drive> drives = availableDrives();
    ASSERT_FALSE(drives.empty());
    // "/" is a prefix of all other absolute paths, so it sorts first.
    EXPECT_EQ(drives.front().root, "/");
    for (const Drive& drive : drives)
        EXPECT_TRUE(QFileInfo(drive.root).isDir()) << drive.root.toStdString();
    EXPECT_FALSE(currentDriveText().isEmpty());
}

TEST_F(DrivesTest, TheRootIsADriveEvenWhereNothingIsMountedOnIt)
{
    struct Case {
        const char* label;
        std::vector<Drive> mounted;
        std::vector<QString> roots;
    };
    const std::vector<Case> cases = {
        {"nothing mounted (a chroot)", {}, {"/"}},
        {"only a directory inside is mounted (a container)", {{"/work", "WORK"}}, {"/", "/work"}},
        {"the root is mounted", {{"/", "SYSTEM"}, {"/media/usb", {}}}, {"/", "/media/usb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Copied into the provider, because the last one stays installed after cases is gone,
        // until the fixture's guard is destroyed.
        const std::vector<Drive> mounted = c.mounted;
        setDriveProvider([mounted] { return withRootDrive(mounted); });
        std::vector<QString> roots;
        for (const Drive& drive : availableDrives())
            roots.push_back(drive.root);
        EXPECT_EQ(roots, c.roots);
        // Neither /work nor /media/usb holds /etc, so in all three cases it falls to the root
        // drive, even where the mounted list had none.
        EXPECT_EQ(driveRootOf("/etc"), "/");
    }
}

TEST_F(DrivesTest, EachDriveRemembersItsOwnDirectory)
{
    ASSERT_TRUE(changeDirectory(dir("a/docs/old")));
    EXPECT_EQ(currentDriveText(), m_a.root);

    // A drive never visited starts at its root.
    ASSERT_TRUE(changeDrive(driveText(m_b)));
    EXPECT_EQ(current(), m_b.root);
    EXPECT_EQ(currentDriveText(), m_b.root + " [DATA]");
    ASSERT_TRUE(changeDirectory(dir("b/work")));

    ASSERT_TRUE(changeDrive(driveText(m_a)));
    EXPECT_EQ(current(), dir("a/docs/old"));
    EXPECT_EQ(currentDirectoryOf(driveText(m_b)), dir("b/work"));

    // A bare root names the drive here, not the directory, so this leads to b/work and not to the
    // top of b.
    ASSERT_TRUE(changeDrive(m_b.root));
    EXPECT_EQ(current(), dir("b/work"));
}

TEST_F(DrivesTest, TheStartingDirectoryIsRememberedForItsDrive)
{
    // Made current behind the drives' back, as at program start.
    ASSERT_TRUE(QDir::setCurrent(dir("a/pics")));
    // For the current drive the answer follows the process's real directory, since no
    // changeDirectory call has recorded a/pics.
    EXPECT_EQ(currentDirectoryOf(driveText(m_a)), dir("a/pics"));
    EXPECT_EQ(currentDirectoryOf(driveText(m_b)), m_b.root);

    // Going to b and back must keep a/pics; were it not noted on leaving, the return would end at
    // the root of a.
    ASSERT_TRUE(changeDrive(driveText(m_b)));
    ASSERT_TRUE(changeDrive(driveText(m_a)));
    EXPECT_EQ(current(), dir("a/pics"));
}

TEST_F(DrivesTest, ADriveThatCannotBeMadeCurrentChangesNothing)
{
    const Drive missing{dir("missing"), {}};
    offer({m_a, m_b, missing});
    // The order matters: the first call makes b remember b/work, the second makes a current again
    // with a/docs.
    ASSERT_TRUE(changeDirectory(dir("b/work")));
    ASSERT_TRUE(changeDirectory(dir("a/docs")));
    // b's remembered directory vanishes while a is current.
    ASSERT_TRUE(QDir(dir("b/work")).removeRecursively());

    // An offered drive whose directory was never made, a drive whose remembered directory is gone,
    // and a text that names no drive. In the first two the fault carries the directory that was
    // tried, in the last the text as given.
    const struct {
        QString text;
        DirectoryFault fault;
    } cases[] = {
        {driveText(missing), {DirectoryFaultKind::Missing, dir("missing")}},
        {driveText(m_b), {DirectoryFaultKind::Missing, dir("b/work")}},
        {QStringLiteral("/no/such/drive"), {DirectoryFaultKind::NoSuchDrive, QStringLiteral("/no/such/drive")}},
    };
    for (const auto& [text, fault] : cases) {
        const DirectoryChange changed = changeDrive(text);
        ASSERT_FALSE(changed.ok()) << text.toStdString();
        EXPECT_EQ(changed.fault().kind, fault.kind) << text.toStdString();
        EXPECT_EQ(changed.fault().path, fault.path) << text.toStdString();
        EXPECT_EQ(current(), dir("a/docs"));
        EXPECT_EQ(currentDriveText(), m_a.root);
    }
    // The failed change does not fall back to b's root: the memory still names b/work, although it
    // no longer exists.
    EXPECT_EQ(currentDirectoryOf(driveText(m_b)), dir("b/work"));
}

TEST_F(DrivesTest, ADirectoryThatCannotBeMadeCurrentChangesNothing)
{
    ASSERT_TRUE(changeDirectory(dir("a/docs")));
    QFile file(dir("a/docs/note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const std::pair<QString, DirectoryFaultKind> cases[] = {
        {dir("a/nothing"), DirectoryFaultKind::Missing},
        {dir("a/docs/note.txt"), DirectoryFaultKind::NotDirectory},
    };
    for (const auto& [path, kind] : cases) {
        const DirectoryChange changed = changeDirectory(path);
        ASSERT_FALSE(changed.ok()) << path.toStdString();
        EXPECT_EQ(changed.fault().kind, kind) << path.toStdString();
        EXPECT_EQ(changed.fault().path, path);
        EXPECT_EQ(current(), dir("a/docs"));
    }
    EXPECT_EQ(currentDirectoryOf(driveText(m_a)), dir("a/docs"));
}

TEST_F(DrivesTest, RelativeNamesResolveAgainstTheNewCurrentDirectory)
{
    // The file exists in b/work alone, so looking for its bare name tells which directory the
    // process really stands in.
    QFile file(dir("b/work/tile.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(changeDirectory(dir("b/work")));
    ASSERT_TRUE(changeDrive(driveText(m_a)));
    EXPECT_FALSE(QFile::exists("tile.bmp"));

    ASSERT_TRUE(changeDrive(driveText(m_b)));
    EXPECT_TRUE(QFile::exists("tile.bmp"));
    // From b/work this leads up to b, where the same file is reached as work/tile.bmp.
    EXPECT_TRUE(changeDirectory("..")) << "relative directories too";
    EXPECT_EQ(current(), m_b.root);
    EXPECT_TRUE(QFile::exists("work/tile.bmp"));
}

}  // namespace
}  // namespace tintora

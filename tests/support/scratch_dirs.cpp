/*
 * Gives tests a current directory or a tmpfs mount of their own. A CurrentDirGuard puts the
 * earlier directory back when it goes, and a TmpfsMount unmounts what it mounted. The mount
 * commands go through runCommand, which turns a failure into a message, so an empty string means
 * success. A mount that is refused, for lack of rights for instance, is kept in m_error and does
 * not fail the test by itself.
 */
#include "support/scratch_dirs.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace tintora::test {

CurrentDirGuard::CurrentDirGuard() : m_previous(QDir::currentPath()) {}

CurrentDirGuard::~CurrentDirGuard()
{
    QDir::setCurrent(m_previous);
}

TemporaryCurrentDir::TemporaryCurrentDir()
{
    EXPECT_TRUE(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

namespace {

// Empty when the command ran and exited with 0, else what went wrong.
QString runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, so a missing command and one that runs
    // over 30 seconds both end here.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" did not run: ") + process.errorString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arguments.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return {};
}

}  // namespace

TmpfsMount::TmpfsMount(const QString& options)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory: ") + m_dir.errorString();
        return;
    }
    m_error = runCommand(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   options, QStringLiteral("tmpfs"), m_dir.path()});
    // Stays false after a failed mount, so the destructor does not try to unmount it.
    m_mounted = m_error.isEmpty();
}

TmpfsMount::~TmpfsMount()
{
    // This runs before m_dir is destroyed, so the mount is off the directory by then.
    if (m_mounted && !runCommand(QStringLiteral("umount"), {m_dir.path()}).isEmpty()) {
        // Something still holds it open; detach it so that nothing stays mounted.
        const QString error = runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
        EXPECT_EQ(error, QString()) << "left mounted: " << m_dir.path().toStdString();
    }
}

QString TmpfsMount::remount(const QString& options)
{
    // The options join remount in one comma-separated list: "size=1m" is passed as
    // "remount,size=1m".
    return runCommand(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,") + options, m_dir.path()});
}

}  // namespace tintora::test

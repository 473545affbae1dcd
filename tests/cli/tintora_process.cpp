/*
 * Runs the tintora binary as a child process and returns its exit code and decoded output, with
 * helpers for the files around it. The overloads without an environment pass
 * displaylessEnvironment(), and every run is launched by the four-argument startTintora.
 */
#include "tintora_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tintora::test {

QProcessEnvironment displaylessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A GUI platform started by mistake would find no display and abort.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

void startTintora(QProcess& process, const QStringList& arguments, const QString& workDir,
                  const QProcessEnvironment& env)
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(TINTORA_BINARY), arguments);
    // A failed assertion returns from this function only, so the caller carries on with a process
    // that never started.
    ASSERT_TRUE(process.waitForStarted());
}

void startTintora(QProcess& process, const QStringList& arguments, const QString& workDir)
{
    startTintora(process, arguments, workDir, displaylessEnvironment());
}

ProcessRun runTintora(const QStringList& arguments, const QString& workDir)
{
    return runTintora(arguments, workDir, displaylessEnvironment());
}

ProcessRun runTintora(const QStringList& arguments, const QString& workDir, const QProcessEnvironment& env)
{
    QProcess process;
    startTintora(process, arguments, workDir, env);
    // The limit is one minute. A timeout is recorded without returning, so whatever output has
    // arrived is still handed back.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // WriteOnly truncates, so an existing file is replaced, and the destructor closes the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace tintora::test

#pragma once
// Running the shipped program as a process, as a script on a machine without a display would.

#include "engine/conversion.h"
#include "support/pictures.h"
#include "support/qt_printers.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>


namespace tintora::test {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// This process's environment with no display to be had, and a platform that would abort for want of one.
QProcessEnvironment displaylessEnvironment();

// Runs tintora with the arguments in `workDir`, with no display to be had.
ProcessRun runTintora(const QStringList& arguments, const QString& workDir);
ProcessRun runTintora(const QStringList& arguments, const QString& workDir, const QProcessEnvironment& env);

// The same process, started and left running, for tests that signal it.
void startTintora(QProcess& process, const QStringList& arguments, const QString& workDir);
void startTintora(QProcess& process, const QStringList& arguments, const QString& workDir,
                  const QProcessEnvironment& env);

// Writes a text file (a recipe) in the folder.
void writeText(const QString& path, const QByteArray& text);

// Every entry of the folder, hidden ones included.
QStringList entriesOf(const QString& folder);

}  // namespace tintora::test

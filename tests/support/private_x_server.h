#pragma once
// An X server of a test's own (Xvfb), for settings that must be in place before a program
// connects, such as the desktop's Xft.dpi.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tintora::test {

// The outcome of a command-line tool run to its end.
struct ToolRun {
    bool finished = false;  // started and exited by itself in time
    int exitCode = -1;
    QByteArray output;      // standard output
    QString errors;         // standard error
};

// Runs program with args under env, feeding input to its standard input, and waits for it.
ToolRun runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                const QByteArray& input = {});

// An Xvfb on a free display, started with -noreset so that resources set with xrdb stay when
// their client leaves; stopped when this goes.
class PrivateXServer {
public:
    explicit PrivateXServer(QSize screen);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    // The calling process's environment pointed at this server, with no forced scale.
    QProcessEnvironment environment() const;
    // Merges "Xft.dpi: dpi" into the server's resources; empty when that worked, else why not.
    QString setXftDpi(int dpi);

private:
    QProcess m_server;
    QString m_display;
};

}  // namespace tintora::test

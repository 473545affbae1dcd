/*
 * Runs command-line tools to their end and keeps an Xvfb alive for as long as its object lives.
 * The constructor tries one display number after another and sets m_display only once a server is
 * listening, so running() tells whether that worked. environment() points child processes at that
 * display, and setXftDpi() uses it to run xrdb through runTool.
 */
#include "support/private_x_server.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace tintora::test {

ToolRun runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                const QByteArray& input)
{
    ToolRun run;
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    // On this return and on the timeout, finished stays false and exitCode stays -1; errors tells
    // the two apart.
    if (!process.waitForStarted()) {
        run.errors = process.errorString();
        return run;
    }
    process.write(input);
    // A tool that reads its input to the end, as xrdb does, would otherwise wait for more until
    // the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("timed out");
        return run;
    }
    // A crash leaves finished false, and the exit code then means nothing.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

PrivateXServer::PrivateXServer(QSize screen)
{
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    for (int n = 150; n < 200 && m_display.isEmpty(); ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        // Either trace marks the number as taken, so it is skipped.
        if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
            continue;
        }
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-noreset"),
                                                QStringLiteral("-screen"), QStringLiteral("0"), geometry,
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted()) {
            // Xvfb itself could not be run, so another number would not help.
            return;
        }
        // The socket appears once the server listens; a server that lost the race for n exits.
        const QDeadlineTimer deadline(10000);
        while (m_server.state() == QProcess::Running && !QFileInfo::exists(socket) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        if (m_server.state() == QProcess::Running && QFileInfo::exists(socket)) {
            m_display = QStringLiteral(":%1").arg(n);
        } else {
            m_server.kill();
            // The same QProcess is started again for the next number, so this run must have ended
            // first.
            m_server.waitForFinished();
        }
    }
}

PrivateXServer::~PrivateXServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        // Asked to end first, so that Xvfb can remove its socket and lock file; killed only if it
        // is still there after 5 seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

QProcessEnvironment PrivateXServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The scale variables would override what a program derives from Xft.dpi, and WAYLAND_DISPLAY
    // would point it at the caller's desktop.
    for (const char* forced : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                               "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
                               "QT_DPI_ADJUSTMENT_POLICY", "WAYLAND_DISPLAY"}) {
        env.remove(QString::fromLatin1(forced));
    }
    return env;
}

QString PrivateXServer::setXftDpi(int dpi)
{
    // With -merge, xrdb adds to the resources already loaded instead of replacing them.
    const ToolRun run = runTool(QStringLiteral("xrdb"), {QStringLiteral("-merge")}, environment(),
                                QStringLiteral("Xft.dpi: %1\n").arg(dpi).toUtf8());
    if (!run.finished || run.exitCode != 0) {
        return QStringLiteral("xrdb failed: ") + run.errors;
    }
    return {};
}

}  // namespace tintora::test

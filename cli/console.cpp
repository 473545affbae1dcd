#include "cli/console.h"

#include "engine/text.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tintora {
namespace {

// A bar for quick work would only flicker.
constexpr std::chrono::milliseconds Moment{400};
constexpr int BarWidth = 30;
// Narrower than this, a bar cannot say anything useful.
constexpr int LeastBarWidth = 5;

// The terminal's columns now (it may have been resized since the last bar), or 80 when unknown.
int terminalColumns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

void writeErr(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

QByteArray progressBarText(qint64 done, qint64 total, int columns)
{
    const QByteArray counts = QByteArray::number(done) + "/" + QByteArray::number(total);
    // One column stays free: a line that fills the last column wraps on some terminals.
    const int room = columns - 1;
    const int width = std::min(BarWidth, room - static_cast<int>(counts.size()) - 3);
    if (width < LeastBarWidth) {
        return counts.left(std::max(0, room));
    }
    const int filled = static_cast<int>(width * done / std::max<qint64>(total, 1));
    return "[" + QByteArray(filled, '#') + QByteArray(width - filled, ' ') + "] " + counts;
}

QByteArray terminalBytes(const QString& text)
{
    return QString::fromStdString(printableText(text.toStdString())).toLocal8Bit();
}

Console::Console() : m_terminal(isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now()) {}

void Console::error(const QString& text)
{
    line(QStringLiteral("tintora: ") + text);
}

void Console::line(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    clearBar();
    writeErr(terminalBytes(text) + '\n');
}

void Console::progress(qint64 done, qint64 total)
{
    if (!m_terminal || total <= 0 || std::chrono::steady_clock::now() - m_start < Moment) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    writeErr("\r\033[K" + progressBarText(done, total, terminalColumns()));
    m_barShown = true;
}

void Console::endProgress()
{
    const std::lock_guard lock(m_mutex);
    clearBar();
}

void Console::clearBar()
{
    if (m_barShown) {
        writeErr("\r\033[K");
        m_barShown = false;
    }
}

}  // namespace tintora

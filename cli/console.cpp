#include "cli/console.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace tintora {
namespace {

// A bar for quick work would only flicker.
constexpr std::chrono::milliseconds Moment{400};
constexpr int BarWidth = 30;

void writeErr(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

QByteArray terminalBytes(const QString& text)
{
    return text.toLocal8Bit();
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
    const int filled = static_cast<int>(BarWidth * done / total);
    const QByteArray bar = "\r[" + QByteArray(filled, '#') + QByteArray(BarWidth - filled, ' ') + "] " +
                           QByteArray::number(done) + "/" + QByteArray::number(total);
    writeErr(bar);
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

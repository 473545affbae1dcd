#pragma once
// Standard error for the command-line modes: messages from any thread, and a progress bar
// when it is a terminal.

#include <QString>

#include <chrono>
#include <mutex>

namespace tintora {

class Console {
public:
    Console();

    // One line on standard error, prefixed "tintora: "; clears the bar first.
    void error(const QString& text);
    // One line on standard error as it is.
    void line(const QString& text);

    // Draws "[####    ] done/total" once the work has taken more than a moment; does nothing
    // when standard error is not a terminal.
    void progress(qint64 done, qint64 total);
    // Removes the bar, if one was drawn.
    void endProgress();

private:
    void clearBar();

    std::mutex m_mutex;
    bool m_terminal = false;
    bool m_barShown = false;
    std::chrono::steady_clock::time_point m_start;
};

// "[####    ] done/total" fitted into a terminal `columns` wide, its last column left free; only
// the counts where there is no room for a bar.
QByteArray progressBarText(qint64 done, qint64 total, int columns);

// Text for standard output and standard error: control characters escaped, in the local 8-bit
// encoding, as file names are.
QByteArray terminalBytes(const QString& text);

}  // namespace tintora

#pragma once
// Work a window puts off until its first frame is on the screen.

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace tintora {

// Runs its work once, at the first of: run(), any input event of the application, or the
// event-loop turn after the window's first paint has been sent to the display.
// Whatever the work makes therefore exists before any input is handled.
class DeferredBuild : public QObject {
public:
    DeferredBuild(QWidget& window, std::function<void()> work);
    ~DeferredBuild() override;
    DeferredBuild(const DeferredBuild&) = delete;
    DeferredBuild& operator=(const DeferredBuild&) = delete;

    // Runs the work now unless it has run or is running.
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class InputWatch;
    void stopWatching();

    QWidget& m_window;
    std::function<void()> m_work;
    bool m_watching = true;
    bool m_paintSeen = false;
    std::unique_ptr<InputWatch> m_inputWatch;
};

}  // namespace tintora

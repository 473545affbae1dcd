#include "platform/deferred_build.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tintora {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

}  // namespace

// On the application, it sees every input event before its receiver does.
class DeferredBuild::InputWatch : public QObject {
public:
    explicit InputWatch(DeferredBuild& build) : m_build(build) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (isInput(event->type())) {
            // Running the work ends this watch: nothing of it may be touched after.
            m_build.run();
        }
        return false;
    }

private:
    DeferredBuild& m_build;
};

DeferredBuild::DeferredBuild(QWidget& window, std::function<void()> work)
    : m_window(window), m_work(std::move(work)), m_inputWatch(std::make_unique<InputWatch>(*this))
{
    m_window.installEventFilter(this);
}

DeferredBuild::~DeferredBuild()
{
    stopWatching();
}

void DeferredBuild::run()
{
    if (!m_work) {
        return;
    }
    stopWatching();
    const std::function<void()> work = std::move(m_work);
    m_work = nullptr;
    work();
}

bool DeferredBuild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Paint && !m_paintSeen) {
        // The window's first paint runs inside the pass that paints every child and then
        // flushes the backing store, but the display connection may hold the frame until the
        // event loop is about to wait or wakes again: then the platform sends what it holds
        // (xcb does so on these signals, connected first). The work is queued from the first.
        m_paintSeen = true;
        const auto once = Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection);
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &DeferredBuild::run, once);
        connect(loop, &QAbstractEventDispatcher::awake, this, &DeferredBuild::run, once);
    }
    return QObject::eventFilter(watched, event);
}

void DeferredBuild::stopWatching()
{
    if (!m_watching) {
        return;
    }
    m_watching = false;
    m_inputWatch.reset();
    m_window.removeEventFilter(this);
}

}  // namespace tintora

#include "platform/picture_read_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tintora {

namespace {

constexpr std::chrono::milliseconds DefaultTimeLimit{5000};

PictureReader& pictureReader()
{
    static PictureReader reader;
    return reader;
}

std::chrono::milliseconds& timeLimit()
{
    static std::chrono::milliseconds limit{0};
    return limit;
}

std::atomic<int>& readsRunning()
{
    static std::atomic<int> count{0};
    return count;
}

// What the reading thread hands over. Shared, so that a thread given up keeps it alive alone.
struct Handover {
    std::mutex mutex;
    std::optional<PictureLoad> result;
    QEventLoop* waiting = nullptr;  // touched on the user-interface thread only

    bool done()
    {
        const std::lock_guard lock(mutex);
        return result.has_value();
    }
};

void startReading(const std::shared_ptr<Handover>& handover, const QString& name, TilePlace place)
{
    PictureReader reader = pictureReader();
    if (!reader) {
        reader = [place](const QString& file) { return loadPictureTile(file, place); };
    }
    ++readsRunning();
    std::thread([handover, reader = std::move(reader), name] {
        PictureLoad load = reader(name);
        {
            const std::lock_guard lock(handover->mutex);
            handover->result = std::move(load);
        }
        // The application lives on the user-interface thread, so the wake-up runs there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handover] {
            if (handover->waiting != nullptr) {
                handover->waiting->quit();
            }
        }, Qt::QueuedConnection);
        --readsRunning();
    }).detach();
}

// While it lives, user input reaches only the one widget left usable, and objects scheduled for
// deletion wait until the handler below the wait has returned.
class InputHold : public QObject {
public:
    explicit InputHold(const QWidget* stillUsable) : m_stillUsable(stillUsable)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject>& object : m_deleteLater) {
            if (object) {
                object->deleteLater();
            }
        }
    }

    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            m_deleteLater.emplace_back(watched);
            return true;
        }
        // A window hands its input on to the widget under it, which is where it is held.
        return isInput(event->type()) && watched->isWidgetType() && watched != m_stillUsable;
    }

private:
    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    const QWidget* m_stillUsable;
    std::vector<QPointer<QObject>> m_deleteLater;
};

PictureFault tooSlow(const QString& name, std::chrono::milliseconds limit)
{
    const double seconds = std::chrono::duration<double>(limit).count();
    return {PictureFaultKind::TooSlow, name, QString::number(seconds, 'g', 3)};
}

}  // namespace

std::optional<PictureLoad> readPictureTileWaiting(const QString& name, const QWidget* stillUsable, TilePlace place)
{
    const std::chrono::milliseconds limit = timeLimit().count() > 0 ? timeLimit() : DefaultTimeLimit;
    auto handover = std::make_shared<Handover>();
    startReading(handover, name, place);
    if (!handover->done()) {
        const InputHold hold(stillUsable);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(limit);
        handover->waiting = &loop;
        if (!handover->done()) {
            loop.exec();
        }
        handover->waiting = nullptr;
        if (!handover->done()) {
            return timedOut ? std::optional<PictureLoad>(tooSlow(name, limit)) : std::nullopt;
        }
    }
    const std::lock_guard lock(handover->mutex);
    return std::move(handover->result);
}

bool pictureReadsRunning()
{
    return readsRunning() > 0;
}

void setPictureReader(PictureReader reader)
{
    pictureReader() = std::move(reader);
}

void setPictureReadTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit() = limit;
}

}  // namespace tintora

#include "platform/picture_read_wait.h"

#include "pictures/timed_read.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace tintora {

namespace {

PictureReader& pictureReader()
{
    static PictureReader reader;
    return reader;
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

}  // namespace

std::optional<PictureLoad> readPictureTileWaiting(const QString& name, const QWidget* stillUsable, TilePlace place)
{
    PictureReader reader = pictureReader();
    if (!reader) {
        reader = [place](const QString& file) { return loadPictureTile(file, place); };
    }
    // The loop waiting, if any; touched on the user-interface thread only.
    auto waiting = std::make_shared<QEventLoop*>(nullptr);
    TimedRead<PictureLoad> read(name, [reader, name] { return reader(name); }, [waiting] {
        // The application lives on the user-interface thread, so the wake-up runs there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] {
            if (*waiting != nullptr) {
                (*waiting)->quit();
            }
        }, Qt::QueuedConnection);
    });
    if (!read.done()) {
        const InputHold hold(stillUsable);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(pictureReadTimeLimit());
        *waiting = &loop;
        if (!read.done()) {
            loop.exec();
        }
        *waiting = nullptr;
        if (!read.done() && !timedOut) {
            (void)read.takeOrGiveUp();
            return std::nullopt;
        }
    }
    return read.takeOrGiveUp();
}

void setPictureReader(PictureReader reader)
{
    pictureReader() = std::move(reader);
}

}  // namespace tintora

/*
 * Runs an action on a modal window while the code that opened it is still blocked. An
 * application-wide event filter notices the window's Show event and queues a zero timer, which the
 * window's own event loop then fires. The ModalAnswer must exist before the window opens, and its
 * flags are settled once the blocking call has returned. Each one answers a single showing.
 */
#include "support/modal_answer.h"

#include "support/gui_input.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace tintora::test {

// Sees every Show event in the application and answers the first one of the named window
// from the next turn of the event loop, which is the window's own modal loop.
class ModalAnswer::Watcher : public QObject {
public:
    Watcher(const QString& dialogName, std::function<void(QWidget&)> act)
        : m_dialogName(dialogName), m_act(std::move(act))
    {
        // Needs a live QApplication. Qt drops the filter when this object is destroyed, which
        // disarms the answer.
        qApp->installEventFilter(this);
    }

    bool ran() const { return m_ran; }
    bool leftOpen() const { return m_leftOpen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_seen && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->objectName() == m_dialogName) {
                // Set here and not in answer(), so a second Show before the timer fires queues
                // nothing. The QPointer turns null if the window is deleted in between.
                m_seen = true;
                QTimer::singleShot(0, this, [this, dialog = QPointer<QWidget>(widget)] { answer(dialog); });
            }
        }
        return false;
    }

private:
    void answer(const QPointer<QWidget>& dialog)
    {
        if (!dialog) {
            ADD_FAILURE() << m_dialogName.toStdString() << " went away before it was answered";
            return;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), dialog.data()) << m_dialogName.toStdString() << " is not modal";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog->windowHandle()));
        m_ran = true;
        m_act(*dialog);
        // Checked again because the action may have deleted the window.
        if (dialog && dialog->isVisible()) {
            m_leftOpen = true;
            closeThroughFrame(*dialog);
        }
    }

    QString m_dialogName;
    std::function<void(QWidget&)> m_act;
    bool m_seen = false;
    bool m_ran = false;
    bool m_leftOpen = false;
};

ModalAnswer::ModalAnswer(const QString& dialogName, std::function<void(QWidget& dialog)> act)
    : m_watcher(std::make_unique<Watcher>(dialogName, std::move(act)))
{
}

ModalAnswer::~ModalAnswer() = default;
// Moving passes on the pointer and leaves the Watcher where it is, so the installed filter and a
// queued timer stay valid.
ModalAnswer::ModalAnswer(ModalAnswer&&) noexcept = default;
ModalAnswer& ModalAnswer::operator=(ModalAnswer&&) noexcept = default;

bool ModalAnswer::ran() const
{
    return m_watcher->ran();
}

bool ModalAnswer::leftOpen() const
{
    return m_watcher->leftOpen();
}

ModalAnswer answerNextDialog(const QString& dialogName, std::function<void(QWidget& dialog)> action)
{
    return ModalAnswer(dialogName, std::move(action));
}

Showing runShowing(const std::function<std::optional<QString>()>& show, const QString& dialogName,
                   const std::function<void(QWidget&)>& act)
{
    const ModalAnswer answer(dialogName, act);
    Showing showing;
    // Blocks until the dialog is closed; the action runs inside this call, so the flags are read
    // after it.
    showing.result = show();
    EXPECT_TRUE(answer.ran()) << "no dialog " << dialogName.toStdString();
    showing.leftOpen = answer.leftOpen();
    return showing;
}

}  // namespace tintora::test

/*
 * Builds top-level windows and runs them modally in a nested event loop. Closing or deleting a
 * window emits unloaded once, through reportUnloaded; showModal waits for that signal and returns
 * the value it carries. unloadWindow sets its mark before closing, because closeEvent reads the
 * mark to tell code from the frame. endProgram calls the sink when one is set and otherwise exits
 * the running loops.
 */
#include "platform/form_window.h"

#include "platform/app_icon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace tintora {

namespace {

Qt::WindowFlags frameFlags(WindowFrame frame)
{
    if (frame == WindowFrame::Sizable) {
        return Qt::Window;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

ProgramEndSink& programEndSink()
{
    static ProgramEndSink sink;
    return sink;
}

bool canTakeFocus(const QWidget* widget)
{
    // Focus policies are bit sets: StrongFocus (11) contains the TabFocus bit (1) and passes,
    // ClickFocus (2) does not.
    return widget && widget->isEnabled() && !widget->isHidden()
           && (widget->focusPolicy() & Qt::TabFocus);
}

}  // namespace

FormWindow::FormWindow(const QString& caption, QSize clientSize, WindowFrame frame,
                       std::optional<QPoint> clientTopLeft)
    : QWidget(nullptr, frameFlags(frame))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowIcon(appIcon());
    // The face color shows wherever no control stands, also after resizing.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    if (frame == WindowFrame::FixedSingle) {
        setFixedSize(clientSize);
    }
    // On X11 a top-level's geometry is its client area, frame excluded.
    if (clientTopLeft) {
        setGeometry(QRect(*clientTopLeft, clientSize));
    } else {
        resize(clientSize);
    }
}

FormWindow::~FormWindow()
{
    // A window deleted without closing still ends a modal showing.
    reportUnloaded(m_unloading ? ModalEnd::Unloaded : ModalEnd::ClosedByFrame);
}

void FormWindow::setFocusOrder(const std::vector<QWidget*>& order)
{
    m_focusOrder = order;
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    reportUnloaded(m_unloading ? ModalEnd::Unloaded : ModalEnd::ClosedByFrame);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing a hidden window again comes here too; the flag then leaves the focus where it was.
    if (m_focusGiven) {
        return;
    }
    m_focusGiven = true;
    for (QWidget* widget : m_focusOrder) {
        if (canTakeFocus(widget)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FormWindow::reportUnloaded(ModalEnd how)
{
    // closeEvent reports first and the destructor runs later; without this guard a closed window
    // would emit twice.
    if (m_reported) {
        return;
    }
    m_reported = true;
    emit unloaded(how);
}

ModalEnd showModal(FormWindow& window)
{
    ModalEnd end = ModalEnd::ClosedByFrame;
    bool done = false;
    QEventLoop loop;
    // The lambda refers to locals; with loop as context, the connection ends when this function
    // does.
    QObject::connect(&window, &FormWindow::unloaded, &loop, [&](ModalEnd how) {
        end = how;
        done = true;
        loop.quit();
    });
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    // A window closed while being shown has already called quit(), which does nothing to a loop
    // not yet running; exec() would then wait for a spent signal. If exit() ends the loop instead,
    // end keeps ClosedByFrame.
    if (!done) {
        loop.exec(QEventLoop::DialogExec);
    }
    return end;
}

void unloadWindow(FormWindow& window)
{
    window.markUnloading();
    // WA_DeleteOnClose defers the deletion to the event loop, after the handler.
    window.close();
}

void endProgram()
{
    if (programEndSink()) {
        programEndSink()();
        return;
    }
    // exit() leaves every running event loop, the modal ones included.
    QCoreApplication::exit(0);
}

void setProgramEndSink(ProgramEndSink sink)
{
    programEndSink() = std::move(sink);
}

}  // namespace tintora

#pragma once
// Top-level windows at fixed pixel layouts, shown modeless or modally, and the program's end.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tintora {

// Sizable: minimize, maximize and close; FixedSingle: only the close box, not resizable.
enum class WindowFrame { Sizable, FixedSingle };

// How a window shown by showModal went away.
enum class ModalEnd { Unloaded, ClosedByFrame };

// A window without layouts: controls keep their geometry whatever the window's size.
// Always heap-allocated and unowned; it destroys itself when closed.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    // clientTopLeft places the client area at that screen point; without it the window
    // system chooses.
    FormWindow(const QString& caption, QSize clientSize, WindowFrame frame,
               std::optional<QPoint> clientTopLeft = std::nullopt);
    ~FormWindow() override;

    // The tab chain, in this order; the first that can take focus gets it on showing.
    void setFocusOrder(const std::vector<QWidget*>& order);

    // Marks the coming close as an unload by code rather than by the frame.
    void markUnloading() { m_unloading = true; }

signals:
    void unloaded(tintora::ModalEnd how);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reportUnloaded(ModalEnd how);

    std::vector<QWidget*> m_focusOrder;
    bool m_unloading = false;
    bool m_reported = false;
    bool m_focusGiven = false;
};

// Shows the window application-modal and returns once it is unloaded.
ModalEnd showModal(FormWindow& window);

// Closes the window and destroys it later; the calling handler runs on to its end.
void unloadWindow(FormWindow& window);

// Ends the program at once, from any depth of modal loops. Outside the application's
// event loop it would stop every later loop too, so tests set a sink.
void endProgram();

// Tests replace the program's end with a sink; an empty function restores it.
using ProgramEndSink = std::function<void()>;
void setProgramEndSink(ProgramEndSink sink);

}  // namespace tintora

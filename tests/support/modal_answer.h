#pragma once
// Answers a modal window from inside its own modal loop. The answer is armed before the
// window opens and runs as soon as the window is shown, so nothing polls for it.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tintora::test {

// For its lifetime, waits for the next showing of the top-level window named dialogName and
// runs act on it inside that window's modal loop. A window that act leaves open is closed
// through its frame, so a test never hangs in a modal loop.
class ModalAnswer {
public:
    ModalAnswer(const QString& dialogName, std::function<void(QWidget& dialog)> act);
    ~ModalAnswer();
    ModalAnswer(ModalAnswer&&) noexcept;
    ModalAnswer& operator=(ModalAnswer&&) noexcept;

    // True once act has run on the window.
    bool ran() const;
    // True when act left the window open and the answer closed it.
    bool leftOpen() const;

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
};

// Arms an answer to the window named dialogName; the action should close the window.
ModalAnswer answerNextDialog(const QString& dialogName, std::function<void(QWidget& dialog)> action);

// What one modal showing gave back, and whether the actions left the dialog open.
struct Showing {
    std::optional<QString> result;
    bool leftOpen = false;
};

// Calls show(), runs act on the dialog named dialogName inside its modal showing, then
// closes the dialog through its frame if act left it open.
Showing runShowing(const std::function<std::optional<QString>()>& show, const QString& dialogName,
                   const std::function<void(QWidget&)>& act);

}  // namespace tintora::test

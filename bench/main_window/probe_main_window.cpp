// Start-up probe: shows the main window as the program does and exits at its first paint.

#include "main_window/frm_main.h"
#include "platform/application.h"

#include <QApplication>
#include <QEvent>

#include <unistd.h>

namespace {

class ExitAtFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            _exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    tintora::preparePlatform();
    QApplication app(argc, argv);
    tintora::setUpApplication(app);
    auto* window = new tintora::frmMain;
    ExitAtFirstPaint filter;
    window->installEventFilter(&filter);
    window->show();
    return app.exec();
}

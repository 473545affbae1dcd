// Start-up probe: a bare Qt window of the main window's size that exits at its first paint.

#include <QApplication>
#include <QEvent>
#include <QWidget>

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
    QApplication app(argc, argv);
    auto* window = new QWidget;
    window->resize(552, 573);
    ExitAtFirstPaint filter;
    window->installEventFilter(&filter);
    window->show();
    return app.exec();
}

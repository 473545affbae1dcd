// Start-up probe: a bare Qt window of the main window's size that exits at its first paint.

#include "exit_at_first_paint.h"

#include <QApplication>
#include <QWidget>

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

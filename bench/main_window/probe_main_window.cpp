// Start-up probe: shows the main window as the program does and exits at its first paint.

#include "main_window/frm_main.h"
#include "platform/application.h"

#include "exit_at_first_paint.h"

#include <QApplication>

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

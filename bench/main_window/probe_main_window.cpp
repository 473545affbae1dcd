// Offscreen start-up probe: the main window started as the program starts it, until drawn.

#include "main_window/frm_main.h"
#include "platform/application.h"

#include "report_when_drawn.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tintora::preparePlatform();
    QApplication app(argc, argv);
    tintora::setUpApplication(app);
    auto* window = new tintora::frmMain;
    tintora::bench::ReportWhenDrawn report(*window);
    window->show();
    return app.exec();
}

// Offscreen start-up probe: the main window started as the program starts it, until drawn.

#include "main_window/frm_main.h"
#include "platform/application.h"
#include "platform/font_config_start.h"

#include "report_when_drawn.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tintora::preparePlatform();
    tintora::FontConfigStart fonts;
    QApplication app(argc, argv);
    fonts.join();
    tintora::setUpApplication(app);
    auto* window = new tintora::frmMain(tintora::ControlsMade::AfterFirstFrame);
    tintora::bench::ReportWhenDrawn report(*window);
    window->show();
    return app.exec();
}

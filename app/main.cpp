// Starts Tintora: the application, then the main window.

#include "main_window/frm_main.h"
#include "platform/application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    tintora::preparePlatform();
    QApplication app(argc, argv);
    tintora::setUpApplication(app);
    auto* window = new tintora::frmMain;
    window->show();
    return app.exec();
}

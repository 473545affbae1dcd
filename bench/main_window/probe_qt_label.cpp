// The start-up yardstick: a bare Qt window of the main window's size showing one line of
// text, so that it pays for fonts as any program with text does. With --report it ends as
// the offscreen probes do; without, it runs until ended, for watching on an X server.

#include "report_when_drawn.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto* window = new QWidget;
    window->resize(552, 573);
    auto* label = new QLabel(QStringLiteral("View the Tile and Convert the Colors"), window);
    label->move(8, 8);
    std::optional<tintora::bench::ReportWhenDrawn> report;
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) {
        report.emplace(*window);
    }
    window->show();
    return app.exec();
}

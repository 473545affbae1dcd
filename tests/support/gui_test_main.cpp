// Test entry point for the GUI tests: one QApplication for the whole run.

#include "platform/application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The X11 runs use the Xvfb that ./dev test started; without one they fall back to
// offscreen and their tests skip themselves.
void chooseDisplay()
{
    if (!std::getenv("TINTORA_WANT_X11")) {
        return;
    }
    const char* display = std::getenv("TINTORA_X11_DISPLAY");
    if (display && *display) {
        setenv("DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    chooseDisplay();
    QApplication app(argc, argv);
    tintora::setUpApplication(app);
    return RUN_ALL_TESTS();
}

#pragma once
// Process-wide set-up of the Qt application.

class QApplication;

namespace tintora {

// Call before QApplication exists: prefers XWayland over Wayland so windows land
// exactly where they are placed; rounds the screen's scale to a whole factor.
void preparePlatform();

// The Fusion style with readable disabled text, and the default font; nothing persistent.
void setUpApplication(QApplication& app);

}  // namespace tintora

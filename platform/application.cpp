#include "platform/application.h"

#include "platform/fonts.h"
#include "platform/readable_palette.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>

#include <cstdlib>

namespace tintora {

void preparePlatform()
{
    // Wayland lets no client place its own windows; XWayland does.
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    const bool xwayland = std::getenv("DISPLAY") != nullptr;
    const bool chosen = std::getenv("QT_QPA_PLATFORM") != nullptr;
    if (wayland && xwayland && !chosen) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // A tile pixel must be a whole square of screen pixels, so a 150 % desktop gets 2x, not 1.5x;
    // the style then measures at the base 96 dpi too, so 150 % shows exactly what 200 % shows.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (!qEnvironmentVariableIsSet("QT_DPI_ADJUSTMENT_POLICY")) {
        qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
    }
}

void setUpApplication(QApplication& app)
{
    // Lets the desktop match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tintora.Tintora"));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QApplication::setPalette(withReadableDisabledText(QApplication::palette()));
    app.setFont(uiFont());
}

}  // namespace tintora

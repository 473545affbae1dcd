/*
 * Decides from environment variables alone, without contacting a display server, whether opening
 * the window is hopeless, and supplies the message for that case.
 */
#include "app/display_check.h"

namespace tintora {

bool displayMissing(const QProcessEnvironment& environment)
{
    // value() gives an empty string for an unset variable, so one set to nothing counts as missing
    // too.
    const auto named = [&](const char* variable) { return !environment.value(QLatin1String(variable)).isEmpty(); };
    if (named("DISPLAY") || named("WAYLAND_DISPLAY")) {
        return false;
    }
    // "xcb:option=value" chooses xcb too; unset, Qt on this system goes to X.
    const QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM")).section(QLatin1Char(':'), 0, 0).trimmed();
    return platform.isEmpty() || platform == QLatin1String("xcb");
}

QString noDisplayText()
{
    return QStringLiteral(
        "tintora: the window needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set; "
        "recolor, census and recipe need none (see tintora --help)");
}

}  // namespace tintora

/*
 * Turns the state of a window's direct child controls into plain values that can be compared
 * before and after an action. snapshotOf records each control under its object name as one line of
 * text, whose first part comes from contentOf, and keeps the images of picture surfaces in a
 * second map. differences then walks two such snapshots and words the mismatches for a failure
 * message.
 */
#include "window_snapshot.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

namespace tintora::test {

namespace {

// A control of any other type gives an empty string, so just its states and geometry are compared.
QString contentOf(const QWidget& control)
{
    if (const auto* box = qobject_cast<const TextBox*>(&control)) {
        return QStringLiteral("text=") + box->text();
    }
    if (const auto* box = qobject_cast<const MultiLineTextBox*>(&control)) {
        return QStringLiteral("text=") + box->text();
    }
    if (const auto* box = qobject_cast<const CheckBox*>(&control)) {
        return QStringLiteral("caption=%1 value=%2").arg(box->text()).arg(box->value());
    }
    if (const auto* button = qobject_cast<const Button*>(&control)) {
        return QStringLiteral("caption=") + button->text();
    }
    if (const auto* label = qobject_cast<const Label*>(&control)) {
        return QStringLiteral("caption=") + label->caption();
    }
    return {};
}

}  // namespace

WindowSnapshot snapshotOf(const frmMain& window)
{
    WindowSnapshot snapshot;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        // The object name is the key, so of two children with the same name the later one replaces
        // the earlier. A box holding 255 might read "text=255 enabled=1 hidden=0 at=10,20,30,17".
        // isHidden, unlike isVisible, does not depend on whether the window itself is shown.
        snapshot.states.insert(control->objectName(),
                               QStringLiteral("%1 enabled=%2 hidden=%3 at=%4,%5,%6,%7")
                                   .arg(contentOf(*control))
                                   .arg(control->isEnabled())
                                   .arg(control->isHidden())
                                   .arg(place.x())
                                   .arg(place.y())
                                   .arg(place.width())
                                   .arg(place.height()));
        if (const auto* surface = qobject_cast<const PictureSurface*>(control)) {
            snapshot.images.insert(control->objectName(), surface->surfaceImage());
        }
    }
    return snapshot;
}

// Goes by the keys of a. One missing from b reads as an empty value there, so its line ends after
// the arrow.
QStringList differences(const WindowSnapshot& a, const WindowSnapshot& b)
{
    QStringList names;
    for (auto it = a.states.cbegin(); it != a.states.cend(); ++it) {
        if (b.states.value(it.key()) != it.value()) {
            names << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + b.states.value(it.key());
        }
    }
    for (auto it = a.images.cbegin(); it != a.images.cend(); ++it) {
        if (b.images.value(it.key()) != it.value()) {
            names << it.key() + QStringLiteral(" image");
        }
    }
    return names;
}

}  // namespace tintora::test

#pragma once
// Windows described as tables of controls, and the builder that makes them.
//
// Every table is written with designated initializers and leaves out what does not apply:
//   {.name = "cboPattern", .kind = ControlKind::ComboBox, .geometry = {8, 408, 167, 21},
//    .caption = "*.*", .items = {"*.*", "*.bmp"}}

#include "platform/control_colors.h"
#include "platform/control_index.h"
#include "platform/fonts.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace tintora {

enum class ControlKind {
    Button,
    CheckBox,
    TextBox,
    MultiLineTextBox,
    Label,
    ComboBox,
    DriveList,
    DirectoryList,
    FileList,
    PictureSurface
};

enum ControlFlag : unsigned { Hidden = 1u, Disabled = 2u, Centered = 4u, Fit = 8u, Bold = 16u };

// One control of a window's table.
struct ControlEntry {
    QString name = {};    // object name, e.g. "txtFreq_3" or "cmdLoad"
    ControlKind kind = ControlKind::Label;
    QRect geometry = {};  // outer x, y, w, h from the client area's top-left
    QString caption = {};  // caption or initial text
    FontSize font = FontSize::Small;
    unsigned flags = 0;
    std::optional<QColor> textColor = std::nullopt;
    std::optional<QColor> backColor = std::nullopt;
    int typingLimit = 0;  // text boxes: 0 = none
    QStringList items = {};  // combo box items
};

// Creates the control in window, names, places, styles and shows or hides it.
QWidget* createControl(QWidget& window, const ControlEntry& entry);

// Creates the controls in order, so later ones stack above earlier ones, and returns the
// index by which the window finds them.
ControlIndex createControls(QWidget& window, std::span<const ControlEntry> entries);

// Creates, in order, only the controls for which now holds: a window shown before the rest of
// its controls exist.
ControlIndex createControls(QWidget& window, std::span<const ControlEntry> entries,
                            const std::function<bool(const ControlEntry&)>& now);

// Creates the entries that made lacks and adds them to it, each stacked beneath the next control
// of the table that exists, so that the stack and the tab chain are the table's order. Meant for
// controls that those already made cover or that start hidden: nothing is repainted.
void createMissingControls(QWidget& window, std::span<const ControlEntry> entries, ControlIndex& made);

}  // namespace tintora

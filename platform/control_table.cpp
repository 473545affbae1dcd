#include "platform/control_table.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QCoreApplication>
#include <QEvent>

#include <vector>

namespace tintora {

namespace {

// Creates the control without its text; the text comes last, once font and size are set,
// so that nothing lays out its text more than once.
QWidget* makeWidget(QWidget& window, const ControlEntry& entry)
{
    switch (entry.kind) {
    case ControlKind::Button:
        return new Button(&window);
    case ControlKind::CheckBox:
        return new CheckBox(&window);
    case ControlKind::TextBox: {
        auto* box = new TextBox(&window);
        box->setTypingLimit(entry.typingLimit);
        box->setCentered(entry.flags & Centered);
        return box;
    }
    case ControlKind::MultiLineTextBox:
        return new MultiLineTextBox(&window);
    case ControlKind::Label: {
        auto* label = new Label(&window);
        label->setCentered(entry.flags & Centered);
        label->setFit(entry.flags & Fit);
        return label;
    }
    case ControlKind::ComboBox: {
        auto* box = new ComboBox(&window);
        box->setItems(entry.items);
        return box;
    }
    case ControlKind::DriveList:
        return new DriveList(&window);
    case ControlKind::DirectoryList:
        return new DirectoryList(&window);
    case ControlKind::FileList:
        return new FileList(&window);
    case ControlKind::PictureSurface:
        return new PictureSurface(&window);
    }
    return nullptr;
}

void applyCaption(QWidget& widget, const ControlEntry& entry)
{
    switch (entry.kind) {
    case ControlKind::Button:
        static_cast<Button&>(widget).setText(entry.caption);
        break;
    case ControlKind::CheckBox:
        static_cast<CheckBox&>(widget).setText(entry.caption);
        break;
    case ControlKind::TextBox:
        static_cast<TextBox&>(widget).setText(entry.caption);
        break;
    case ControlKind::MultiLineTextBox:
        static_cast<MultiLineTextBox&>(widget).setText(entry.caption);
        break;
    case ControlKind::Label:
        static_cast<Label&>(widget).setCaption(entry.caption);
        break;
    case ControlKind::ComboBox:
        static_cast<ComboBox&>(widget).setText(entry.caption);
        break;
    case ControlKind::DriveList:
    case ControlKind::DirectoryList:
    case ControlKind::FileList:
    case ControlKind::PictureSurface:
        break;
    }
}

// Labels have their own coloring; other kinds take the colors on every text and face role.
void applyColors(QWidget& widget, const ControlEntry& entry)
{
    if (!entry.textColor && !entry.backColor) {
        return;
    }
    if (auto* label = qobject_cast<Label*>(&widget)) {
        label->setColors(entry.textColor, entry.backColor);
        return;
    }
    QPalette colors = widget.palette();
    if (entry.textColor) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            colors.setColor(role, *entry.textColor);
        }
    }
    if (entry.backColor) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            colors.setColor(role, *entry.backColor);
        }
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(colors);
}

// The control as its entry describes it, apart from being shown.
QWidget* makeControl(QWidget& window, const ControlEntry& entry)
{
    QWidget* widget = makeWidget(window, entry);
    widget->setObjectName(entry.name);
    widget->setFont(uiFont(entry.font, entry.flags & Bold));
    widget->setGeometry(entry.geometry);
    applyColors(*widget, entry);
    applyCaption(*widget, entry);
    widget->setEnabled(!(entry.flags & Disabled));
    return widget;
}

// The first control after entry i that made holds, or null.
QWidget* nextMade(std::span<const ControlEntry> entries, std::size_t i, const ControlIndex& made)
{
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
        if (QWidget* found = made.find(entries[j].name)) {
            return found;
        }
    }
    return nullptr;
}

// Lets a control and its parts go of the hold on updates they took from the window when made.
// Showing them posted repaints for later; they are covered or hidden, and whatever uncovers them
// repaints them, so those are dropped.
void releaseUpdates(QWidget& widget)
{
    QList<QWidget*> parts = widget.findChildren<QWidget*>();
    parts.prepend(&widget);
    for (QWidget* part : parts) {
        part->setAttribute(Qt::WA_UpdatesDisabled, part->testAttribute(Qt::WA_ForceUpdatesDisabled));
        QCoreApplication::removePostedEvents(part, QEvent::UpdateLater);
    }
}

}  // namespace

QWidget* createControl(QWidget& window, const ControlEntry& entry)
{
    QWidget* widget = makeControl(window, entry);
    widget->setHidden(entry.flags & Hidden);
    return widget;
}

ControlIndex createControls(QWidget& window, std::span<const ControlEntry> entries)
{
    ControlIndex made;
    made.reserve(entries.size());
    for (const ControlEntry& entry : entries) {
        made.add(createControl(window, entry));
    }
    return made;
}

ControlIndex createControls(QWidget& window, std::span<const ControlEntry> entries,
                            const std::function<bool(const ControlEntry&)>& now)
{
    ControlIndex made;
    for (const ControlEntry& entry : entries) {
        if (now(entry)) {
            made.add(createControl(window, entry));
        }
    }
    return made;
}

void createMissingControls(QWidget& window, std::span<const ControlEntry> entries, ControlIndex& made)
{
    // Making, restacking and showing a control under a shown window each repaint its rectangle
    // of the window, covered or not. Nothing visible changes here, so the window's updates are
    // held meanwhile, by the attribute alone: setUpdatesEnabled would repaint it all on release.
    const bool held = window.testAttribute(Qt::WA_UpdatesDisabled);
    window.setAttribute(Qt::WA_UpdatesDisabled, true);
    std::vector<QWidget*> added;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ControlEntry& entry = entries[i];
        if (made.find(entry.name)) {
            continue;
        }
        QWidget* widget = makeControl(window, entry);
        if (QWidget* above = nextMade(entries, i, made)) {
            widget->stackUnder(above);
        }
        widget->setHidden(entry.flags & Hidden);
        made.add(widget);
        added.push_back(widget);
    }
    window.setAttribute(Qt::WA_UpdatesDisabled, held);
    if (!held) {
        for (QWidget* widget : added) {
            releaseUpdates(*widget);
        }
    }
    // Made at once, the controls would be chained for focus in the table's order.
    QWidget* previous = nullptr;
    for (const ControlEntry& entry : entries) {
        QWidget* widget = made.find(entry.name);
        if (widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

}  // namespace tintora

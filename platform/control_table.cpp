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

}  // namespace

QWidget* createControl(QWidget& window, const ControlEntry& entry)
{
    QWidget* widget = makeWidget(window, entry);
    widget->setObjectName(entry.name);
    widget->setFont(uiFont(entry.font, entry.flags & Bold));
    widget->setGeometry(entry.geometry);
    applyColors(*widget, entry);
    applyCaption(*widget, entry);
    widget->setEnabled(!(entry.flags & Disabled));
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

}  // namespace tintora

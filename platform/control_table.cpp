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

QWidget* makeWidget(QWidget& window, const ControlSpec& entry)
{
    switch (entry.kind) {
    case ControlKind::Button: {
        auto* button = new Button(&window);
        button->setText(entry.caption);
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new CheckBox(&window);
        box->setText(entry.caption);
        return box;
    }
    case ControlKind::TextBox: {
        auto* box = new TextBox(&window);
        box->setTypingLimit(entry.typingLimit);
        box->setCentered(entry.flags & Centered);
        box->setText(entry.caption);
        return box;
    }
    case ControlKind::MultiLineTextBox: {
        auto* box = new MultiLineTextBox(&window);
        box->setText(entry.caption);
        return box;
    }
    case ControlKind::Label: {
        auto* label = new Label(&window);
        label->setCentered(entry.flags & Centered);
        label->setCaption(entry.caption);
        return label;
    }
    case ControlKind::ComboBox: {
        auto* box = new ComboBox(&window);
        box->setItems(entry.items);
        box->setText(entry.caption);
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

// Labels have their own coloring; other kinds take the colors on every text and face role.
void applyColors(QWidget& widget, const ControlSpec& entry)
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

QWidget* createControl(QWidget& window, const ControlSpec& entry)
{
    QWidget* widget = makeWidget(window, entry);
    widget->setObjectName(entry.name);
    widget->setFont(uiFont(entry.font, entry.flags & Bold));
    widget->setGeometry(entry.geometry);
    applyColors(*widget, entry);
    if (auto* label = qobject_cast<Label*>(widget)) {
        label->setFit(entry.flags & Fit);
    }
    widget->setEnabled(!(entry.flags & Disabled));
    widget->setHidden(entry.flags & Hidden);
    return widget;
}

std::vector<QWidget*> createControls(QWidget& window, std::span<const ControlSpec> specs)
{
    std::vector<QWidget*> made;
    made.reserve(specs.size());
    for (const ControlSpec& entry : specs) {
        made.push_back(createControl(window, entry));
    }
    return made;
}

}  // namespace tintora

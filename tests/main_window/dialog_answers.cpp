/*
 * Prepares answers that fill in and press buttons in a modal dialog, found by object name; a test
 * makes the answer before the click that opens the dialog, since that click does not return until
 * the dialog closes.
 */
#include "dialog_answers.h"

#include "platform/button.h"
#include "platform/text_box.h"
#include "support/gui_input.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace tintora::test {

namespace {

void pressButtonOf(QWidget& dialog, const char* buttonName)
{
    auto* button = dialog.findChild<Button*>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    clickOn(button);
}

ModalAnswer confirmDialog(const QString& dialogName, const QString& name, const char* buttonName)
{
    // Runs after confirmDialog has returned, so name and buttonName are captured by value. The
    // pointer itself must stay valid, which the string literals passed below ensure.
    return answerNextDialog(dialogName, [name, buttonName](QWidget& dialog) {
        auto* box = dialog.findChild<TextBox*>(QStringLiteral("txtFilName"));
        ASSERT_NE(box, nullptr);
        box->setText(name);
        pressButtonOf(dialog, buttonName);
    });
}

}  // namespace

ModalAnswer confirmLoadDialog(const QString& name)
{
    return confirmDialog(QStringLiteral("frmLoad"), name, "cmdLoad");
}

ModalAnswer confirmSaveDialog(const QString& name)
{
    return confirmDialog(QStringLiteral("frmSave"), name, "cmdSave");
}

ModalAnswer cancelDialog(const QString& dialogName)
{
    return answerNextDialog(dialogName, [](QWidget& dialog) { pressButtonOf(dialog, "cmdCancel"); });
}

}  // namespace tintora::test

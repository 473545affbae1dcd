#pragma once
// The usual answers to the main window's load and save dialogs.

#include "support/modal_answer.h"

#include <QString>

namespace tintora::test {

// Put name into the dialog's file-name box and press its button.
ModalAnswer confirmLoadDialog(const QString& name);
ModalAnswer confirmSaveDialog(const QString& name);
// Press the dialog's "Cancel".
ModalAnswer cancelDialog(const QString& dialogName);

}  // namespace tintora::test

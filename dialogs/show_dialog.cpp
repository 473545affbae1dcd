/*
 * Shows a new dialog for each call, waits for its end and turns what it handed off into a name or
 * nullopt; both dialogs share one template.
 */
#include "dialogs/show_dialog.h"

#include "dialogs/dialog_hand_off.h"
#include "dialogs/frm_load.h"
#include "dialogs/frm_save.h"

#include <memory>

namespace tintora {

namespace {

template <class Dialog>
std::optional<QString> showDialog(const QString& cancelText)
{
    // Shared with the dialog, so the result can still be read after the dialog has destroyed
    // itself.
    auto handOff = std::make_shared<DialogHandOff>(cancelText);
    // The dialog destroys itself once unloaded.
    if (showModal(*new Dialog(handOff)) == ModalEnd::ClosedByFrame) {
        return std::nullopt;
    }
    return handOff->name();
}

}  // namespace

std::optional<QString> showLoadDialog()
{
    return showDialog<frmLoad>(loadCancelText());
}

std::optional<QString> showSaveDialog()
{
    return showDialog<frmSave>(saveCancelText());
}

}  // namespace tintora

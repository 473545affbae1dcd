// Saving the working tile and leaving.

#include "main_window/frm_main.h"

#include "dialogs/show_dialog.h"
#include "platform/message_box.h"
#include "pictures/picture_file.h"
#include "pictures/tile_picture.h"

namespace tintora {

void frmMain::cmdSave_Click()
{
    makeAllControls();
    // An empty result ends the command without saving; saveTileNamed's own result is ignored here
    // because it has already shown any fault.
    if (const std::optional<QString> name = showSaveDialog()) {
        saveTileNamed(*name);
    }
}

bool frmMain::saveTileNamed(const QString& name)
{
    makeAllControls();
    // The picture is built from the model's working tile, and false is returned only after the
    // fault has been shown.
    const PictureSave saved = savePictureFile(tilePicture(m_model.working), name);
    if (!saved) {
        showMessage(this, QStringLiteral("Save New Tile"), saveFaultText(saved.fault()));
        return false;
    }
    return true;
}

void frmMain::cmdExit_Click()
{
    makeAllControls();
    unloadWindow(*this);
    endProgram();
}

}  // namespace tintora

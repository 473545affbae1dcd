// Saving the working tile and leaving.

#include "main_window/frm_main.h"

#include "dialogs/show_dialog.h"
#include "platform/message_box.h"
#include "pictures/picture_file.h"
#include "pictures/tile_picture.h"

namespace tintora {

void frmMain::cmdSave_Click()
{
    if (const std::optional<QString> name = showSaveDialog()) {
        saveTileNamed(*name);
    }
}

bool frmMain::saveTileNamed(const QString& name)
{
    const PictureSave saved = savePictureFile(tilePicture(m_model.working), name);
    if (!saved) {
        showMessage(this, QStringLiteral("Save New Tile"), saveFaultText(saved.fault()));
        return false;
    }
    return true;
}

void frmMain::cmdExit_Click()
{
    unloadWindow(*this);
    endProgram();
}

}  // namespace tintora

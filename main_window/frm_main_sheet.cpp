// The sheet view, through the window's context menu: any tile of the whole picture chosen and
// loaded, and the checked rows previewed on every pixel of it.

#include "main_window/frm_main.h"

#include "platform/check_box.h"
#include "platform/file_dialog.h"
#include "platform/text_box.h"

#include <QAction>
#include <QFileInfo>

namespace tintora {

namespace {

FileDialogRequest pictureDialog(const QString& title)
{
    return {.purpose = FileDialogRequest::Purpose::Open,
            .title = title,
            .nameFilters = {QStringLiteral("Pictures (*.png *.bmp *.gif *.tga *.tif *.tiff *.webp *.ppm *.xpm *.jpg)"),
                            QStringLiteral("All files (*)")},
            .defaultSuffix = {}};
}

QString commandTitle(SheetView::Purpose purpose)
{
    return purpose == SheetView::Purpose::Preview ? QStringLiteral("Preview Whole Picture")
                                                  : QStringLiteral("Choose Tile");
}

}  // namespace

void frmMain::createSheetCommands()
{
    m_mnuChooseTile = new QAction(QStringLiteral("Choose Tile\u2026"), this);
    m_mnuChooseTile->setObjectName(QStringLiteral("mnuChooseTile"));
    m_mnuChooseTile->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    m_mnuPreviewPicture = new QAction(QStringLiteral("Preview Whole Picture\u2026"), this);
    m_mnuPreviewPicture->setObjectName(QStringLiteral("mnuPreviewPicture"));
    m_mnuPreviewPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    addAction(m_mnuChooseTile);
    addAction(m_mnuPreviewPicture);
    connect(m_mnuChooseTile, &QAction::triggered, this, &frmMain::mnuChooseTile_Click);
    connect(m_mnuPreviewPicture, &QAction::triggered, this, &frmMain::mnuPreviewPicture_Click);

    // After followRowEdits, so that the model already holds the edit.
    for (const ColorRow& shown : m_rows) {
        connect(shown.chkColor(), &CheckBox::toggled, this, &frmMain::scheduleSheetRules);
        for (TextBox* box : {shown.txtOldRed(), shown.txtOldGreen(), shown.txtOldBlue(), shown.txtNewRed(),
                             shown.txtNewGreen(), shown.txtNewBlue()}) {
            connect(box, &TextBox::textChanged, this, &frmMain::scheduleSheetRules);
        }
    }
}

void frmMain::mnuChooseTile_Click()
{
    makeAllControls();
    openSheetView(SheetView::Purpose::ChooseTile);
}

void frmMain::mnuPreviewPicture_Click()
{
    makeAllControls();
    openSheetView(SheetView::Purpose::Preview);
}

void frmMain::openSheetView(SheetView::Purpose purpose)
{
    std::optional<QString> name = m_loadedName;
    if (!name) {
        name = askFileName(this, pictureDialog(commandTitle(purpose)));
        if (!name) {
            return;
        }
    }
    if (!m_sheetView) {
        m_sheetView = std::make_unique<SheetView>();
        // The view holds the whole picture decoded, a sheet far past the tile loader's bound too.
        connect(m_sheetView.get(), &SheetView::tileChosen, this, &frmMain::loadTilePicture);
    }
    SheetView& view = *m_sheetView;
    view.setPurpose(purpose);
    view.setRules(checkedRules(m_model));
    const bool shown = !view.pictureName().isEmpty()
        && QFileInfo(view.pictureName()).absoluteFilePath() == QFileInfo(*name).absoluteFilePath();
    if (!shown && !view.openPicture(*name)) {
        return;
    }
    if (m_loadedName) {
        view.showLoadedTile(*m_loadedName, m_loadedPlace);
    }
    view.show();
    view.raise();
    view.activateWindow();
}

void frmMain::noteLoaded(const QString& name, TilePlace place)
{
    m_loadedName = name;
    m_loadedPlace = place;
    if (m_sheetView) {
        m_sheetView->showLoadedTile(name, place);
    }
}

// The rows change a box at a time; the view takes their rules once they are all there.
void frmMain::scheduleSheetRules()
{
    if (!m_sheetView || m_sheetRulesPending) {
        return;
    }
    m_sheetRulesPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_sheetRulesPending = false;
        if (m_sheetView) {
            m_sheetView->setRules(checkedRules(m_model));
        }
    }, Qt::QueuedConnection);
}

}  // namespace tintora

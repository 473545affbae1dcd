// The rows' rules kept as a recipe file, and a recipe's rules put back into the rows, through the
// window's context menu.

#include "main_window/frm_main.h"

#include "engine/tile_model.h"
#include "platform/check_box.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "pictures/recipe_file.h"
#include "platform/text_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>

namespace tintora {

namespace {

const QString SaveRulesTitle = QStringLiteral("Save Rules");
const QString ApplyRulesTitle = QStringLiteral("Apply Rules");

FileDialogRequest recipeDialog(FileDialogRequest::Purpose purpose, const QString& title)
{
    return {.purpose = purpose,
            .title = title,
            .nameFilters = {QStringLiteral("Tintora recipes (*.tintora-recipe)"), QStringLiteral("All files (*)")},
            .defaultSuffix = QStringLiteral("tintora-recipe")};
}

QString rulesCount(int n)
{
    return n == 1 ? QStringLiteral("1 rule") : QStringLiteral("%1 rules").arg(n);
}

// What applying a recipe found, said only when some rule did not reach a row: a color of the
// tile under "Other Colors" is still a color of the tile, which recolor would change.
QString appliedRulesText(const RulesApplied& applied)
{
    QStringList parts{rulesCount(applied.matchedRow) + QStringLiteral(" matched a row of this tile")};
    if (const int n = applied.outsideRows; n > 0) {
        parts << rulesCount(n) + (n == 1 ? QStringLiteral(" names a color of this tile that is not one of its ten "
                                                          "rows, so it cannot be converted here")
                                         : QStringLiteral(" name colors of this tile that are not among its ten "
                                                          "rows, so they cannot be converted here"));
    }
    if (const int n = applied.notInTile; n > 0) {
        parts << rulesCount(n) + (n == 1 ? QStringLiteral(" names no color of this tile")
                                         : QStringLiteral(" name no color of this tile"));
    }
    return parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

}  // namespace

void frmMain::createRulesMenu()
{
    m_mnuSaveRules = new QAction(QStringLiteral("Save Rules As\u2026"), this);
    m_mnuSaveRules->setObjectName(QStringLiteral("mnuSaveRules"));
    m_mnuSaveRules->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_mnuApplyRules = new QAction(QStringLiteral("Apply Rules\u2026"), this);
    m_mnuApplyRules->setObjectName(QStringLiteral("mnuApplyRules"));
    m_mnuApplyRules->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // On the window too, so that the shortcuts work while the menu is closed.
    addAction(m_mnuSaveRules);
    addAction(m_mnuApplyRules);
    connect(m_mnuSaveRules, &QAction::triggered, this, &frmMain::mnuSaveRules_Click);
    connect(m_mnuApplyRules, &QAction::triggered, this, &frmMain::mnuApplyRules_Click);

    // A disabled action takes no shortcut, so its state follows every change to the rows.
    for (const ColorRow& shown : m_rows) {
        connect(shown.chkColor(), &CheckBox::toggled, this, &frmMain::updateRulesMenu);
        for (TextBox* box : {shown.txtNewRed(), shown.txtNewGreen(), shown.txtNewBlue()}) {
            connect(box, &TextBox::textChanged, this, &frmMain::updateRulesMenu);
        }
    }
    updateRulesMenu();
}

void frmMain::updateRulesMenu()
{
    m_mnuSaveRules->setEnabled(!changingRules(m_model).rules.empty());
}

// Free face, the labels and the disabled controls pass the right button on to the window; the
// boxes one types in keep their own editing menu.
void frmMain::contextMenuEvent(QContextMenuEvent* event)
{
    updateRulesMenu();
    // Made at the first right-click: a menu nobody opens costs start-up time and memory.
    if (!m_mnuRules) {
        m_mnuRules = std::make_unique<QMenu>();
        m_mnuRules->setObjectName(QStringLiteral("mnuRules"));
        m_mnuRules->addAction(m_mnuSaveRules);
        m_mnuRules->addAction(m_mnuApplyRules);
        m_mnuRules->addSeparator();
        m_mnuRules->addAction(m_mnuChooseTile);
        m_mnuRules->addAction(m_mnuPreviewPicture);
    }
    m_mnuRules->popup(event->globalPos());
    event->accept();
}

void frmMain::mnuSaveRules_Click()
{
    makeAllControls();
    if (changingRules(m_model).rules.empty()) {
        return;
    }
    if (const std::optional<QString> name =
            askFileName(this, recipeDialog(FileDialogRequest::Purpose::Save, QStringLiteral("Save Rules As")))) {
        saveRulesNamed(*name);
    }
}

bool frmMain::saveRulesNamed(const QString& name)
{
    makeAllControls();
    const ChangingRules changing = changingRules(m_model);
    const RecipeSave saved = saveRecipeFile(changing.rules, name, changing.pixelCounts);
    if (!saved) {
        showMessage(this, SaveRulesTitle, recipeSaveFaultText(saved.fault()));
        return false;
    }
    return true;
}

void frmMain::mnuApplyRules_Click()
{
    makeAllControls();
    if (const std::optional<QString> name =
            askFileName(this, recipeDialog(FileDialogRequest::Purpose::Open, ApplyRulesTitle))) {
        applyRulesNamed(*name);
    }
}

bool frmMain::applyRulesNamed(const QString& name)
{
    makeAllControls();
    const RecipeLoad recipe = loadRecipeFile(name);
    if (!recipe) {
        showMessage(this, ApplyRulesTitle, recipeLoadFaultText(recipe.fault()));
        return false;
    }
    const RulesApplied applied = applyRules(m_model, *recipe);
    for (int i : applied.changedRows) {
        ColorRow& shown = m_rows[static_cast<std::size_t>(i)];
        shown.setNewColor(m_model.rows[static_cast<std::size_t>(i)].newColor);
        shown.chkColor()->setValue(1);
        cmdOK_Click(i);
    }
    if (applied.outsideRows + applied.notInTile > 0) {
        showMessage(this, ApplyRulesTitle, appliedRulesText(applied));
    }
    return true;
}

}  // namespace tintora

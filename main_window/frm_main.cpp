/*
 * Builds the window's controls from a table, in one pass or two, and wires them to the handlers
 * and the model. In two passes the constructor makes what the first frame needs and leaves the
 * rest to a DeferredBuild, which makeAllControls forces when an accessor or handler comes first.
 * Both ways end in finishControls, and from then on edits in the rows flow through signals into
 * m_model.
 */
#include "main_window/frm_main.h"

#include "platform/backing_store_warm_up.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QMenu>

namespace tintora {

namespace {

// What the first frame shows: the controls the help panel leaves uncovered (the panel last in
// the table, on top), and the first check box, which has the focus from the start.
bool inFirstFrame(const ControlEntry& entry, const ControlEntry& panel)
{
    // The panel's rectangle contains itself, so the test below would leave the panel out. The
    // check box must exist for the first focus even where the panel covers it.
    if (&entry == &panel || entry.name == indexedName(u"chkColor", 0)) {
        return true;
    }
    // A control only partly under the panel counts as visible; one wholly inside its rectangle
    // waits.
    return !(entry.flags & Hidden) && !panel.geometry.contains(entry.geometry);
}

}  // namespace

frmMain::frmMain(ControlsMade made)
    : FormWindow(QStringLiteral("View the Tile and Convert the Colors"), QSize(552, 573), WindowFrame::Sizable)
{
    setObjectName(QStringLiteral("frmMain"));
    if (made == ControlsMade::AtOnce) {
        finishControls(createControls(*this, frmMainLayout()));
        return;
    }
    m_layout = frmMainLayout();
    // The native window first, so that its backing store's memory is taken while the
    // controls are made.
    create();
    const BackingStoreWarmUp warmUp(*this);
    const ControlEntry& panel = m_layout.back();
    m_made = createControls(*this, m_layout, [&panel](const ControlEntry& entry) { return inFirstFrame(entry, panel); });
    // An order of one control for now; setFocusChain runs once the others exist.
    setFocusOrder({m_made.get<CheckBox>(u"chkColor", 0)});
    m_remainingControls = std::make_unique<DeferredBuild>(*this, [this] { makeRemainingControls(); });
}

// Defined here, where QMenu is complete: the header only forward-declares it, and unique_ptr needs
// the full type to delete it.
frmMain::~frmMain() = default;

void frmMain::makeAllControls() const
{
    // Null when the constructor made everything. The pointer stays set after the build, and row()
    // comes back here from connectHandlers during it, so run() must do its work just once.
    if (m_remainingControls) {
        m_remainingControls->run();
    }
}

void frmMain::makeRemainingControls()
{
    createMissingControls(*this, m_layout, m_made);
    finishControls(m_made);
    // Dropped only now, because finishControls still looks controls up in it.
    m_made = {};
    m_layout.clear();
}

void frmMain::finishControls(const ControlIndex& controls)
{
    // First, since the later steps use m_rows and these pointers. Qt calls a signal's slots in
    // connection order, so connectHandlers also precedes the two menu steps, whose slots read the
    // model.
    findControls(controls);
    setFocusChain();
    connectHandlers();
    acceptFileDrops();
    createRulesMenu();
    createSheetCommands();
}

void frmMain::findControls(const ControlIndex& controls)
{
    m_rows.reserve(ColorRows);
    for (int i = 0; i < ColorRows; ++i) {
        m_rows.emplace_back(controls, i);
    }
    m_txtFreqOthers = controls.get<TextBox>(u"txtFreq", ColorRows);
    m_txtFreqTotal = controls.get<TextBox>(u"txtFreq", ColorRows + 1);

    m_txtIntro = controls.get<MultiLineTextBox>(QStringLiteral("txtIntro"));
    m_cmdLoad = controls.get<Button>(QStringLiteral("cmdLoad"));
    m_cmdConvert = controls.get<Button>(QStringLiteral("cmdConvert"));
    m_lblWarning = controls.get<Label>(QStringLiteral("lblWarning"));
    m_cmdSave = controls.get<Button>(QStringLiteral("cmdSave"));
    m_picOutput = controls.get<PictureSurface>(QStringLiteral("picOutput"));
    m_cmdExit = controls.get<Button>(QStringLiteral("cmdExit"));
    m_lblAuthor = controls.get<Label>(QStringLiteral("lblAuthor"));
    m_lblOldTiles = controls.get<Label>(QStringLiteral("lblOldTiles"));
    m_picOldTiles = controls.get<PictureSurface>(QStringLiteral("picOldTiles"));
    m_lblNewTiles = controls.get<Label>(QStringLiteral("lblNewTiles"));
    m_picNewTiles = controls.get<PictureSurface>(QStringLiteral("picNewTiles"));
}

void frmMain::connectHandlers()
{
    connect(m_cmdLoad, &Button::clicked, this, &frmMain::cmdLoad_Click);
    connect(m_cmdConvert, &Button::clicked, this, &frmMain::cmdConvert_Click);
    connect(m_cmdSave, &Button::clicked, this, &frmMain::cmdSave_Click);
    connect(m_cmdExit, &Button::clicked, this, &frmMain::cmdExit_Click);
    for (int i = 0; i < ColorRows; ++i) {
        connect(row(i).cmdOK(), &Button::clicked, this, [this, i] { cmdOK_Click(i); });
        followRowEdits(i);
    }
}

// Connected before anything else that reacts to the rows, so that it sees the model as edited.
void frmMain::followRowEdits(int i)
{
    // The lambdas keep this reference, so m_rows must not grow or be rebuilt once connected.
    const ColorRow& shown = row(i);
    // Looked up at each signal, because a load replaces m_model. With 3 model rows, an edit in row
    // 5 gets null and is dropped.
    const auto modelRow = [this, i]() -> ModelRow* {
        const auto slot = static_cast<std::size_t>(i);
        return slot < m_model.rows.size() ? &m_model.rows[slot] : nullptr;
    };
    connect(shown.chkColor(), &CheckBox::toggled, this, [&shown, modelRow] {
        if (ModelRow* edited = modelRow()) {
            edited->checked = shown.chkColor()->value() == 1;
        }
    });
    for (TextBox* box : {shown.txtOldRed(), shown.txtOldGreen(), shown.txtOldBlue()}) {
        connect(box, &TextBox::textChanged, this, [&shown, modelRow] {
            if (ModelRow* edited = modelRow()) {
                edited->oldColor = shown.oldColor();
            }
        });
    }
    // One changed box rewrites the whole color: going from 0,0,0 to 255,128,0 red first, the model
    // holds 255,0,0 in between.
    for (TextBox* box : {shown.txtNewRed(), shown.txtNewGreen(), shown.txtNewBlue()}) {
        connect(box, &TextBox::textChanged, this, [&shown, modelRow] {
            if (ModelRow* edited = modelRow()) {
                edited->newColor = shown.newColor();
            }
        });
    }
}

}  // namespace tintora

// The main window's controls as one table, and their focus order.

#include "main_window/frm_main.h"

#include "main_window/help_text.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <vector>

namespace tintora {

namespace {

using enum ControlKind;
using namespace controlColors;

// Row i starts at 40 + 20 * i, so ten rows end at 240, where txtFreq_10 begins. The controls below
// the grid have fixed coordinates and do not follow a change to these constants or to ColorRows.
constexpr int GridTop = 40;
constexpr int RowPitch = 20;

// Labels lie beneath every other control, so they come first.
std::vector<ControlEntry> labels()
{
    // The names are lookup keys: findControls fetches lblWarning, lblAuthor, lblOldTiles and
    // lblNewTiles by these exact strings. The two Hidden labels appear when showEditingLayout
    // shows them after a load.
    return {
        {.name = "lblFrequency", .kind = Label, .geometry = {11, 8, 26, 26}, .caption = "# of Pixels",
         .flags = Centered},
        {.name = "lblChange", .kind = Label, .geometry = {53, 8, 37, 26}, .caption = "Change Color?",
         .flags = Centered},
        {.name = "lblOldColor", .kind = Label, .geometry = {113, 8, 86, 13}, .caption = "O L D   C O L O R",
         .flags = Fit},
        {.name = "lblOldRed", .kind = Label, .geometry = {136, 24, 10, 13}, .caption = "R", .flags = Fit | Bold,
         .textColor = Red},
        {.name = "lblOldGreen", .kind = Label, .geometry = {163, 24, 10, 13}, .caption = "G", .flags = Fit | Bold,
         .textColor = Green},
        {.name = "lblOldBlue", .kind = Label, .geometry = {189, 24, 9, 13}, .caption = "B", .flags = Fit | Bold,
         .textColor = Blue},
        {.name = "lblNewColor", .kind = Label, .geometry = {219, 8, 90, 13}, .caption = "N E W   C O L O R",
         .flags = Fit},
        {.name = "lblNewRed", .kind = Label, .geometry = {243, 24, 10, 13}, .caption = "R", .flags = Fit | Bold,
         .textColor = Red},
        {.name = "lblNewGreen", .kind = Label, .geometry = {269, 24, 10, 13}, .caption = "G", .flags = Fit | Bold,
         .textColor = Green},
        {.name = "lblNewBlue", .kind = Label, .geometry = {296, 24, 9, 13}, .caption = "B", .flags = Fit | Bold,
         .textColor = Blue},
        {.name = "lblSeeColor", .kind = Label, .geometry = {318, 8, 30, 25}, .caption = "See Color?",
         .flags = Centered},
        {.name = "lblOthers", .kind = Label, .geometry = {48, 244, 58, 13}, .caption = "Other Colors", .flags = Fit},
        {.name = "lblTotal", .kind = Label, .geometry = {48, 264, 41, 13}, .caption = "TOTAL", .flags = Fit | Bold},
        {.name = "lblWarning", .kind = Label, .geometry = {490, 100, 61, 13}, .caption = "(Takes time.)",
         .flags = Fit | Hidden, .textColor = Red},
        {.name = "lblAuthor", .kind = Label, .geometry = {492, 3, 56, 13}, .caption = "Brellwick", .flags = Fit,
         .textColor = Grey, .backColor = LightGrey},
        {.name = "lblOldTiles", .kind = Label, .geometry = {43, 287, 187, 20}, .caption = "Old Tiles (8x8 @ 100%)",
         .font = FontSize::Large, .flags = Fit | Bold, .textColor = Red},
        {.name = "lblNewTiles", .kind = Label, .geometry = {313, 287, 194, 20}, .caption = "New Tiles (8x8 @ 100%)",
         .font = FontSize::Large, .flags = Fit | Bold | Hidden, .textColor = Red},
    };
}

// Row i of the color grid, left to right.
std::vector<ControlEntry> gridRow(int i)
{
    // Row 3 gives 40 + 20 * 3 = 100. The boxes are 19 high, which leaves one pixel between rows.
    const int y = GridTop + RowPitch * i;
    // Goes through indexedName, as inFirstFrame does for the first check box, so both spell a
    // control's name the same way.
    const auto name = [i](const char* array) { return indexedName(array, i); };
    // Captions count from 1 and are padded to two digits, so row 0 reads "Col. 01" and row 9 "Col.
    // 10", while names keep the index from 0. The count and the old components are Disabled
    // because they only report the tile; the new components stay open to typing, up to three
    // characters each.
    return {
        {.name = name("txtFreq"), .kind = TextBox, .geometry = {8, y, 30, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = name("chkColor"), .kind = CheckBox, .geometry = {48, y, 53, 13},
         .caption = QStringLiteral("Col. %1").arg(i + 1, 2, 10, QLatin1Char('0'))},
        {.name = name("picOldColor"), .kind = PictureSurface, .geometry = {107, y, 18, 18}},
        {.name = name("txtOldRed"), .kind = TextBox, .geometry = {127, y, 25, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = name("txtOldGreen"), .kind = TextBox, .geometry = {153, y, 25, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = name("txtOldBlue"), .kind = TextBox, .geometry = {180, y, 25, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = name("picNewColor"), .kind = PictureSurface, .geometry = {213, y, 18, 18}},
        {.name = name("txtNewRed"), .kind = TextBox, .geometry = {233, y, 25, 19}, .caption = "0",
         .flags = Centered, .typingLimit = 3},
        {.name = name("txtNewGreen"), .kind = TextBox, .geometry = {260, y, 25, 19}, .caption = "0",
         .flags = Centered, .typingLimit = 3},
        {.name = name("txtNewBlue"), .kind = TextBox, .geometry = {287, y, 25, 19}, .caption = "0",
         .flags = Centered, .typingLimit = 3},
        {.name = name("cmdOK"), .kind = Button, .geometry = {320, y, 25, 19}, .caption = "OK"},
    };
}

// The last entry has to stay the help panel: the constructor takes the table's back() as the panel
// when it decides what the first frame needs.
std::vector<ControlEntry> countsAndCommands()
{
    // The two count boxes continue the txtFreq array past the grid, at the tops rows 10 and 11
    // would have: 40 + 20 * 10 = 240 and 260. findControls asks for them as ColorRows and
    // ColorRows + 1, so a different row count means new names and positions here.
    return {
        {.name = "txtFreq_10", .kind = TextBox, .geometry = {8, 240, 30, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = "txtFreq_11", .kind = TextBox, .geometry = {8, 260, 30, 19}, .caption = "0",
         .flags = Centered | Disabled},
        {.name = "cmdLoad", .kind = Button, .geometry = {368, 32, 121, 41}, .caption = "Load Tile (32x32 Pixels)",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "cmdConvert", .kind = Button, .geometry = {368, 88, 121, 41}, .caption = "Convert Colors",
         .font = FontSize::Medium, .flags = Bold | Hidden},
        {.name = "cmdSave", .kind = Button, .geometry = {368, 144, 121, 41},
         .caption = "Save New Tile (32x32 Pixels)", .font = FontSize::Medium, .flags = Bold | Hidden},
        {.name = "picOutput", .kind = PictureSurface, .geometry = {502, 146, 36, 36}, .flags = Hidden},
        {.name = "cmdExit", .kind = Button, .geometry = {368, 200, 121, 41}, .caption = "Exit",
         .font = FontSize::Medium, .flags = Bold},
        {.name = "picOldTiles", .kind = PictureSurface, .geometry = {8, 307, 260, 260}},
        {.name = "picNewTiles", .kind = PictureSurface, .geometry = {280, 307, 260, 260}, .flags = Hidden},
        // The help panel covers the grid until the first load, so it comes last, on top.
        {.name = "txtIntro", .kind = MultiLineTextBox, .geometry = {7, 0, 341, 567}, .caption = helpText(),
         .font = FontSize::Medium, .flags = Disabled},
    };
}

// Takes the second table as an rvalue because its entries are moved from and are not to be read
// afterwards.
void append(std::vector<ControlEntry>& table, std::vector<ControlEntry>&& more)
{
    table.insert(table.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

// The table's order is the stacking order, so the three groups must be joined in this sequence.
// The result is built afresh at each call, which lets the constructor keep its own copy in
// m_layout.
std::vector<ControlEntry> frmMainLayout()
{
    std::vector<ControlEntry> table = labels();
    // Room for all 137 entries: 17 labels, 10 rows of 11 controls and 10 counts and commands.
    // Without it the appends could reallocate and move the entries repeatedly.
    table.reserve(140);
    for (int i = 0; i < ColorRows; ++i) {
        append(table, gridRow(i));
    }
    append(table, countsAndCommands());
    return table;
}

// Needs findControls to have run, since it reads m_rows and the control pointers directly. The
// count boxes, the old component boxes and the help panel, all made Disabled, are left out of the
// chain.
void frmMain::setFocusChain()
{
    std::vector<QWidget*> order;
    order.reserve(70);
    // The grid's tab stops go column by column.
    const auto addColumn = [&](auto column) {
        // column is a pointer to one of ColorRow's getters, and these return different control
        // types, hence the generic parameter. Each result converts to QWidget*, which needs the
        // complete control classes included above.
        for (const ColorRow& row : m_rows) {
            order.push_back((row.*column)());
        }
    };
    // Leads with the check boxes, so the first stop is the control that already has the focus at
    // the start.
    addColumn(&ColorRow::chkColor);
    addColumn(&ColorRow::picOldColor);
    addColumn(&ColorRow::picNewColor);
    addColumn(&ColorRow::txtNewRed);
    addColumn(&ColorRow::txtNewGreen);
    addColumn(&ColorRow::txtNewBlue);
    // Follows the last row's new blue box. Controls still hidden before the first load are listed
    // too, because the chain is set once and not rebuilt when they appear.
    order.insert(order.end(), std::initializer_list<QWidget*>{m_picOldTiles, m_picNewTiles, m_cmdLoad, m_cmdConvert, m_cmdSave, m_cmdExit, m_picOutput});
    // The "OK" buttons come last of all, so tabbing through the new component boxes does not stop
    // at a button in each row.
    addColumn(&ColorRow::cmdOK);
    // After a deferred start this is the second call: the constructor passed the first check box
    // alone, as the others did not exist yet.
    setFocusOrder(order);
}

}  // namespace tintora

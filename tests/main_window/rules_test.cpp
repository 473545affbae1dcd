// The rules of the rows saved as a recipe and a recipe applied to the rows, through the window's
// context menu and its shortcuts, with the file dialog answered by the test.

#include "main_window_fixture.h"

#include "engine/conversion.h"
#include "engine/recipe.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <functional>

namespace tintora::test {
namespace {

// Sea is both a target of the saved rules and a color of secondTile, so after applying them two
// rows share one new color and must still stay separate rows.
const ColorValue Rust = makeColor(170, 60, 40);
const ColorValue Sand = makeColor(200, 190, 170);
const ColorValue Moss = makeColor(80, 110, 30);
const ColorValue Ink = makeColor(10, 10, 40);
const ColorValue Sea = makeColor(60, 90, 150);
const ColorValue Dusk = makeColor(90, 130, 200);

// Rows in this order: rust 448, sand 256, moss 192, ink 128.
ColorValue firstTile(int x, int)
{
    // Vertical stripes 14, 8, 6 and 4 columns wide; times 32 lines they give the four counts
    // above.
    return x < 14 ? Rust : x < 22 ? Sand : x < 28 ? Moss : Ink;
}

// Rows in this order: sea 640, moss 256, rust 128; no sand, no ink.
ColorValue secondTile(int, int y)
{
    // Horizontal bands of 20, 8 and 4 lines; moss and rust are in both tiles, but in different
    // rows.
    return y < 20 ? Sea : y < 28 ? Moss : Rust;
}

// Joins the text of the three new-color boxes, so it can be compared with the "R,G,B" spelling
// used in the recipes.
QString componentsOf(const ColorRow& row)
{
    return row.txtNewRed()->text() + ',' + row.txtNewGreen()->text() + ',' + row.txtNewBlue()->text();
}

// Drives the window's menu with real mouse and key events and stands in for the file dialog. A
// test sets m_answer first, then chooses an item or presses a shortcut, then looks at m_asked,
// m_messages and the rows.
class RulesTest : public MainWindowTest {
protected:
    // Right-clicks the control and waits for the window's menu, or for whatever popup came.
    QWidget* rightClickPopup(QWidget* control, std::optional<QPoint> at = std::nullopt)
    {
        rightClickOn(control, at);
        QWidget* popup = nullptr;
        // The popup opens through the event loop, so it is polled for. This is EXPECT because
        // ASSERT cannot be used in a function that returns a value; on a timeout the result is
        // null and callers have to check it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }))
            << "no menu on " << control->objectName().toStdString();
        if (popup) {
            // The popup must be on screen before clicks and keys are sent to its window.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup->windowHandle()));
        }
        return popup;
    }

    void closePopup(QWidget* popup)
    {
        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        // Waiting until it is gone keeps the next rightClickPopup() from picking up this popup as
        // its own.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    // Opens the menu on the control and clicks the item.
    void choose(QAction* item, QWidget* control = nullptr)
    {
        QWidget* popup = rightClickPopup(control ? control : m_window->picOldTiles());
        // A different popup, or none, ends the helper here; otherwise the click below would go to
        // the wrong window or to null.
        ASSERT_EQ(popup, m_window->mnuRules());
        // The item's rectangle is in the menu's own coordinates, and the popup is a window of its
        // own, so the point needs no mapping.
        const QPoint at = m_window->mnuRules()->actionGeometry(item).center();
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    }

    // Takes text rather than numbers, so a test can type spellings such as "010".
    void setNew(int i, const char* red, const char* green, const char* blue)
    {
        const ColorRow& row = m_window->row(i);
        retype(row.txtNewRed(), QLatin1String(red));
        retype(row.txtNewGreen(), QLatin1String(green));
        retype(row.txtNewBlue(), QLatin1String(blue));
    }

    QString path(const char* name) const { return m_dir->path(QLatin1String(name)); }

    // The file dialog answers with m_answer and remembers what it was asked.
    std::optional<QString> m_answer;
    // Adds up over a whole test; clear it before counting the requests of a single step.
    QList<FileDialogRequest> m_asked;
    // The callback uses m_answer and m_asked, so the guard is declared after them: members are
    // destroyed in reverse order, and the guard goes first. An empty m_answer plays the user
    // cancelling the dialog.
    FileDialogGuard m_fileDialog{[this](const FileDialogRequest& request) {
        m_asked << request;
        return m_answer;
    }};
};

const QStringList RecipeFilters = {QStringLiteral("Tintora recipes (*.tintora-recipe)"), QStringLiteral("All files (*)")};

TEST_F(RulesTest, TheMenuOpensOnFreeFaceAndTheGridAndChangesNothing)
{
    const ColorRow& row = m_window->row(0);
    // Takes a snapshot before the right click and compares it after Escape, so opening the menu
    // must not alter anything the snapshot holds. An ASSERT in here leaves only the lambda, and
    // the remaining controls are still tried.
    const auto openAndClose = [&](QWidget* control, std::optional<QPoint> at = std::nullopt) {
        SCOPED_TRACE(control->objectName().toStdString());
        const WindowSnapshot before = snapshotOf(*m_window);
        QWidget* popup = rightClickPopup(control, at);
        ASSERT_EQ(popup, m_window->mnuRules());
        const QList<QAction*> items = m_window->mnuRules()->actions();
        // The count is asserted because the lines below index up to items[4].
        ASSERT_EQ(items.size(), 5);
        EXPECT_EQ(items[0]->text(), QStringLiteral("Save Rules As\u2026"));
        EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        EXPECT_EQ(items[1]->text(), QStringLiteral("Apply Rules\u2026"));
        EXPECT_EQ(items[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
        EXPECT_TRUE(items[2]->isSeparator());
        EXPECT_EQ(items[3]->text(), QStringLiteral("Choose Tile\u2026"));
        EXPECT_EQ(items[3]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
        EXPECT_EQ(items[4]->text(), QStringLiteral("Preview Whole Picture\u2026"));
        EXPECT_EQ(items[4]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        closePopup(popup);
        EXPECT_EQ(snapshotOf(*m_window), before);
    };
    // The first three places are tried with no tile loaded, the rest with the rows filled.
    openAndClose(m_window, QPoint(450, 280));
    openAndClose(m_window->txtIntro());
    openAndClose(m_window->lblAuthor());
    loadPicture(pictureOf(32, 32, firstTile));
    // The element type is spelled out because the controls are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{
             row.txtFreq(), row.chkColor(), row.picOldColor(), row.txtOldRed(), row.picNewColor(), row.cmdOK(),
             m_window->txtFreqTotal(), m_window->lblOldTiles(), m_window->picOldTiles(), m_window->picOutput()}) {
        openAndClose(control);
    }
    openAndClose(m_window, QPoint(40, 36));  // between the headings and the first row
    // A box one types in keeps its own editing menu.
    QWidget* popup = rightClickPopup(row.txtNewRed());
    // Null would also differ from mnuRules(), so without this check a missing menu would pass the
    // next line.
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup, m_window->mnuRules());
    closePopup(popup);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(RulesTest, SavingNeedsACheckedRowThatChangesItsColor)
{
    QAction* save = m_window->mnuSaveRules();
    // Checks the item and then its shortcut for the same state. When saving is enabled, the
    // shortcut must ask for one file and write it; otherwise no dialog may appear and no file may
    // exist.
    const auto expectSaveEnabled = [&](bool enabled, const char* when) {
        SCOPED_TRACE(when);
        QWidget* popup = rightClickPopup(m_window->picOldTiles());
        ASSERT_EQ(popup, m_window->mnuRules());
        EXPECT_EQ(save->isEnabled(), enabled);
        // Applying does not depend on the rows: it stays enabled even with no tile loaded.
        EXPECT_TRUE(m_window->mnuApplyRules()->isEnabled());
        closePopup(popup);
        // The shortcut does what the item would.
        m_answer = path("shortcut.tintora-recipe");
        // Drops the requests of earlier calls, so the size below counts this key press alone.
        m_asked.clear();
        pressKey(*m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(m_asked.size(), enabled ? 1 : 0);
        EXPECT_EQ(QFile::exists(*m_answer), enabled);
        // The same name is used by each call; a file left behind would make the next "disabled"
        // check find it.
        QFile::remove(*m_answer);
    };
    expectSaveEnabled(false, "no tile loaded");
    loadPicture(pictureOf(32, 32, firstTile));
    expectSaveEnabled(false, "every row keeps its color");
    // Row 1 is sand, 200,190,170, and is checked after the load, so typing 1,2,3 is enough to make
    // a rule.
    setNew(1, "1", "2", "3");
    expectSaveEnabled(true, "a checked row changes");
    clickOn(m_window->row(1).chkColor());
    expectSaveEnabled(false, "the changing row is unchecked");
    // Checks the row again, so that in the last case only the color can be what disables saving.
    clickOn(m_window->row(1).chkColor());
    // These are sand's own components: the state depends on comparing old and new color, not on
    // whether the boxes were typed in.
    setNew(1, "200", "190", "170");
    expectSaveEnabled(false, "the new color typed back to the old one");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

TEST_F(RulesTest, SavingWritesTheChangingCheckedRowsInRowOrder)
{
    loadPicture(pictureOf(32, 32, firstTile));
    // The rows are edited out of order on purpose: the file must follow the rows, not the typing.
    setNew(2, "90", "130", "200");  // moss to dusk
    setNew(0, "60", "90", "150");   // rust to sea
    setNew(1, "1", "2", "3");       // sand changes, but is unchecked
    clickOn(m_window->row(1).chkColor());
    // "010" reads as 10, so the color is still 10,10,40 and row 3 must give no rule.
    setNew(3, "010", "10", "40");   // ink spelled another way: no change
    // Taken after the edits, as saving has to leave these in place too.
    const WindowSnapshot before = snapshotOf(*m_window);

    m_answer = std::nullopt;  // cancelled: nothing written
    choose(m_window->mnuSaveRules());
    // The dialog was asked although it was cancelled; the file list below would show anything
    // written by mistake.
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked[0], (FileDialogRequest{.purpose = FileDialogRequest::Purpose::Save, .title = "Save Rules As",
                                             .nameFilters = RecipeFilters, .defaultSuffix = "tintora-recipe"}));

    m_answer = path("warm.tintora-recipe");
    writeBytes(*m_answer, "an older file, replaced whole\n");
    choose(m_window->mnuSaveRules());
    // Only rows 0 and 2 remain, in that order: sand is unchecked and ink is unchanged. The counts
    // in the comments are those of firstTile, 14 * 32 = 448 and 6 * 32 = 192.
    EXPECT_EQ(contentsOf(*m_answer), QByteArray("tintora-recipe 1\n170,60,40 -> 60,90,150  # 448 pixels\n80,110,30 -> 90,130,200  # 192 pixels\n"));
    // Hidden files are listed as well, so a temporary file left by the save would show up;
    // tile.bmp comes from loadPicture().
    EXPECT_EQ(QDir(m_dir->root()).entryList(QDir::Files | QDir::Hidden), (QStringList{"tile.bmp", "warm.tintora-recipe"}));
    EXPECT_EQ(snapshotOf(*m_window), before);

    // A file that cannot be written is reported and changes nothing.
    m_answer = path("no such folder/warm.tintora-recipe");
    choose(m_window->mnuSaveRules());
    ASSERT_EQ(m_messages.size(), 1);
    // Only the start is compared; what follows the colon is the reason for the failure.
    EXPECT_TRUE(m_messages[0].startsWith("Save Rules: Cannot save \"" + *m_answer + "\": ")) << m_messages[0].toStdString();
    EXPECT_EQ(snapshotOf(*m_window), before);
}

TEST_F(RulesTest, RulesSavedFromOneTileApplyToTheRowsOfAnother)
{
    loadPicture(pictureOf(32, 32, firstTile), QStringLiteral("first.bmp"));
    setNew(0, "60", "90", "150");   // rust to sea
    setNew(2, "90", "130", "200");  // moss to dusk
    m_answer = path("saved.tintora-recipe");
    choose(m_window->mnuSaveRules());

    loadPicture(pictureOf(32, 32, secondTile), QStringLiteral("second.bmp"));
    // Loading leaves the filled rows checked, so one click unchecks this one.
    clickOn(m_window->row(2).chkColor());  // rust unchecked: applying checks it again
    setNew(1, "7", "7", "7");              // typed over, but not previewed
    // Both surfaces are kept from just before applying, to show later that applying alone does not
    // draw on them.
    const QImage output = m_window->picOutput()->surfaceImage();
    const QImage newTiles = m_window->picNewTiles()->surfaceImage();

    // The save request from the first half of the test is still in the list.
    m_asked.clear();
    pressKey(*m_window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked[0], (FileDialogRequest{.purpose = FileDialogRequest::Purpose::Open, .title = "Apply Rules",
                                             .nameFilters = RecipeFilters, .defaultSuffix = "tintora-recipe"}));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();

    struct Expected {
        ColorValue shown;
        const char* components;
    };
    // Row 0 is sea, which no rule names, and keeps its color. Row 1, moss, becomes dusk in place
    // of the typed 7,7,7, and row 2, rust, becomes sea.
    const Expected rows[] = {{Sea, "60,90,150"}, {Dusk, "90,130,200"}, {Sea, "60,90,150"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ColorRow& row = m_window->row(i);
        EXPECT_EQ(componentsOf(row), QLatin1String(rows[i].components));
        // For row 2 this shows that applying checked it again.
        EXPECT_EQ(row.chkColor()->value(), 1);
        EXPECT_TRUE(allPixels(row.picNewColor()->surfaceImage(), rows[i].shown));
    }
    // Nothing is converted until "Convert Colors".
    EXPECT_EQ(m_window->picOutput()->surfaceImage(), output);
    EXPECT_EQ(m_window->picNewTiles()->surfaceImage(), newTiles);
    clickOn(m_window->cmdConvert());
    // Only the two saved rules are needed: row 0 maps sea to itself, which changes no pixel. The
    // expected tile comes straight from the engine, without the window's rows.
    const std::vector<ConversionRule> rules = {{Rust, Sea}, {Moss, Dusk}};
    const Tile expected = convertTile(tileOf(pictureOf(32, 32, secondTile)), rules);
    EXPECT_EQ(tileOf(*m_window->picOutput()), expected);
}

// Each case applies a recipe to secondTile, whose rows are sea, moss and rust, and checks the
// counts in the message and the rust row. The message appears only when at least one rule finds no
// row.
TEST_F(RulesTest, RulesThatMatchNoRowAreCounted)
{
    struct Case {
        const char* name;
        QByteArray recipe;
        const char* message;  // nullptr: none
        const char* rustRow;  // the new components of the rust row afterwards
    };
    // In "one of three" only rust is in the tile, and the blanks around its numbers are accepted.
    // In "a later rule" both rust rules count as matched and the second one stays; 1,1,1 -> 3,3,3
    // finds nothing, because rules are matched against the old colors and not against the result
    // of an earlier rule.
    const Case cases[] = {
        {"every rule matches", "tintora-recipe 1\n170,60,40 -> 1,2,3\n80,110,30 -> 4,5,6\n", nullptr, "1,2,3"},
        {"one of three", "tintora-recipe 1\n9,9,9 -> 1,1,1\n 170 , 60 , 40->5,5,5\n200,190,170 -> 0,0,0\n",
         "Apply Rules: 1 rule matched a row of this tile; 2 rules name no color of this tile.", "5,5,5"},
        {"a later rule for the same color wins", "tintora-recipe 1\n170,60,40 -> 1,1,1\n170,60,40 -> 2,2,2\n1,1,1 -> 3,3,3\n",
         "Apply Rules: 2 rules matched a row of this tile; 1 rule names no color of this tile.", "2,2,2"},
        {"none", "tintora-recipe 1\n# nothing here is in the tile\n1,2,3 -> 4,5,6\n",
         "Apply Rules: 0 rules matched a row of this tile; 1 rule names no color of this tile.", "170,60,40"},
        {"comments after the rules", "tintora-recipe 1\n170,60,40 -> 1,2,3  # 128 pixels\n80,110,30 -> 4,5,6 # moss\n",
         nullptr, "1,2,3"},
        {"no rules at all", "tintora-recipe 1\n", nullptr, "170,60,40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again restores the new colors that the previous case changed; "none", for
        // example, expects rust back at 170,60,40 after 2,2,2.
        loadPicture(pictureOf(32, 32, secondTile));
        // Messages pile up over the test, and the comparison below is with the whole list.
        m_messages.clear();
        m_answer = path("case.tintora-recipe");
        writeBytes(*m_answer, c.recipe);
        // Opened on a read-only box this time, so the item is also used from a place other than
        // the grid.
        choose(m_window->mnuApplyRules(), m_window->row(1).txtOldGreen());
        EXPECT_EQ(m_messages, c.message ? QStringList{QLatin1String(c.message)} : QStringList{});
        EXPECT_EQ(componentsOf(m_window->row(2)), QLatin1String(c.rustRow));
        // No recipe here names sea, so row 0 has to stay as loaded.
        EXPECT_EQ(componentsOf(m_window->row(0)), QStringLiteral("60,90,150"));
    }
}

// Ten colors of 96 pixels in rows, then two of 32 pixels under "Other Colors".
ColorValue twelveColors(int x, int)
{
    // Integer division makes stripes three columns wide: x from 0 to 2 gives red 0, 3 to 5 gives
    // 20, up to 27 to 29 with 180. Each covers 3 * 32 = 96 pixels; columns 30 and 31 have 32 each.
    return x < 30 ? makeColor(20 * (x / 3), 0, 0) : x == 30 ? makeColor(1, 2, 3) : makeColor(4, 5, 6);
}

// A color can be in the tile and still have no row, since there are only ten. Such rules are
// counted apart from those whose color is not in the tile at all, and the message gives each group
// its own clause.
TEST_F(RulesTest, RulesForColorsUnderOtherColorsAreToldApartFromRulesForNoColor)
{
    struct Case {
        const char* name;
        QByteArray recipe;
        const char* message;
    };
    // In the second recipe 20,0,0 has a row, 1,2,3 and 4,5,6 are under the others, and 50,50,50 is
    // nowhere. The two cases also cover the singular and the plural wording of the middle clause.
    const Case cases[] = {
        {"one under the others", "tintora-recipe 1\n20,0,0 -> 9,9,9\n1,2,3 -> 7,7,7\n",
         "Apply Rules: 1 rule matched a row of this tile; 1 rule names a color of this tile that is not one of its "
         "ten rows, so it cannot be converted here."},
        {"all three kinds", "tintora-recipe 1\n20,0,0 -> 9,9,9\n1,2,3 -> 7,7,7\n4,5,6 -> 7,7,7\n50,50,50 -> 1,1,1\n",
         "Apply Rules: 1 rule matched a row of this tile; 2 rules name colors of this tile that are not among its "
         "ten rows, so they cannot be converted here; 1 rule names no color of this tile."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadPicture(pictureOf(32, 32, twelveColors));
        // Makes sure that the two narrow colors, 2 * 32 = 64 pixels, really missed the ten rows;
        // otherwise the cases would test something else.
        ASSERT_EQ(m_window->txtFreqOthers()->text(), "64");
        m_messages.clear();
        m_answer = path("case.tintora-recipe");
        writeBytes(*m_answer, c.recipe);
        choose(m_window->mnuApplyRules());
        EXPECT_EQ(m_messages, QStringList{QLatin1String(c.message)});
        // With equal counts red 180 is in row 0 and each row goes down by 20, so 20,0,0 is in row
        // 8 and black in row 9.
        EXPECT_EQ(componentsOf(m_window->row(8)), QStringLiteral("9,9,9"));  // equal counts: larger colors first
    }
}

TEST_F(RulesTest, ApplyingBeforeAnyLoadChangesNothing)
{
    const WindowSnapshot before = snapshotOf(*m_window);
    m_answer = path("any.tintora-recipe");
    // The rule for 0,0,0 is there on purpose: a row without a color must not be taken for a black
    // one.
    writeBytes(*m_answer, "tintora-recipe 1\n0,0,0 -> 1,2,3\n170,60,40 -> 1,2,3\n");
    choose(m_window->mnuApplyRules(), m_window->txtIntro());
    // Both rules are reported as naming no color, and the message appears even though no tile is
    // loaded.
    EXPECT_EQ(m_messages, QStringList{"Apply Rules: 0 rules matched a row of this tile; 2 rules name no color of this tile."});
    EXPECT_EQ(snapshotOf(*m_window), before);
}

TEST_F(RulesTest, ARecipeThatCannotBeReadIsReportedWithItsLineAndChangesNothing)
{
    loadPicture(pictureOf(32, 32, secondTile));
    // An edit that is not saved anywhere: a failed or cancelled apply must keep it, and the
    // snapshot would show its loss.
    setNew(1, "7", "7", "7");
    const WindowSnapshot before = snapshotOf(*m_window);
    struct Case {
        const char* name;
        QByteArray recipe;
        const char* why;
    };
    const Case cases[] = {
        {"a bad line after good ones", "tintora-recipe 1\n170,60,40 -> 1,2,3\n80,110 -> 4,5,6\n",
         "line 3: expected R,G,B -> R,G,B."},
        {"a component out of range", "tintora-recipe 1\n\n170,60,40 -> 1,2,3\n# c\n80,110,30 -> 4,5,256\n",
         "line 5: 256 is not a component (0 to 255)."},
        {"a later version", "tintora-recipe 2\n170,60,40 -> 1,2,3\n",
         "line 1: recipe version 2 is newer than this Tintora reads (1)."},
        {"a picture instead", "BM\x36\x0c", "line 1: expected the header \"tintora-recipe 1\"."},
        {"a huge component", "tintora-recipe 1\n170,60,40 -> 1,2," + QByteArray(900000, '9') + "\n",
         "line 2: 9999999999999999999999999999999999999999\u2026 is not a component (0 to 255)."},
        {"terminal escapes", "tintora-recipe 1\n170,60,40 -> 1,2,\x1b]0;x\x07\n",
         "line 2: \\e]0;x\\a is not a component (0 to 255)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        m_answer = path("bad.tintora-recipe");
        writeBytes(*m_answer, c.recipe);
        choose(m_window->mnuApplyRules());
        EXPECT_EQ(m_messages, QStringList{"Apply Rules: Cannot read the recipe \"" + *m_answer + "\": " + c.why});
        // Compared with the one snapshot from before the loop, so a change made by an earlier case
        // would show as well; on failure the differences are listed.
        EXPECT_EQ(snapshotOf(*m_window), before) << differences(snapshotOf(*m_window), before).join(' ').toStdString();
    }
    m_messages.clear();
    // The dialog is cancelled: no message this time, unlike for a file that cannot be read.
    m_answer = std::nullopt;  // cancelled
    choose(m_window->mnuApplyRules());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(snapshotOf(*m_window), before);
}

}  // namespace
}  // namespace tintora::test

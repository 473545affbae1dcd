// The window as it opens: every control's place, font, caption and state, the help text,
// the stacking, the focus order, the typing limits and resizing.

#include "main_window_fixture.h"

#include "main_window/help_text.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/fonts.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <vector>

namespace tintora::test {
namespace {

// One row of the expected-state table. The rows are filled by position in brace lists, so the
// order of the members is part of the format: swapping visible and enabled, both bool, would still
// compile and quietly check the wrong thing.
struct Expected {
    QString name;
    // In the window's coordinates. For a fit label only the top-left corner is compared, so the
    // width and height given there have no effect on the result.
    QRect place;
    int fontPixels;
    bool bold;
    QString caption;  // button, check box and label captions, text box texts
    bool visible;
    bool enabled;
    bool fit = false;  // fit labels keep their top-left and take their caption's size
};

// Rows count from 0 in object names, so the fourth row's frequency box is "txtFreq_3", while the
// captions shown to the user count from 1.
QString rowName(const char* name, int i)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(i);
}

std::vector<Expected> expectedControls()
{
    // The controls that do not repeat per row. "txtFreq_10" and "txtFreq_11" carry on the grid's
    // spacing below the color rows: 40 + 20 * 10 = 240 and 40 + 20 * 11 = 260.
    std::vector<Expected> table{
        {"lblFrequency", {11, 8, 26, 26}, 11, false, "# of Pixels", true, true},
        {"lblChange", {53, 8, 37, 26}, 11, false, "Change Color?", true, true},
        {"lblOldColor", {113, 8, 86, 13}, 11, false, "O L D   C O L O R", true, true, true},
        {"lblOldRed", {136, 24, 10, 13}, 11, true, "R", true, true, true},
        {"lblOldGreen", {163, 24, 10, 13}, 11, true, "G", true, true, true},
        {"lblOldBlue", {189, 24, 9, 13}, 11, true, "B", true, true, true},
        {"lblNewColor", {219, 8, 90, 13}, 11, false, "N E W   C O L O R", true, true, true},
        {"lblNewRed", {243, 24, 10, 13}, 11, true, "R", true, true, true},
        {"lblNewGreen", {269, 24, 10, 13}, 11, true, "G", true, true, true},
        {"lblNewBlue", {296, 24, 9, 13}, 11, true, "B", true, true, true},
        {"lblSeeColor", {318, 8, 30, 25}, 11, false, "See Color?", true, true},
        {"lblOthers", {48, 244, 58, 13}, 11, false, "Other Colors", true, true, true},
        {"lblTotal", {48, 264, 41, 13}, 11, true, "TOTAL", true, true, true},
        {"txtFreq_10", {8, 240, 30, 19}, 11, false, "0", true, false},
        {"txtFreq_11", {8, 260, 30, 19}, 11, false, "0", true, false},
        {"cmdLoad", {368, 32, 121, 41}, 13, true, "Load Tile (32x32 Pixels)", true, true},
        {"cmdConvert", {368, 88, 121, 41}, 13, true, "Convert Colors", false, true},
        {"lblWarning", {490, 100, 61, 13}, 11, false, "(Takes time.)", false, true, true},
        {"cmdSave", {368, 144, 121, 41}, 13, true, "Save New Tile (32x32 Pixels)", false, true},
        {"picOutput", {502, 146, 36, 36}, 11, false, "", false, true},
        {"cmdExit", {368, 200, 121, 41}, 13, true, "Exit", true, true},
        {"lblAuthor", {492, 3, 56, 13}, 11, false, "Brellwick", true, true, true},
        {"lblOldTiles", {43, 287, 187, 20}, 16, true, "Old Tiles (8x8 @ 100%)", true, true, true},
        {"picOldTiles", {8, 307, 260, 260}, 11, false, "", true, true},
        {"lblNewTiles", {313, 287, 194, 20}, 16, true, "New Tiles (8x8 @ 100%)", false, true, true},
        {"picNewTiles", {280, 307, 260, 260}, 11, false, "", false, true},
        {"txtIntro", {7, 0, 341, 567}, 13, false, helpText(), true, false},
    };
    // Each color row adds eleven controls. Rows lie 20 pixels apart and the text boxes are 19
    // high, which leaves one pixel between neighbors: row 0 starts at y 40, row 9 at 220.
    for (int i = 0; i < ColorRows; ++i) {
        const int y = 40 + 20 * i;
        // The number is padded with zeros to two digits, so i = 0 gives "Col. 01" and i = 9 gives
        // "Col. 10".
        const QString check = QStringLiteral("Col. %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        table.push_back({rowName("txtFreq", i), {8, y, 30, 19}, 11, false, "0", true, false});
        table.push_back({rowName("chkColor", i), {48, y, 53, 13}, 11, false, check, true, true});
        table.push_back({rowName("picOldColor", i), {107, y, 18, 18}, 11, false, "", true, true});
        table.push_back({rowName("txtOldRed", i), {127, y, 25, 19}, 11, false, "0", true, false});
        table.push_back({rowName("txtOldGreen", i), {153, y, 25, 19}, 11, false, "0", true, false});
        table.push_back({rowName("txtOldBlue", i), {180, y, 25, 19}, 11, false, "0", true, false});
        table.push_back({rowName("picNewColor", i), {213, y, 18, 18}, 11, false, "", true, true});
        table.push_back({rowName("txtNewRed", i), {233, y, 25, 19}, 11, false, "0", true, true});
        table.push_back({rowName("txtNewGreen", i), {260, y, 25, 19}, 11, false, "0", true, true});
        table.push_back({rowName("txtNewBlue", i), {287, y, 25, 19}, 11, false, "0", true, true});
        table.push_back({rowName("cmdOK", i), {320, y, 25, 19}, 11, false, "OK", true, true});
    }
    return table;
}

// Tries each kind of control that carries text and returns what the first matching one shows.
// Other kinds, such as the picture surfaces, give a null string, which QString compares as equal
// to the "" in their table rows.
QString captionOf(const QWidget& control)
{
    if (const auto* box = qobject_cast<const TextBox*>(&control)) {
        return box->text();
    }
    if (const auto* box = qobject_cast<const MultiLineTextBox*>(&control)) {
        return box->text();
    }
    // The common base class lets one cast serve both the command buttons and the check boxes,
    // whose captions the table expects alike.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const Label*>(&control)) {
        return label->caption();
    }
    return {};
}

using LayoutTest = MainWindowTest;

TEST_F(LayoutTest, WindowHasItsCaptionSizeAndName)
{
    EXPECT_EQ(m_window->objectName(), "frmMain");
    EXPECT_EQ(m_window->windowTitle(), "View the Tile and Convert the Colors");
    EXPECT_EQ(m_window->size(), QSize(552, 573));
    // With this attribute Qt deletes the window once it accepts a close, so a plain pointer to it
    // must not be used after closing.
    EXPECT_TRUE(m_window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(LayoutTest, EveryControlStartsAtItsPlaceWithItsFontCaptionAndState)
{
    const std::vector<Expected> table = expectedControls();
    // The loop below only looks up names it knows, so this count is what catches a control missing
    // from the table. The table holds 27 single controls and 11 per row, 137 for ten rows.
    EXPECT_EQ(m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), qsizetype(table.size()));
    for (const Expected& want : table) {
        SCOPED_TRACE(want.name.toStdString());
        auto* control = m_window->findChild<QWidget*>(want.name, Qt::FindDirectChildrenOnly);
        // The pointer is used right below, so a missing control has to end the test here instead
        // of just being recorded.
        ASSERT_NE(control, nullptr);
        if (want.fit) {
            EXPECT_EQ(control->pos(), want.place.topLeft());
            // The cast's result is used directly, so only entries that name a Label may set fit.
            EXPECT_EQ(qobject_cast<Label*>(control)->fit(), true);
        } else {
            EXPECT_EQ(control->geometry(), want.place);
        }
        EXPECT_EQ(control->font().pixelSize(), want.fontPixels);
        EXPECT_EQ(control->font().bold(), want.bold);
        EXPECT_EQ(captionOf(*control), want.caption);
        // isHidden() tells whether the control itself was hidden. isVisible() would also depend on
        // the window being shown, and neither reports that the help panel covers a control.
        EXPECT_EQ(!control->isHidden(), want.visible);
        EXPECT_EQ(control->isEnabled(), want.enabled);
    }
}

TEST_F(LayoutTest, RowsStartUncheckedWithCenteredBoxesAndEmptySwatches)
{
    // Row 0's old-color swatch serves as the reference for the new-color swatches of all rows. An
    // 18 pixel control has a 14 pixel drawing area, so the border takes 2 pixels on each side.
    const QImage emptySwatch = m_window->row(0).picOldColor()->surfaceImage();
    EXPECT_EQ(emptySwatch.size(), QSize(14, 14));
    for (int i = 0; i < ColorRows; ++i) {
        SCOPED_TRACE(i);
        const ColorRow& row = m_window->row(i);
        EXPECT_EQ(row.chkColor()->value(), 0);
        for (TextBox* box : {row.txtFreq(), row.txtOldRed(), row.txtNewBlue()}) {
            EXPECT_TRUE(box->alignment() & Qt::AlignHCenter);
        }
        EXPECT_EQ(row.picNewColor()->surfaceImage(), emptySwatch);
    }
    // The same 2 pixel border applies here: 36 - 4 = 32 for the single tile, and 260 - 4 = 256 for
    // the sheets, which is 8 tiles of 32 pixels each way.
    EXPECT_EQ(m_window->picOutput()->drawingSize(), QSize(32, 32));
    EXPECT_EQ(m_window->picOldTiles()->drawingSize(), QSize(256, 256));
    EXPECT_EQ(m_window->picNewTiles()->drawingSize(), QSize(256, 256));
}

TEST_F(LayoutTest, ColorsOfTheColoredLabels)
{
    const struct {
        const char* name;
        QColor text;
    } cases[] = {{"lblOldRed", QColor(255, 0, 0)},   {"lblOldGreen", QColor(0, 128, 0)}, {"lblOldBlue", QColor(0, 0, 192)},
                 {"lblNewRed", QColor(255, 0, 0)},   {"lblNewGreen", QColor(0, 128, 0)}, {"lblNewBlue", QColor(0, 0, 192)},
                 {"lblWarning", QColor(255, 0, 0)},  {"lblOldTiles", QColor(255, 0, 0)}, {"lblNewTiles", QColor(255, 0, 0)},
                 {"lblAuthor", QColor(128, 128, 128)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = m_window->findChild<Label*>(QLatin1String(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.text);
    }
    EXPECT_EQ(m_window->lblAuthor()->palette().color(QPalette::Window), QColor(192, 192, 192));
    // A plain child widget does not paint its palette's Window color unless this is set, so the
    // gray checked above would otherwise not show.
    EXPECT_TRUE(m_window->lblAuthor()->autoFillBackground());
}

TEST_F(LayoutTest, HelpTextHasItsThirtyFourLinesAndIndents)
{
    const QString text = m_window->txtIntro()->text();
    // The text must end in CR LF for the removal below to be right: the split then yields 35
    // parts, the last one empty. Without that ending, removeLast() would drop a real line.
    ASSERT_TRUE(text.endsWith(QLatin1String("\r\n")));
    QStringList lines = text.split(QLatin1String("\r\n"));
    lines.removeLast();  // after the last CR LF
    ASSERT_EQ(lines.size(), 34);
    // Splitting on the pair leaves a lone CR or LF inside a line, where it would upset the line
    // count without being noticed.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << line.toStdString();
    }
    EXPECT_EQ(lines[2], QString(31, QLatin1Char(' ')) + QLatin1String("TINTORA"));
    EXPECT_EQ(lines[33], QString(79, QLatin1Char(' ')) + QLatin1String("Brellwick"));
    EXPECT_EQ(lines[4], QLatin1String("     Before the opening of this program, you should"));
    EXPECT_EQ(lines[18], QLatin1String("         -  Set the R, G, and B values of the color you"));
    EXPECT_EQ(lines[19], QLatin1String("            want to change."));
    EXPECT_EQ(lines[29], QLatin1String("            Tile (32x32 pixels)\" button.)"));
    // These indices count from 0, so 32 is the blank line just before the closing name.
    for (int blank : {0, 1, 3, 6, 11, 16, 32}) {
        EXPECT_EQ(lines[blank], QString()) << blank;
    }
    EXPECT_TRUE(m_window->txtIntro()->findChildren<QScrollBar*>().isEmpty());
}

TEST_F(LayoutTest, EveryHelpLineFitsThePanelOrWraps)
{
    // An indented line whose only break follows its leading spaces is never wrapped, so it has to fit.
    const MultiLineTextBox& panel = *m_window->txtIntro();
    // Keeps the loop from passing on an empty or shortened panel. Each text line has its own
    // layout, which in turn holds one or more wrapped lines.
    ASSERT_GE(panel.lineCount(), 34);
    for (int n = 0; n < panel.lineCount(); ++n) {
        const QTextLayout& layout = panel.lineLayout(n);
        for (int i = 0; i < layout.lineCount(); ++i) {
            // The natural width is what the text needs, the width is what the layout was given. A
            // piece that cannot be broken shows up as needing more than it was given.
            EXPECT_LE(layout.lineAt(i).naturalTextWidth(), layout.lineAt(i).width())
                << "line " << n + 1 << ": " << layout.text().toStdString();
        }
    }
}

TEST_F(LayoutTest, CheckBoxesShowTheirWholeIndicatorAndCaption)
{
    for (int i = 0; i < ColorRows; ++i) {
        SCOPED_TRACE(i);
        CheckBox& box = *m_window->row(i).chkColor();
        // Even rows are cleared and odd rows checked, so both looks of the indicator get drawn.
        box.setValue(i % 2);
        const QImage shown = box.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(53, 13));
        // The indicator's frame closes at the bottom: its white inside does not run out of the box.
        for (int x = 0; x < shown.width(); ++x) {
            EXPECT_NE(shown.pixel(x, shown.height() - 1), qRgb(255, 255, 255)) << x;
        }
        // The caption, condensed where needed, fits on its one line beside the indicator.
        QStyleOptionButton option;
        // Takes the box's rectangle, state and font metrics into the option, from which the style
        // works out the room left for the caption.
        option.initFrom(&box);
        option.text = box.text();
        const int room = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box).width();
        EXPECT_LE(QFontMetrics(fittedLineFont(box.font(), box.text(), room)).horizontalAdvance(box.text()), room);
    }
}

TEST_F(LayoutTest, HelpPanelLiesOnTopAndLabelsBeneathEverythingElse)
{
    // Qt keeps a widget's children in stacking order, bottom first, so the last child is the one
    // on top.
    const QList<QWidget*> stack = m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(stack.isEmpty());
    EXPECT_EQ(stack.last(), m_window->txtIntro());
    // The starting values lie outside the list on either side. Comparing the highest label with
    // the lowest other control then covers every pair at once.
    qsizetype lastLabel = -1;
    qsizetype firstOther = stack.size();
    for (qsizetype i = 0; i < stack.size(); ++i) {
        if (qobject_cast<Label*>(stack[i])) {
            lastLabel = i;
        } else {
            firstOther = std::min(firstOther, i);
        }
    }
    EXPECT_LT(lastLabel, firstOther);
    // The panel covers the grid, so the control under a row's check box is the panel.
    const QPoint underPanel = m_window->row(0).chkColor()->geometry().center();
    // childAt() gives the topmost visible child at the point. The first check box's center is (74,
    // 46), well inside the panel's 341 by 567 pixels.
    EXPECT_EQ(m_window->childAt(underPanel), m_window->txtIntro());
}

TEST_F(LayoutTest, ClickingThePanelChangesNothing)
{
    const WindowSnapshot before = snapshotOf(*m_window);
    clickOn(m_window->row(0).chkColor());
    clickOn(m_window->row(3).txtNewRed());
    // Lets events queued by the clicks run, so that a delayed change would still show in the
    // second snapshot.
    QTest::qWait(0);
    const WindowSnapshot after = snapshotOf(*m_window);
    EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
}

TEST_F(LayoutTest, FocusStartsOnTheFirstCheckBoxAndFollowsTheOrder)
{
    EXPECT_EQ(m_window->focusWidget(), m_window->row(0).chkColor());

    // The order runs down whole columns, not across rows: all check boxes first, then all old
    // swatches, and so on, with the "OK" buttons at the very end. Ten rows make 7 * 10 + 7 = 77
    // controls.
    std::vector<QWidget*> order;
    const auto addColumn = [&](auto column) {
        for (int i = 0; i < ColorRows; ++i) {
            order.push_back(column(i));
        }
    };
    addColumn([&](int i) { return m_window->row(i).chkColor(); });
    addColumn([&](int i) { return m_window->row(i).picOldColor(); });
    addColumn([&](int i) { return m_window->row(i).picNewColor(); });
    addColumn([&](int i) { return m_window->row(i).txtNewRed(); });
    addColumn([&](int i) { return m_window->row(i).txtNewGreen(); });
    addColumn([&](int i) { return m_window->row(i).txtNewBlue(); });
    for (QWidget* w : std::initializer_list<QWidget*>{m_window->picOldTiles(), m_window->picNewTiles(),
                                                      m_window->cmdLoad(), m_window->cmdConvert(), m_window->cmdSave(),
                                                      m_window->cmdExit(), m_window->picOutput()}) {
        order.push_back(w);
    }
    addColumn([&](int i) { return m_window->row(i).cmdOK(); });

    // Walk the focus chain and keep the controls of the order, in the order met.
    std::vector<QWidget*> walked;
    QWidget* at = order.front();
    // The focus chain is a ring that also holds labels and disabled or hidden controls, so it is
    // filtered rather than compared directly. The walk ends when it is back at the first check box
    // or has met as many controls as expected. If one is missing, the ring closes early and the
    // shorter list fails the comparison.
    do {
        if (std::find(order.begin(), order.end(), at) != order.end()) {
            walked.push_back(at);
        }
        at = at->nextInFocusChain();
    } while (at != order.front() && walked.size() < order.size());
    EXPECT_EQ(walked, order);
}

TEST_F(LayoutTest, NewBoxesTakeAtMostThreeTypedCharacters)
{
    for (TextBox* box : {m_window->row(0).txtNewRed(), m_window->row(4).txtNewGreen(), m_window->row(9).txtNewBlue()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Three characters are enough for 255, the largest value of a color channel.
        EXPECT_EQ(box->typingLimit(), 3);
        focusAndRetype(box, QStringLiteral("12345"));
        EXPECT_EQ(box->text(), "123");
    }
}

TEST_F(LayoutTest, ResizingMovesAndScalesNothing)
{
    // Keyed by object name, so this relies on the controls having distinct names.
    QMap<QString, QRect> before;
    for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        before.insert(control->objectName(), control->geometry());
    }
    // Larger than the opening size, then smaller, then back to it, so a shift that only appears on
    // the way back is caught too.
    for (const QSize size : {QSize(900, 800), QSize(300, 200), QSize(552, 573)}) {
        m_window->resize(size);
        QTest::qWait(0);
        for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_EQ(control->geometry(), before.value(control->objectName())) << control->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace tintora::test

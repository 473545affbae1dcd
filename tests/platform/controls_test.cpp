/*
 * Builds controls from ControlEntry values through createControl, drives them with mouse and key
 * events sent to the top-level window, and reads back text, geometry, style or signals. Going
 * through the window lets Qt's own hit testing, focus and stacking decide which control is
 * reached, so showActive has to succeed before a test clicks or types. The fixture makes a fresh
 * window for each test and the controls are its children, so their pointers die with it in
 * TearDown. The combo box tests add a second text box and a log of picks.
 */
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/clipboard.h"
#include "platform/combo_box.h"
#include "platform/control_table.h"
#include "platform/directory_list.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/form_window.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"
#include "support/gui_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace tintora {
namespace {

using test::clickOn;
using test::pressKey;
using test::showActive;
using test::typeText;

class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_window = new FormWindow(QStringLiteral("Controls"), QSize(400, 300), WindowFrame::Sizable);
    }
    void TearDown() override
    {
        delete m_window;
        // Deferred deletions still queued are carried out now, so none of them runs in the middle
        // of a later test.
        test::flushDeletes();
    }

    template <class T>
    T* make(ControlEntry entry)
    {
        // The cast is unchecked, so T must be the class that entry.kind builds; a mismatch is
        // undefined behavior, not a null pointer.
        return static_cast<T*>(createControl(*m_window, entry));
    }

    TextBox* limitedBox(int limit)
    {
        ControlEntry entry{QStringLiteral("txtNewRed_0"), ControlKind::TextBox, QRect(10, 10, 60, 19),
                         QString(), FontSize::Small, Centered};
        entry.typingLimit = limit;
        return make<TextBox>(entry);
    }

    FormWindow* m_window = nullptr;
};

// The vertical span, in pixels, of the dark (text) pixels inside the button's bevel.
int textRowSpan(Button& button)
{
    const QImage image = button.grab().toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                // The first dark row fixes top while bottom follows each later one, so gaps
                // between lines count: dark rows 10 to 14 and 22 to 26 give 26 - 10 + 1 = 17.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(ControlsTest, TypingStopsAtTheLimit)
{
    TextBox* box = limitedBox(3);
    ASSERT_TRUE(showActive(*m_window));
    clickOn(box);
    typeText(*m_window, "1234");
    EXPECT_EQ(box->text(), QStringLiteral("123"));
}

TEST_F(ControlsTest, APasteLongerThanTheRoomLeftIsCutAsTypingWouldCutIt)
{
    struct Case {
        const char* before;
        int cursor;
        const char* pasted;
        const char* after;
    };
    // The limit is 3 here, and the room is what the present text leaves of it. For "12" with the
    // cursor at 1, one character fits, so only the x of "xyz" goes in, at the cursor: "1x2". For
    // "12345" no room is left and the paste changes nothing.
    const Case cases[] = {
        {"", 0, "98", "98"},
        {"", 0, "45678", "456"},
        {"1", 1, "abcd", "1ab"},
        {"12", 1, "xyz", "1x2"},
        {"123", 3, "45", "123"},
        {"123", 0, "45", "123"},
        {"12345", 5, "9", "12345"},  // a longer text set by code is full too
    };
    TextBox* box = limitedBox(3);
    ASSERT_TRUE(showActive(*m_window));
    clickOn(box);
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.before));
        box->setCursorPosition(c.cursor);
        // Created after setText, so it counts the change made by the paste alone; a paste that was
        // inserted whole and trimmed afterwards would show up as a second signal.
        QSignalSpy changed(box, &QLineEdit::textChanged);
        clipboardSetText(QString::fromLatin1(c.pasted));
        pressKey(*m_window, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text().toStdString(), c.after) << c.before << " + " << c.pasted;
        // Into a full box nothing changes, not even for a moment.
        EXPECT_EQ(changed.count(), c.before == std::string_view(c.after) ? 0 : 1) << c.before << " + " << c.pasted;
    }
}

TEST_F(ControlsTest, TextSetByCodeIsKeptWholeButTypingAddsNothingToIt)
{
    TextBox* box = limitedBox(3);
    box->setText(QStringLiteral("12345"));
    EXPECT_EQ(box->text(), QStringLiteral("12345"));

    ASSERT_TRUE(showActive(*m_window));
    clickOn(box);
    pressKey(*m_window, Qt::Key_End);
    typeText(*m_window, "6");
    EXPECT_EQ(box->text(), QStringLiteral("12345"));
    pressKey(*m_window, Qt::Key_Backspace);
    // Backspace leaves four characters, still over the limit of 3, so the 9 is refused although
    // one was just removed.
    typeText(*m_window, "9");
    EXPECT_EQ(box->text(), QStringLiteral("1234"));

    // Text set again after the user's edits counts afresh, through any pointer to the box.
    QLineEdit& plain = *box;
    // QLineEdit::setText is not virtual, so this call bypasses any setText of TextBox; the limit
    // has to hold for text that arrives this way too.
    plain.setText(QStringLiteral("abcdef"));
    pressKey(*m_window, Qt::Key_End);
    // Shift+Left selects the f, and the x takes its place: six characters before and after. Over
    // the limit the text may not grow, but a swap of equal length goes through.
    pressKey(*m_window, Qt::Key_Left, Qt::ShiftModifier);
    typeText(*m_window, "x");
    EXPECT_EQ(box->text(), QStringLiteral("abcdex"));
}

TEST_F(ControlsTest, ADisabledTextBoxTakesNeitherFocusNorTyping)
{
    auto* other = make<TextBox>({QStringLiteral("txtOther"), ControlKind::TextBox, QRect(10, 40, 60, 19)});
    auto* box = make<TextBox>({QStringLiteral("txtFreq_0"), ControlKind::TextBox, QRect(10, 10, 60, 19),
                               QStringLiteral("0"), FontSize::Small, Disabled | Centered});
    ASSERT_TRUE(showActive(*m_window));
    clickOn(other);
    clickOn(box);
    typeText(*m_window, "7");

    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(ControlsTest, AMultiLineBoxHandsBackItsTextExactlyAndShowsItsLines)
{
    // Four line breaks make five lines: empty, first line, empty, last line, empty. That is why
    // the texts are looked up at 1 and 3 below.
    const QString text = QStringLiteral("\r\n  first line\r\n\r\n     last line\r\n");
    auto* box = make<MultiLineTextBox>(
        {QStringLiteral("txtIntro"), ControlKind::MultiLineTextBox, QRect(7, 0, 200, 280), text});

    EXPECT_EQ(box->text(), text);
    ASSERT_EQ(box->lineCount(), 5);
    EXPECT_EQ(box->lineLayout(1).text(), QStringLiteral("  first line"));
    EXPECT_EQ(box->lineLayout(3).text(), QStringLiteral("     last line"));
    EXPECT_TRUE(box->findChildren<QScrollBar*>().isEmpty());
    EXPECT_EQ(box->accessibleDescription(), QStringLiteral("\n  first line\n\n     last line\n"));
    // A line longer than the box wraps at its width.
    box->setText(QStringLiteral("word ").repeated(20));
    // lineCount of the box counts lines between breaks, so the wrapped text is still one; the rows
    // it wraps into are counted by the layout of that line.
    ASSERT_EQ(box->lineCount(), 1);
    EXPECT_GT(box->lineLayout(0).lineCount(), 1);
    EXPECT_LE(box->lineLayout(0).lineAt(0).naturalTextWidth(), box->contentsRect().width());
}

TEST_F(ControlsTest, ClicksOnADisabledMultiLineBoxReachNothingBeneathIt)
{
    auto* beneath = make<Button>({QStringLiteral("cmdBeneath"), ControlKind::Button, QRect(20, 20, 80, 27),
                                  QStringLiteral("Beneath")});
    auto* panel = make<MultiLineTextBox>({QStringLiteral("txtIntro"), ControlKind::MultiLineTextBox,
                                          QRect(7, 0, 200, 280), QStringLiteral("help\r\n"),
                                          FontSize::Medium, Disabled});
    QSignalSpy clicks(beneath, &QPushButton::clicked);
    ASSERT_TRUE(showActive(*m_window));

    // The click is sent to the window at the button's center, (59, 33), where the panel, made
    // later, is the topmost control; a disabled panel must still stop it there.
    clickOn(beneath);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(panel->hasFocus());
    EXPECT_EQ(panel->text(), QStringLiteral("help\r\n"));
}

TEST_F(ControlsTest, AButtonCaptionWiderThanTheButtonWrapsOntoTwoLines)
{
    const ControlEntry base{QString(), ControlKind::Button, QRect(368, 32, 121, 41), QString(),
                           FontSize::Medium, Bold};
    ControlEntry longEntry = base;
    longEntry.name = QStringLiteral("cmdLoad");
    longEntry.caption = QStringLiteral("Load Tile (32x32 Pixels)");
    ControlEntry shortEntry = base;
    shortEntry.name = QStringLiteral("cmdExit");
    shortEntry.caption = QStringLiteral("Exit");
    shortEntry.geometry.translate(0, 168);
    auto* wrapped = make<Button>(longEntry);
    auto* single = make<Button>(shortEntry);
    ASSERT_TRUE(showActive(*m_window));

    const int lineSpacing = QFontMetrics(wrapped->font()).lineSpacing();
    // Two lines of text must span more than one line spacing, one line at most that; the check
    // above 0 makes sure the short caption was painted at all.
    EXPECT_GT(textRowSpan(*wrapped), lineSpacing);
    EXPECT_GT(textRowSpan(*single), 0);
    EXPECT_LE(textRowSpan(*single), lineSpacing);
    EXPECT_FALSE(wrapped->autoDefault());
}

TEST_F(ControlsTest, ACheckBoxValueIsToggledByClicks)
{
    auto* box = make<CheckBox>({QStringLiteral("chkColor_0"), ControlKind::CheckBox, QRect(48, 40, 53, 13),
                                QStringLiteral("Col. 01")});
    ASSERT_TRUE(showActive(*m_window));
    EXPECT_EQ(box->value(), 0);
    clickOn(box, QPoint(6, 6));
    EXPECT_EQ(box->value(), 1);
    clickOn(box, QPoint(6, 6));
    EXPECT_EQ(box->value(), 0);
    box->setValue(1);
    EXPECT_TRUE(box->isChecked());
}

class ComboTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ControlEntry entry{QStringLiteral("cboPattern"), ControlKind::ComboBox, QRect(8, 200, 167, 21),
                         QStringLiteral("*.*")};
        entry.items = {QStringLiteral("*.*"), QStringLiteral("*.bmp")};
        m_combo = make<ComboBox>(entry);
        m_other = make<TextBox>({QStringLiteral("txtOther"), ControlKind::TextBox, QRect(8, 10, 60, 19)});
        // Logs the combo's text at the moment of the signal, so the tests prove that the picked
        // item is already the text when a listener runs, and the length of the list tells how
        // often it fired.
        QObject::connect(m_combo, &ComboBox::itemPicked, [this] { m_textsWhenPicked << m_combo->text(); });
        ASSERT_TRUE(showActive(*m_window));
        clickOn(m_other);
    }

    ComboBox* m_combo = nullptr;
    TextBox* m_other = nullptr;
    QStringList m_textsWhenPicked;
};

TEST_F(ComboTest, StartsWithItsTextAndItsItemsInOrder)
{
    EXPECT_EQ(m_combo->text(), QStringLiteral("*.*"));
    ASSERT_EQ(m_combo->count(), 2);
    EXPECT_EQ(m_combo->itemText(0), QStringLiteral("*.*"));
    EXPECT_EQ(m_combo->itemText(1), QStringLiteral("*.bmp"));
}

TEST_F(ComboTest, PickingWithTheKeyboardRaisesItemPickedWithTheItemAsText)
{
    m_combo->setFocus();
    // From *.* at index 0, Down moves on to *.bmp at index 1; a single entry in the log means one
    // signal for the pick.
    pressKey(*m_window, Qt::Key_Down);
    EXPECT_EQ(m_textsWhenPicked, QStringList{QStringLiteral("*.bmp")});
}

TEST_F(ComboTest, PickingFromThePopupReplacesTypedText)
{
    clickOn(m_combo, QPoint(10, 10));
    m_combo->lineEdit()->selectAll();
    typeText(*m_window, "*.tx");
    m_combo->showPopup();
    QAbstractItemView* list = m_combo->view();
    // The popup is a window of its own: it must be exposed before it takes the click, and the
    // click goes to its handle, not to m_window's.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(m_combo->model()->index(1, 0));
    QTest::mouseClick(list->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      list->viewport()->mapTo(list->window(), item.center()));

    EXPECT_EQ(m_textsWhenPicked, QStringList{QStringLiteral("*.bmp")});
    EXPECT_EQ(m_combo->text(), QStringLiteral("*.bmp"));
}

TEST_F(ComboTest, TypingRaisesNothingEvenWhenTheTypedTextIsAnItem)
{
    clickOn(m_combo, QPoint(10, 10));
    m_combo->lineEdit()->selectAll();
    typeText(*m_window, "*.bmp");
    // Return and the loss of focus are the two moments when an edit is finished; neither may count
    // as a pick, and the count of 2 below shows that no item was added.
    pressKey(*m_window, Qt::Key_Return);
    clickOn(m_other);

    EXPECT_TRUE(m_textsWhenPicked.isEmpty());
    EXPECT_EQ(m_combo->text(), QStringLiteral("*.bmp"));
    EXPECT_EQ(m_combo->count(), 2);
}

TEST_F(ControlsTest, AFitLabelTakesItsCaptionSizeKeepingItsTopLeft)
{
    ControlEntry entry{QStringLiteral("lblDirs"), ControlKind::Label, QRect(187, 59, 19, 13), QString(),
                     FontSize::Small, Fit | Bold};
    auto* label = make<Label>(entry);
    EXPECT_EQ(label->geometry().topLeft(), QPoint(187, 59));

    const QString path = QStringLiteral("/a/rather/long/directory/path/that/passes/the/right/edge");
    label->setCaption(path);
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->caption(), path);
    EXPECT_EQ(label->geometry().topLeft(), QPoint(187, 59));
    EXPECT_GE(label->width(), metrics.horizontalAdvance(path));
    // The label starts at x 187 in a window 400 wide and is expected to run past the edge instead
    // of being wrapped or cut to fit.
    EXPECT_GT(label->geometry().right(), m_window->width());
    EXPECT_LE(label->height(), metrics.height() + 1);
    EXPECT_FALSE(label->wordWrap());
}

TEST_F(ControlsTest, AWrappedLabelKeepsItsBoxAndCentersItsCaption)
{
    auto* label = make<Label>({QStringLiteral("lblChange"), ControlKind::Label, QRect(53, 8, 37, 26),
                               QStringLiteral("Change Color?"), FontSize::Small, Centered});
    EXPECT_EQ(label->geometry(), QRect(53, 8, 37, 26));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, LabelColorsPaintTextAndBack)
{
    ControlEntry entry{QStringLiteral("lblAuthor"), ControlKind::Label, QRect(492, 3, 56, 13),
                     QStringLiteral("Brellwick"), FontSize::Small, Fit};
    entry.textColor = QColor(128, 128, 128);
    entry.backColor = QColor(192, 192, 192);
    auto* label = make<Label>(entry);

    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(192, 192, 192));
    // Qt paints a child widget's Window color behind it only when this is on; the palette entry
    // alone would not show.
    EXPECT_TRUE(label->autoFillBackground());
}

TEST_F(ControlsTest, TheTableBuildsEachKindNamedPlacedAndStyled)
{
    struct Case {
        ControlKind kind;
        const char* className;
    };
    const std::array<Case, 10> cases{{
        {ControlKind::Button, "tintora::Button"},
        {ControlKind::CheckBox, "tintora::CheckBox"},
        {ControlKind::TextBox, "tintora::TextBox"},
        {ControlKind::MultiLineTextBox, "tintora::MultiLineTextBox"},
        {ControlKind::Label, "tintora::Label"},
        {ControlKind::ComboBox, "tintora::ComboBox"},
        {ControlKind::DriveList, "tintora::DriveList"},
        {ControlKind::DirectoryList, "tintora::DirectoryList"},
        {ControlKind::FileList, "tintora::FileList"},
        {ControlKind::PictureSurface, "tintora::PictureSurface"},
    }};
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("ctl_%1").arg(n);
        const QRect geometry(5 + 10 * n, 7, 30, 20);
        // The first four rounds cover the four combinations: 0 is shown and enabled, 1 hidden and
        // disabled, 2 only disabled, 3 only hidden.
        const unsigned flags = (n % 2 ? Hidden : 0u) | (n % 3 ? Disabled : 0u) | Bold;
        QWidget* made = createControl(*m_window, {name, c.kind, geometry, QString(), FontSize::Large, flags});
        ++n;
        SCOPED_TRACE(c.className);
        // The meta-object names the most derived class that has Q_OBJECT, so a class without the
        // macro would report its base here.
        EXPECT_STREQ(made->metaObject()->className(), c.className);
        EXPECT_EQ(made->objectName(), name);
        EXPECT_EQ(made->parentWidget(), m_window);
        EXPECT_EQ(made->geometry(), geometry);
        // The window is never shown in this test, so isVisible would be false for each control;
        // isHidden gives the control's own state.
        EXPECT_EQ(made->isHidden(), bool(flags & Hidden));
        EXPECT_EQ(made->isEnabled(), !(flags & Disabled));
        EXPECT_EQ(made->font().pixelSize(), 16);
        EXPECT_TRUE(made->font().bold());
    }
}

TEST_F(ControlsTest, LaterControlsStackAboveEarlierOnes)
{
    const std::array<ControlEntry, 2> entries{{
        {QStringLiteral("lblUnder"), ControlKind::Label, QRect(0, 0, 100, 100), QStringLiteral("under")},
        {QStringLiteral("txtOver"), ControlKind::MultiLineTextBox, QRect(10, 10, 50, 50)},
    }};
    QWidget* over = createControls(*m_window, entries).inOrder()[1];
    // The point (30, 30) lies inside both rectangles, so stacking alone decides what is found.
    QWidget* hit = m_window->childAt(30, 30);
    // childAt returns the deepest widget at the point, which may be a child of the box.
    EXPECT_TRUE(hit == over || over->isAncestorOf(hit));
}

TEST_F(ControlsTest, TheTablePassesTypingLimitAndCaptionToTextBoxes)
{
    ControlEntry entry{QStringLiteral("txtNewRed_0"), ControlKind::TextBox, QRect(233, 40, 25, 19),
                     QStringLiteral("0"), FontSize::Small, Centered};
    entry.typingLimit = 3;
    auto* box = make<TextBox>(entry);
    EXPECT_EQ(box->typingLimit(), 3);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
}

}  // namespace
}  // namespace tintora

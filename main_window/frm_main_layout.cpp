// The main window's controls as one table, and their focus order.

#include "main_window/frm_main.h"

#include "main_window/help_text.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/control_table.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QColor>

#include <utility>
#include <vector>

namespace tintora {

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 192);
const QColor Grey(128, 128, 128);
const QColor LightGrey(192, 192, 192);

constexpr int GridTop = 40;
constexpr int RowPitch = 20;

ControlSpec entry(QString name, ControlKind kind, QRect place, QString caption, FontSize font = FontSize::Small,
                 unsigned flags = 0)
{
    ControlSpec made;
    made.name = std::move(name);
    made.kind = kind;
    made.geometry = place;
    made.caption = std::move(caption);
    made.font = font;
    made.flags = flags;
    return made;
}

QString indexed(const char* name, int i)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(i);
}

ControlSpec label(const char* name, QRect place, const char* caption, unsigned flags,
                  std::optional<QColor> text = std::nullopt, FontSize font = FontSize::Small)
{
    ControlSpec made = entry(QLatin1String(name), ControlKind::Label, place, QString::fromUtf8(caption), font, flags);
    made.textColor = text;
    return made;
}

ControlSpec button(const QString& name, QRect place, const char* caption, FontSize font, unsigned flags)
{
    return entry(name, ControlKind::Button, place, QLatin1String(caption), font, flags);
}

ControlSpec countBox(const QString& name, QRect place, unsigned flags)
{
    return entry(name, ControlKind::TextBox, place, QStringLiteral("0"), FontSize::Small, Centered | flags);
}

ControlSpec surface(const QString& name, QRect place, unsigned flags = 0)
{
    return entry(name, ControlKind::PictureSurface, place, {}, FontSize::Small, flags);
}

// Labels lie beneath every other control, so they come first.
void addLabels(std::vector<ControlSpec>& table)
{
    table.push_back(label("lblFrequency", {11, 8, 26, 26}, "# of Pixels", Centered));
    table.push_back(label("lblChange", {53, 8, 37, 26}, "Change Color?", Centered));
    table.push_back(label("lblOldColor", {113, 8, 86, 13}, "O L D   C O L O R", Fit));
    table.push_back(label("lblOldRed", {136, 24, 10, 13}, "R", Fit | Bold, Red));
    table.push_back(label("lblOldGreen", {163, 24, 10, 13}, "G", Fit | Bold, Green));
    table.push_back(label("lblOldBlue", {189, 24, 9, 13}, "B", Fit | Bold, Blue));
    table.push_back(label("lblNewColor", {219, 8, 90, 13}, "N E W   C O L O R", Fit));
    table.push_back(label("lblNewRed", {243, 24, 10, 13}, "R", Fit | Bold, Red));
    table.push_back(label("lblNewGreen", {269, 24, 10, 13}, "G", Fit | Bold, Green));
    table.push_back(label("lblNewBlue", {296, 24, 9, 13}, "B", Fit | Bold, Blue));
    table.push_back(label("lblSeeColor", {318, 8, 30, 25}, "See Color?", Centered));
    table.push_back(label("lblOthers", {48, 244, 58, 13}, "Other Colors", Fit));
    table.push_back(label("lblTotal", {48, 264, 41, 13}, "TOTAL", Fit | Bold));
    table.push_back(label("lblWarning", {490, 100, 61, 13}, "(Takes time.)", Fit | Hidden, Red));
    ControlSpec author = label("lblAuthor", {492, 3, 56, 13}, "Brellwick", Fit, Grey);
    author.backColor = LightGrey;
    table.push_back(author);
    table.push_back(label("lblOldTiles", {43, 287, 187, 20}, "Old Tiles (8x8 @ 100%)", Fit | Bold, Red, FontSize::Large));
    table.push_back(label("lblNewTiles", {313, 287, 194, 20}, "New Tiles (8x8 @ 100%)", Fit | Bold | Hidden, Red,
                          FontSize::Large));
}

void addRow(std::vector<ControlSpec>& table, int i)
{
    const int y = GridTop + RowPitch * i;
    const auto newBox = [&](const char* name, int x) {
        ControlSpec box = countBox(indexed(name, i), {x, y, 25, 19}, 0);
        box.typingLimit = 3;
        return box;
    };
    table.push_back(countBox(indexed("txtFreq", i), {8, y, 30, 19}, Disabled));
    table.push_back(entry(indexed("chkColor", i), ControlKind::CheckBox, {48, y, 53, 13},
                         QStringLiteral("Col. %1").arg(i + 1, 2, 10, QLatin1Char('0'))));
    table.push_back(surface(indexed("picOldColor", i), {107, y, 18, 18}));
    table.push_back(countBox(indexed("txtOldRed", i), {127, y, 25, 19}, Disabled));
    table.push_back(countBox(indexed("txtOldGreen", i), {153, y, 25, 19}, Disabled));
    table.push_back(countBox(indexed("txtOldBlue", i), {180, y, 25, 19}, Disabled));
    table.push_back(surface(indexed("picNewColor", i), {213, y, 18, 18}));
    table.push_back(newBox("txtNewRed", 233));
    table.push_back(newBox("txtNewGreen", 260));
    table.push_back(newBox("txtNewBlue", 287));
    table.push_back(button(indexed("cmdOK", i), {320, y, 25, 19}, "OK", FontSize::Small, 0));
}

void addOthers(std::vector<ControlSpec>& table)
{
    table.push_back(countBox(indexed("txtFreq", 10), {8, 240, 30, 19}, Disabled));
    table.push_back(countBox(indexed("txtFreq", 11), {8, 260, 30, 19}, Disabled));
    table.push_back(button(QStringLiteral("cmdLoad"), {368, 32, 121, 41}, "Load Tile (32x32 Pixels)", FontSize::Medium,
                           Bold));
    table.push_back(button(QStringLiteral("cmdConvert"), {368, 88, 121, 41}, "Convert Colors", FontSize::Medium,
                           Bold | Hidden));
    table.push_back(button(QStringLiteral("cmdSave"), {368, 144, 121, 41}, "Save New Tile (32x32 Pixels)",
                           FontSize::Medium, Bold | Hidden));
    table.push_back(surface(QStringLiteral("picOutput"), {502, 146, 36, 36}, Hidden));
    table.push_back(button(QStringLiteral("cmdExit"), {368, 200, 121, 41}, "Exit", FontSize::Medium, Bold));
    table.push_back(surface(QStringLiteral("picOldTiles"), {8, 307, 260, 260}));
    table.push_back(surface(QStringLiteral("picNewTiles"), {280, 307, 260, 260}, Hidden));
}

// The help panel covers the grid until the first load, so it comes last, on top.
std::vector<ControlSpec> mainLayout()
{
    std::vector<ControlSpec> table;
    table.reserve(140);
    addLabels(table);
    for (int i = 0; i < ColorRows; ++i) {
        addRow(table, i);
    }
    addOthers(table);
    table.push_back(entry(QStringLiteral("txtIntro"), ControlKind::MultiLineTextBox, {7, 0, 341, 567}, helpText(),
                         FontSize::Medium, Disabled));
    return table;
}

}  // namespace

std::vector<QWidget*> frmMain::createLayout()
{
    return createControls(*this, mainLayout());
}

void frmMain::setFocusChain()
{
    std::vector<QWidget*> order;
    order.reserve(70);
    const auto addColumn = [&](const auto& column) { order.insert(order.end(), column.begin(), column.end()); };
    addColumn(m_chkColor);
    addColumn(m_picOldColor);
    addColumn(m_picNewColor);
    addColumn(m_txtNewRed);
    addColumn(m_txtNewGreen);
    addColumn(m_txtNewBlue);
    order.insert(order.end(), std::initializer_list<QWidget*>{m_picOldTiles, m_picNewTiles, m_cmdLoad, m_cmdConvert, m_cmdSave, m_cmdExit, m_picOutput});
    addColumn(m_cmdOK);
    setFocusOrder(order);
}

}  // namespace tintora

#include "main_window/frm_main.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"

#include <QHash>

namespace tintora {

namespace {

QString indexedName(const char* name, int i)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(i);
}

using ControlsByName = QHash<QString, QWidget*>;

template <class T>
T* named(const ControlsByName& controls, const QString& name)
{
    T* found = qobject_cast<T*>(controls.value(name));
    Q_ASSERT_X(found, "frmMain", qPrintable(name));
    return found;
}

template <class T, std::size_t N>
void findColumn(const ControlsByName& controls, const char* name, std::array<T*, N>& column)
{
    for (std::size_t i = 0; i < N; ++i) {
        column[i] = named<T>(controls, indexedName(name, static_cast<int>(i)));
    }
}

}  // namespace

frmMain::frmMain()
    : FormWindow(QStringLiteral("View the Tile and Convert the Colors"), QSize(552, 573), WindowFrame::Sizable)
{
    setObjectName(QStringLiteral("frmMain"));
    findControls(createLayout());
    setFocusChain();
    connectHandlers();
}

// From the controls just made rather than by searching the whole object tree, 130 times over.
void frmMain::findControls(const std::vector<QWidget*>& made)
{
    ControlsByName controls;
    controls.reserve(static_cast<qsizetype>(made.size()));
    for (QWidget* control : made) {
        controls.insert(control->objectName(), control);
    }
    findColumn(controls, "txtFreq", m_txtFreq);
    findColumn(controls, "chkColor", m_chkColor);
    findColumn(controls, "picOldColor", m_picOldColor);
    findColumn(controls, "txtOldRed", m_txtOldRed);
    findColumn(controls, "txtOldGreen", m_txtOldGreen);
    findColumn(controls, "txtOldBlue", m_txtOldBlue);
    findColumn(controls, "picNewColor", m_picNewColor);
    findColumn(controls, "txtNewRed", m_txtNewRed);
    findColumn(controls, "txtNewGreen", m_txtNewGreen);
    findColumn(controls, "txtNewBlue", m_txtNewBlue);
    findColumn(controls, "cmdOK", m_cmdOK);

    m_txtIntro = named<MultiLineTextBox>(controls, QStringLiteral("txtIntro"));
    m_cmdLoad = named<Button>(controls, QStringLiteral("cmdLoad"));
    m_cmdConvert = named<Button>(controls, QStringLiteral("cmdConvert"));
    m_lblWarning = named<Label>(controls, QStringLiteral("lblWarning"));
    m_cmdSave = named<Button>(controls, QStringLiteral("cmdSave"));
    m_picOutput = named<PictureSurface>(controls, QStringLiteral("picOutput"));
    m_cmdExit = named<Button>(controls, QStringLiteral("cmdExit"));
    m_lblAuthor = named<Label>(controls, QStringLiteral("lblAuthor"));
    m_lblOldTiles = named<Label>(controls, QStringLiteral("lblOldTiles"));
    m_picOldTiles = named<PictureSurface>(controls, QStringLiteral("picOldTiles"));
    m_lblNewTiles = named<Label>(controls, QStringLiteral("lblNewTiles"));
    m_picNewTiles = named<PictureSurface>(controls, QStringLiteral("picNewTiles"));
}

void frmMain::connectHandlers()
{
    connect(m_cmdLoad, &Button::clicked, this, &frmMain::cmdLoad_Click);
    connect(m_cmdConvert, &Button::clicked, this, &frmMain::cmdConvert_Click);
    connect(m_cmdSave, &Button::clicked, this, &frmMain::cmdSave_Click);
    connect(m_cmdExit, &Button::clicked, this, &frmMain::cmdExit_Click);
    for (int i = 0; i < ColorRows; ++i) {
        connect(cmdOK(i), &Button::clicked, this, [this, i] { cmdOK_Click(i); });
    }
}

}  // namespace tintora

/*
 * Opens a picture while its rows are still being read, hands it to the canvas, and lets the user
 * pick a tile or compare the colors before and after the rules. openPicture waits for the first
 * rows only, then a timer runs followRead until the read finishes or fails. The view and the
 * canvas share the sheet, so putting a picture away means clearing both. Preview changes run one
 * way, from the button's toggled signal to the canvas, which holds the state that preview() reads
 * back. A click on the canvas goes through chooseTile, which sends the tile's pixels out as
 * tileChosen.
 */
#include "sheet_view/sheet_view.h"

#include "platform/file_drop.h"
#include "platform/message_box.h"
#include "sheet_view/sheet_canvas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tintora {

namespace {

// How long the view waits for the rows of its first screen before it shows what it has.
constexpr std::chrono::milliseconds FirstScreenWait{5000};
// Rows that arrive between two ticks are drawn together, so a fast read asks for about 25 repaints
// a second at most.
constexpr int ReadWatchMs = 40;
const QSize StartSize(960, 720);

QString purposeTitle(SheetView::Purpose purpose)
{
    return purpose == SheetView::Purpose::Preview ? QStringLiteral("Preview Whole Picture")
                                                  : QStringLiteral("Choose Tile");
}

QString placeText(TilePlace tile)
{
    return QStringLiteral("column %1, row %2").arg(tile.column).arg(tile.row);
}

// Compares paths, not contents: a relative name is completed from the current directory, while a
// link and its target count as two files.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

SheetView::SheetView()
{
    setObjectName(QStringLiteral("sheetView"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAcceptDrops(true);
    createControls();
    createShortcuts();
    m_readWatch = new QTimer(this);
    m_readWatch->setInterval(ReadWatchMs);
    connect(m_readWatch, &QTimer::timeout, this, &SheetView::followRead);
    resize(StartSize);
    updateTitle();
}

SheetView::~SheetView() = default;

void SheetView::createControls()
{
    m_cmdBeforeAfter = new QPushButton(QStringLiteral("Rules Applied (Space)"), this);
    m_cmdBeforeAfter->setObjectName(QStringLiteral("cmdBeforeAfter"));
    m_cmdBeforeAfter->setCheckable(true);
    m_chkOutlineChanged = new QCheckBox(QStringLiteral("Outline Changed Pixels"), this);
    m_chkOutlineChanged->setObjectName(QStringLiteral("chkOutlineChanged"));
    m_lblTile = new QLabel(this);
    m_lblTile->setObjectName(QStringLiteral("lblTile"));
    m_lblZoom = new QLabel(QStringLiteral("100%"), this);
    m_lblZoom->setObjectName(QStringLiteral("lblZoom"));
    // Keys belong to the picture: Space toggles, Ctrl+plus and Ctrl+minus zoom.
    for (QWidget* control : std::initializer_list<QWidget*>{m_cmdBeforeAfter, m_chkOutlineChanged}) {
        control->setFocusPolicy(Qt::NoFocus);
    }
    m_canvas = new SheetCanvas(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_cmdBeforeAfter);
    bar->addWidget(m_chkOutlineChanged);
    bar->addStretch(1);
    bar->addWidget(m_lblTile);
    bar->addSpacing(16);
    bar->addWidget(m_lblZoom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_canvas, 1);

    connect(m_cmdBeforeAfter, &QPushButton::toggled, m_canvas, &SheetCanvas::setPreview);
    connect(m_chkOutlineChanged, &QCheckBox::toggled, m_canvas, &SheetCanvas::setOutlineChanged);
    connect(m_canvas, &SheetCanvas::hoveredTileChanged, this, &SheetView::showHovered);
    connect(m_canvas, &SheetCanvas::zoomChanged, this,
            [this](int zoom) { m_lblZoom->setText(QStringLiteral("%1%").arg(zoom * 100)); });
    connect(m_canvas, &SheetCanvas::tileClicked, this, &SheetView::chooseTile);
    m_canvas->setFocus();
}

void SheetView::createShortcuts()
{
    const auto shortcut = [this](const QList<QKeySequence>& keys, auto handler) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
    };
    shortcut({QKeySequence(Qt::Key_Space)}, [this] { togglePreview(); });
    // Ctrl+= is listed as well because on many keyboards plus sits on that key and needs Shift.
    shortcut({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { m_canvas->zoomBy(1, m_canvas->zoomAnchor()); });
    shortcut({QKeySequence::ZoomOut}, [this] { m_canvas->zoomBy(-1, m_canvas->zoomAnchor()); });
}

bool SheetView::openPicture(const QString& name)
{
    // The new read starts in a local, so a failure here leaves m_sheet and the canvas with the
    // picture they had.
    SheetRead::Start started = SheetRead::start(name);
    if (!started) {
        showMessage(this, purposeTitle(m_purpose), loadFaultText(started.fault()));
        return false;
    }
    m_sheet = std::move(*started);
    // A sheet shows at once: only the rows of its first screen are waited for, the rest come in.
    // Before the view is first shown its viewport has no size yet; the window's own bounds it.
    const int sight = std::max(m_canvas->viewport()->height(), height());
    // The division rounds down and a scrolled view can cut a row at either edge, hence two rows
    // more: 720 pixels at zoom 4 give 180 + 2 = 182 rows.
    const int firstScreen = sight / std::max(1, m_canvas->zoom()) + 2;
    m_sheet->waitForRows(std::min(firstScreen, m_sheet->size().height()), FirstScreenWait);
    // Noted before the canvas gets the sheet: rows that come in after this differ from the count,
    // so followRead repaints for them.
    m_rowsShown = m_sheet->rowsReady();
    m_canvas->setSheet(m_sheet);
    m_readWatch->start();
    // Called at once, so a read that is already over stops the timer and reports its fault without
    // waiting for a tick.
    followRead();
    updateTitle();
    return true;
}

QString SheetView::pictureName() const
{
    return m_sheet ? m_sheet->name() : QString();
}

// While the rows come in, the view draws them as they arrive; a read that fails part way is
// reported and its picture put away.
void SheetView::followRead()
{
    if (!m_sheet) {
        m_readWatch->stop();
        return;
    }
    if (m_sheet->rowsReady() != m_rowsShown) {
        m_rowsShown = m_sheet->rowsReady();
        m_canvas->viewport()->update();
    }
    if (!m_sheet->finished()) {
        return;
    }
    m_readWatch->stop();
    // Holds its own copy of the fault, which is still needed for the message after the sheet is
    // released.
    if (const std::optional<PictureFault> why = m_sheet->fault()) {
        m_sheet.reset();
        m_canvas->setSheet(nullptr);
        updateTitle();
        showMessage(this, purposeTitle(m_purpose), loadFaultText(*why));
    }
}

// The tile's rows may still be coming in; they are waited for as long as a first screen is.
void SheetView::chooseTile(TilePlace tile)
{
    if (!m_sheet) {
        return;
    }
    // Clipping trims a tile at the picture's edge: in a picture 100 pixels wide, column 3 starts
    // at 96 and keeps 4 pixels of its 32.
    const QRect pixels = tileRect(tile) & m_sheet->picture().rect();
    // bottom() is the index of the last row, so the count needed is one more: a tile over rows 64
    // to 95 waits for 96 rows.
    m_sheet->waitForRows(pixels.bottom() + 1, FirstScreenWait);
    if (pixels.isEmpty() || m_sheet->rowsReady() <= pixels.bottom() || m_sheet->fault()) {
        return;
    }
    // copy() gives the receiver pixels of its own, which stay valid after this view lets go of the
    // sheet.
    emit tileChosen(m_sheet->name(), tile, m_sheet->picture().copy(pixels));
}

void SheetView::setPurpose(Purpose purpose)
{
    m_purpose = purpose;
    setPreview(purpose == Purpose::Preview);
    updateTitle();
}

void SheetView::updateTitle()
{
    const QString shown = m_sheet ? QFileInfo(m_sheet->name()).fileName() : QStringLiteral("no picture");
    setWindowTitle(QStringLiteral("%1 \u2014 %2").arg(purposeTitle(m_purpose), shown));
}

void SheetView::setRules(std::vector<ConversionRule> rules)
{
    m_canvas->setRules(std::move(rules));
}

void SheetView::setPreview(bool after)
{
    // Goes through the button so that its look and the canvas agree; toggled fires only on a
    // change, so setting the same state again does nothing.
    m_cmdBeforeAfter->setChecked(after);
}

bool SheetView::preview() const
{
    return m_canvas->preview();
}

void SheetView::togglePreview()
{
    setPreview(!preview());
}

void SheetView::showLoadedTile(const QString& name, TilePlace tile)
{
    // With no picture open, the outline is cleared too.
    m_canvas->setLoadedTile(m_sheet && sameFile(name, m_sheet->name()) ? std::optional<TilePlace>(tile) : std::nullopt);
}

void SheetView::showHovered(std::optional<TilePlace> tile)
{
    m_lblTile->setText(tile ? placeText(*tile) : QString());
}

void SheetView::closeEvent(QCloseEvent* event)
{
    // The timer stops first, then both holders of the sheet let go; clearing only one would keep
    // the picture in memory.
    m_readWatch->stop();
    m_canvas->setSheet(nullptr);
    m_sheet.reset();
    updateTitle();
    QWidget::closeEvent(event);
}

void SheetView::dragEnterEvent(QDragEnterEvent* event)
{
    takeFileDrop(*event);
}

void SheetView::dragMoveEvent(QDragMoveEvent* event)
{
    takeFileDrop(*event);
}

void SheetView::dropEvent(QDropEvent* event)
{
    takeFileDrop(*event);
}

void SheetView::takeFileDrop(QDropEvent& event)
{
    // Enter and move events derive from QDropEvent, so one function serves all three handlers, and
    // a picture opens only when a name comes back. The tintora:: prefix is needed because the
    // member of the same name hides the free function.
    if (const std::optional<QString> name = tintora::takeFileDrop(event)) {
        openPicture(*name);
    }
}

}  // namespace tintora

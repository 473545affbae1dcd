#include "main_window_fixture.h"

#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/picture_file.h"
#include "platform/picture_surface.h"
#include "platform/qt_color.h"
#include "platform/text_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tintora::test {

QImage pictureOf(int width, int height, const std::function<ColorValue(int x, int y)>& color)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, toQRgb(color(x, y)));
        }
    }
    return picture;
}

ColorValue pixelOf(const QImage& picture, int x, int y)
{
    return fromQRgb(picture.pixel(x, y));
}

Tile tileOf(const PictureSurface& surface)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = surface.readPixel(x, y);
        }
    }
    return tile;
}

Tile tileOf(const QImage& picture)
{
    Tile tile;
    for (int x = 0; x < TileSize; ++x) {
        for (int y = 0; y < TileSize; ++y) {
            tile.at(x, y) = pixelOf(picture, x, y);
        }
    }
    return tile;
}

TemporaryCurrentDir::TemporaryCurrentDir() : m_previous(QDir::currentPath())
{
    EXPECT_TRUE(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

TemporaryCurrentDir::~TemporaryCurrentDir()
{
    QDir::setCurrent(m_previous);
}

void writePicture(const QImage& picture, const QString& name)
{
    if (QFileInfo(name).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
        ASSERT_EQ(savePictureFile(picture, name), QString());
    } else {
        ASSERT_TRUE(picture.save(name));
    }
}

void clickThroughWindow(QWidget& control)
{
    clickThroughWindow(control, control.rect().center());
}

void clickThroughWindow(QWidget& control, QPoint at)
{
    QWidget* top = control.window();
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, control.mapTo(top, at));
}

void typeThroughWindow(QWidget& box, const QString& text)
{
    QWindow* handle = box.window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    box.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_Delete);
    for (const QChar c : text) {
        QTest::keyClick(handle, c.toLatin1());
    }
}

namespace {

constexpr int MaxDialogPolls = 500;

// Polls from the event loop, which inside a modal showing is the dialog's own loop.
struct DialogAnswer {
    QString dialogName;
    std::function<void(QWidget&)> action;
    std::shared_ptr<bool> done;
    int polls = 0;

    void operator()() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool ready = modal && modal->objectName() == dialogName && modal->isVisible()
                           && modal->windowHandle() && modal->windowHandle()->isExposed();
        if (ready) {
            *done = true;
            action(*modal);
            return;
        }
        if (polls >= MaxDialogPolls) {
            ADD_FAILURE() << "no modal " << dialogName.toStdString() << " appeared";
            if (modal) {
                modal->close();
            }
            return;
        }
        DialogAnswer next = *this;
        ++next.polls;
        QTimer::singleShot(10, next);
    }
};

void pressButtonOf(QWidget& dialog, const char* buttonName)
{
    auto* button = dialog.findChild<Button*>(QLatin1String(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    clickThroughWindow(*button);
}

std::shared_ptr<bool> confirmDialog(const QString& dialogName, const QString& name, const char* buttonName)
{
    return answerNextDialog(dialogName, [name, buttonName](QWidget& dialog) {
        auto* box = dialog.findChild<TextBox*>(QStringLiteral("txtFilName"));
        ASSERT_NE(box, nullptr);
        box->setText(name);
        pressButtonOf(dialog, buttonName);
    });
}

}  // namespace

std::shared_ptr<bool> answerNextDialog(const QString& dialogName, std::function<void(QWidget& dialog)> action)
{
    auto done = std::make_shared<bool>(false);
    QTimer::singleShot(0, DialogAnswer{dialogName, std::move(action), done});
    return done;
}

std::shared_ptr<bool> confirmLoadDialog(const QString& name)
{
    return confirmDialog(QStringLiteral("frmLoad"), name, "cmdLoad");
}

std::shared_ptr<bool> confirmSaveDialog(const QString& name)
{
    return confirmDialog(QStringLiteral("frmSave"), name, "cmdSave");
}

std::shared_ptr<bool> cancelDialog(const QString& dialogName)
{
    return answerNextDialog(dialogName, [](QWidget& dialog) { pressButtonOf(dialog, "cmdCancel"); });
}

namespace {

QString contentOf(const QWidget& control)
{
    if (const auto* box = qobject_cast<const TextBox*>(&control)) {
        return QStringLiteral("text=") + box->text();
    }
    if (const auto* box = qobject_cast<const MultiLineTextBox*>(&control)) {
        return QStringLiteral("text=") + box->text();
    }
    if (const auto* box = qobject_cast<const CheckBox*>(&control)) {
        return QStringLiteral("caption=%1 value=%2").arg(box->text()).arg(box->value());
    }
    if (const auto* button = qobject_cast<const Button*>(&control)) {
        return QStringLiteral("caption=") + button->text();
    }
    if (const auto* label = qobject_cast<const Label*>(&control)) {
        return QStringLiteral("caption=") + label->caption();
    }
    return {};
}

}  // namespace

WindowSnapshot snapshotOf(const frmMain& window)
{
    WindowSnapshot snapshot;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        snapshot.states.insert(control->objectName(),
                               QStringLiteral("%1 enabled=%2 hidden=%3 at=%4,%5,%6,%7")
                                   .arg(contentOf(*control))
                                   .arg(control->isEnabled())
                                   .arg(control->isHidden())
                                   .arg(place.x())
                                   .arg(place.y())
                                   .arg(place.width())
                                   .arg(place.height()));
        if (const auto* surface = qobject_cast<const PictureSurface*>(control)) {
            snapshot.images.insert(control->objectName(), surface->surfaceImage());
        }
    }
    return snapshot;
}

QStringList differences(const WindowSnapshot& a, const WindowSnapshot& b)
{
    QStringList names;
    for (auto it = a.states.cbegin(); it != a.states.cend(); ++it) {
        if (b.states.value(it.key()) != it.value()) {
            names << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + b.states.value(it.key());
        }
    }
    for (auto it = a.images.cbegin(); it != a.images.cend(); ++it) {
        if (b.images.value(it.key()) != it.value()) {
            names << it.key() + QStringLiteral(" image");
        }
    }
    return names;
}

namespace {

// Empty when the command ran and exited with 0, else what went wrong.
QString runCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" did not run: ") + process.errorString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arguments.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return {};
}

}  // namespace

TmpfsMount::TmpfsMount(const QString& options)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory: ") + m_dir.errorString();
        return;
    }
    m_error = runCommand(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   options, QStringLiteral("tmpfs"), m_dir.path()});
    m_mounted = m_error.isEmpty();
}

TmpfsMount::~TmpfsMount()
{
    if (m_mounted && !runCommand(QStringLiteral("umount"), {m_dir.path()}).isEmpty()) {
        // Something still holds it open; detach it so that nothing stays mounted.
        const QString error = runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
        EXPECT_EQ(error, QString()) << "left mounted: " << m_dir.path().toStdString();
    }
}

QString TmpfsMount::remount(const QString& options)
{
    return runCommand(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,") + options, m_dir.path()});
}

void MainWindowTest::SetUp()
{
    m_dir = std::make_unique<TemporaryCurrentDir>();
    setMessageSink([this](const QString& title, const QString& text) { m_messages << title + QStringLiteral(": ") + text; });
    m_window = new frmMain;
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
}

void MainWindowTest::TearDown()
{
    delete m_window;
    // Dialogs destroy themselves later; let that happen before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMessageSink({});
    m_dir.reset();
}

void MainWindowTest::loadPicture(const QImage& picture, const QString& name)
{
    writePicture(picture, name);
    ASSERT_TRUE(m_window->loadTileNamed(name)) << m_messages.join(QLatin1Char('\n')).toStdString();
}

}  // namespace tintora::test

#pragma once
// Shared helpers of the main-window tests: fixture tiles, a temporary current directory,
// clicks and typing through the window system, dialogs answered from a timer, snapshots.

#include "main_window/frm_main.h"

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tintora::test {

// A picture of width x height whose pixel (x, y) is color(x, y).
QImage pictureOf(int width, int height, const std::function<ColorValue(int x, int y)>& color);
// The picture's pixel as a ColorValue.
ColorValue pixelOf(const QImage& picture, int x, int y);
// The 32x32 tile read from a surface's top-left corner.
Tile tileOf(const PictureSurface& surface);
// The 32x32 tile of a picture's top-left corner.
Tile tileOf(const QImage& picture);

// Makes a fresh temporary directory current for its lifetime, then restores the old one.
class TemporaryCurrentDir {
public:
    TemporaryCurrentDir();
    ~TemporaryCurrentDir();
    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Writes the picture as a BMP (or by suffix, e.g. PNG) under name in the current directory.
void writePicture(const QImage& picture, const QString& name);

// Clicks the control's middle through its window, as the window system would.
void clickThroughWindow(QWidget& control);
// The same at a point in the control's own coordinates.
void clickThroughWindow(QWidget& control, QPoint at);
// Focuses the box, selects its text and types text key by key through its window.
void typeThroughWindow(QWidget& box, const QString& text);

// Acts on the next modal window named dialogName once it is shown; the action must close it.
// Returns a flag that becomes true when the action ran.
std::shared_ptr<bool> answerNextDialog(const QString& dialogName, std::function<void(QWidget& dialog)> action);
// The usual answers: put name into the dialog's file-name box and press its button.
std::shared_ptr<bool> confirmLoadDialog(const QString& name);
std::shared_ptr<bool> confirmSaveDialog(const QString& name);
std::shared_ptr<bool> cancelDialog(const QString& dialogName);

// Every control's texts, checks, enabled and visible states and surface images.
struct WindowSnapshot {
    QMap<QString, QString> states;
    QMap<QString, QImage> images;
    friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};
WindowSnapshot snapshotOf(const frmMain& window);
// The names of the entries in which two snapshots differ (for failure messages).
QStringList differences(const WindowSnapshot& a, const WindowSnapshot& b);

// A tmpfs mounted on a fresh directory for its lifetime, unmounted however the test ends.
// Mounting needs root; when it fails, mounted() is false and error() says why.
class TmpfsMount {
public:
    explicit TmpfsMount(const QString& options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Mounts it again with other options, e.g. "ro"; empty when that worked, else why not.
    QString remount(const QString& options);

private:
    QTemporaryDir m_dir;  // outlives the mount: the destructor unmounts before it is removed
    bool m_mounted = false;
    QString m_error;
};

// A shown frmMain in a temporary current directory, with message boxes captured.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a tile picture and loads it without the dialog; the load must succeed.
    void loadPicture(const QImage& picture, const QString& name = QStringLiteral("tile.bmp"));

    std::unique_ptr<TemporaryCurrentDir> m_dir;
    QPointer<frmMain> m_window;
    QStringList m_messages;  // "title: text" of every message box shown
};

}  // namespace tintora::test

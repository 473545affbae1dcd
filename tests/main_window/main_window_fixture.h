#pragma once
// The main-window tests' fixture: a shown frmMain in a temporary current directory, with
// message boxes captured. It brings the helpers those tests share along.

#include "dialog_answers.h"
#include "main_window/frm_main.h"
#include "picture_fixtures.h"
#include "support/file_contents.h"
#include "support/gui_input.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"
#include "support/scratch_dirs.h"
#include "support/sink_guards.h"
#include "window_snapshot.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace tintora::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a tile picture and loads it without the dialog; the load must succeed.
    void loadPicture(const QImage& picture, const QString& name = QStringLiteral("tile.bmp"));

    std::unique_ptr<TemporaryCurrentDir> m_dir;
    QPointer<frmMain> m_window;
    QStringList m_messages;  // "title: text" of every message box shown
    MessageCapture m_messageCapture{m_messages};
};

}  // namespace tintora::test

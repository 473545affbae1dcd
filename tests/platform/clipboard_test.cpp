#include "platform/clipboard.h"
#include "support/test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace tintora {
namespace {

TEST(Clipboard, IsEmptyTextWhenItHoldsNone)
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    EXPECT_EQ(clipboardGetText(), QString());
}

TEST(Clipboard, GivesBackWhatWasSet)
{
    for (const QString& text : {QStringLiteral("AbortLoading"), QStringLiteral("My Tile 01.bmp"), QString()}) {
        clipboardSetText(text);
        EXPECT_EQ(clipboardGetText(), text);
    }
}

// Runs xclip on the clipboard selection of the test's X display.
class X11Clipboard : public testing::Test {
protected:
    void SetUp() override
    {
        if (!test::x11Available()) {
            GTEST_SKIP() << "needs an X server";
        }
    }
    void TearDown() override
    {
        if (m_xclip.state() != QProcess::NotRunning) {
            m_xclip.kill();
            m_xclip.waitForFinished();
        }
    }

    void startXclip(const QStringList& arguments)
    {
        m_xclip.start(QStringLiteral("xclip"), QStringList{QStringLiteral("-selection"),
                                                           QStringLiteral("clipboard")} + arguments);
        ASSERT_TRUE(m_xclip.waitForStarted()) << "xclip is missing";
    }

    QProcess m_xclip;
};

TEST_F(X11Clipboard, AnotherProgramReadsWhatWasSet)
{
    clipboardSetText(QStringLiteral("NewColoredTile_01.bmp"));
    startXclip({QStringLiteral("-o")});
    // We own the selection, so our event loop must keep running to serve xclip.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_xclip.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(m_xclip.readAllStandardOutput()), QStringLiteral("NewColoredTile_01.bmp"));
}

TEST_F(X11Clipboard, WhatAnotherProgramSetIsRead)
{
    // -quiet keeps xclip in the foreground, serving the selection until it is killed.
    startXclip({QStringLiteral("-i"), QStringLiteral("-quiet")});
    m_xclip.write("C:\\Tiles\\grass.bmp");
    m_xclip.closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardGetText() == QStringLiteral("C:\\Tiles\\grass.bmp"); }));
}

}  // namespace
}  // namespace tintora

#include "main_window_fixture.h"

#include <QTest>

namespace tintora::test {

void MainWindowTest::SetUp()
{
    m_dir = std::make_unique<TemporaryCurrentDir>();
    m_window = new frmMain;
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
}

void MainWindowTest::TearDown()
{
    delete m_window;
    // Dialogs destroy themselves later; let that happen before the next test.
    flushDeletes();
    m_dir.reset();
}

void MainWindowTest::loadPicture(const QImage& picture, const QString& name)
{
    writePicture(picture, name);
    ASSERT_TRUE(m_window->loadTileNamed(name)) << m_messages.join(QLatin1Char('\n')).toStdString();
}

}  // namespace tintora::test

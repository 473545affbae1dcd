// Every file of the BMP suite's bad and questionable sets through the real load handler:
// each one either loads into a consistent window or is refused with the window as it was.

#include "main_window_fixture.h"

#include "platform/check_box.h"
#include "platform/picture_surface.h"
#include "platform/text_box.h"
#include "support/test_support.h"

#include <QDir>

#include <iostream>

namespace tintora::test {
namespace {

// Adds to the fixture a check of the window's own consistency. The suite's files have no expected
// pictures here, so a loaded file is judged by whether the rows, the totals and the views agree
// with each other.
class BmpSuiteLoadTest : public MainWindowTest {
protected:
    // The rows list the census of what picOutput shows and both block views hold that tile.
    void expectConsistentTile()
    {
        int listed = 0;
        // Starts at the tile's full pixel count, the most one row can hold, so the first row
        // passes the order check whatever its count.
        int previous = TileSize * TileSize;
        bool ended = false;
        for (int i = 0; i < ColorRows; ++i) {
            SCOPED_TRACE(i);
            const QString count = m_window->row(i).txtFreq()->text();
            if (count.isEmpty()) {
                // Filled rows must come first: after one empty row, a later row with a count is an
                // error. An empty row must also be unchecked.
                ended = true;
                EXPECT_EQ(m_window->row(i).chkColor()->value(), 0);
                continue;
            }
            EXPECT_FALSE(ended) << "a filled row after an empty one";
            const int n = count.toInt();
            EXPECT_GT(n, 0);
            EXPECT_LE(n, previous) << "rows out of order";
            previous = n;
            listed += n;
            EXPECT_EQ(m_window->row(i).chkColor()->value(), 1);
            EXPECT_EQ(m_window->row(i).txtNewRed()->text(), m_window->row(i).txtOldRed()->text());
        }
        // The listed rows and the count for the remaining colors must cover the 32 x 32 pixels
        // exactly. With 1000 pixels in the rows, the others box has to say 24.
        EXPECT_EQ(listed + m_window->txtFreqOthers()->text().toInt(), 1024);
        EXPECT_EQ(m_window->txtFreqTotal()->text(), "1024");
        EXPECT_TRUE(tileOf(m_window->picOldTiles()->surfaceImage()) == tileOf(*m_window->picOutput()))
            << "picOldTiles does not hold what picOutput shows";
        // No conversion has run since the load, so the new view must still equal the old one.
        EXPECT_EQ(m_window->picNewTiles()->surfaceImage(), m_window->picOldTiles()->surfaceImage());
    }
};

TEST_F(BmpSuiteLoadTest, EveryFileLoadsConsistentlyOrIsRefusedLeavingTheWindowAsItWas)
{
    int loaded = 0;
    int refused = 0;
    for (const char* set : {"b", "q"}) {
        const QDir dir(bmpSuiteDir() + QLatin1Char('/') + QLatin1String(set));
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
        // An empty or missing folder would let the loop below pass without testing a file.
        ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
        for (const QFileInfo& file : files) {
            const QString name = file.filePath();
            SCOPED_TRACE(name.toStdString());
            m_messages.clear();
            // The window is not reset between files, so a refused file is compared with whatever
            // the last successful load left, not just with the opening state.
            const WindowSnapshot before = snapshotOf(*m_window);
            if (m_window->loadTileNamed(name)) {
                ++loaded;
                EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
                expectConsistentTile();
            } else {
                ++refused;
                const WindowSnapshot after = snapshotOf(*m_window);
                EXPECT_EQ(before, after) << differences(before, after).join(QLatin1Char('\n')).toStdString();
                ASSERT_EQ(m_messages.size(), 1);
                EXPECT_TRUE(m_messages[0].contains(name)) << m_messages[0].toStdString();
            }
        }
    }
    std::cout << "bmpsuite b and q: " << loaded << " loaded, " << refused << " refused\n";
    // Both outcomes must occur, or one branch of the loop would have gone unchecked.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace tintora::test

/*
 * Checks sortIgnoringCase against a slower reference sort built on QString::compare, over names
 * that mix case, digits, underscores, accents and the empty string.
 */
#include "platform/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tintora {
namespace {

TEST(NameOrderTest, SortsAsAComparisonWithoutCaseDoes)
{
    const QStringList names{"beta",    "Alpha",  "alpha", "ALPHA", "gamma10", "Gamma9", "_under", "Zed",
                            "zed",     "a.bmp",  "A.BMP", "a",     "",        "Élan",   "élan",   "eLan",
                            "tile_10", "tile_1", "Tile_2"};
    // The plain comparison that the faster sort stands for.
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        // Names equal but for case fall back to the case-sensitive order, so A.BMP comes before
        // a.bmp whatever order they arrived in.
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    QStringList sorted = names;
    sortIgnoringCase(sorted);
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(sorted.mid(0, 5), (QStringList{"", "_under", "a", "A.BMP", "a.bmp"}));
}

}  // namespace
}  // namespace tintora

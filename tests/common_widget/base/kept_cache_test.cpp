/*
 * Checks a cache bounded by total cost, which drops the least recently used entries first and
 * empties when the theme or the ratio changes. The bound is tested from a table: each case plays
 * its steps into a fresh cache, then asks which of the added keys survive. The emptying test
 * drives the process-wide ThemeController, which both of its caches react to.
 */
#include "common_widget/kept_cache.h"

#include "shared/theme/theme_controller.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct BoundCase {
    const char* name;
    qsizetype bound;
    // Kept in this order, "a" first; a key prefixed with "?" is looked up instead.
    std::vector<std::pair<QString, qsizetype>> steps;
    // In the order the keys were added, not by last use, because the closing loop walks them that
    // way.
    QStringList kept;
};

class KeptCacheBound : public testing::TestWithParam<BoundCase> {};

TEST_P(KeptCacheBound, KeepsTheMostRecentlyUsedWithinItsCost) {
    const BoundCase& c = GetParam();
    KeptCache<QString, int> cache(c.bound);
    QStringList all;
    int value = 0;
    for (const auto& [key, cost] : c.steps) {
        if (key.startsWith(u'?')) {
            // The look-up is itself a use: after a, b and c, finding a leaves b the oldest, so
            // adding d under a bound of 3 drops b.
            ASSERT_NE(cache.find(key.mid(1)), nullptr) << qPrintable(key);
            continue;
        }
        all << key;
        EXPECT_EQ(cache.keep(key, ++value, cost), value);
        // Holds for the entry costing 500 under a bound of 100 too, so an oversized entry has to
        // count for no more than the bound.
        EXPECT_LE(cache.totalCost(), c.bound);
    }
    QStringList kept;
    for (const QString& key : all) {
        if (cache.find(key)) {
            kept << key;
        }
    }
    EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Costs, KeptCacheBound,
    testing::Values(
        BoundCase{"entries_oldest_go_first",
                  3,
                  {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}},
                  {"b", "c", "d"}},
        BoundCase{"a_look_up_keeps_an_entry",
                  3,
                  {{"a", 1}, {"b", 1}, {"c", 1}, {"?a", 0}, {"d", 1}},
                  {"a", "c", "d"}},
        BoundCase{"bytes_as_many_as_fit", 100, {{"a", 40}, {"b", 40}, {"c", 40}}, {"b", "c"}},
        BoundCase{"one_past_the_bound_is_kept_alone", 100, {{"a", 40}, {"b", 500}}, {"b"}}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(KeptCache, AKeptValueReplacesTheOneBefore) {
    KeptCache<QString, int> cache(10);
    cache.keep(QStringLiteral("a"), 1, 4);
    cache.keep(QStringLiteral("a"), 2, 6);
    ASSERT_NE(cache.find(QStringLiteral("a")), nullptr);
    EXPECT_EQ(*cache.find(QStringLiteral("a")), 2);
    EXPECT_EQ(cache.size(), 1);
    // 6 and not 10: the replaced value's cost of 4 is given back.
    EXPECT_EQ(cache.totalCost(), 6);
}

// What is kept was drawn in the old theme's colours and at the old ratio.
TEST(KeptCache, AChangeOfThemeOrRatioDropsWhatWasKept) {
    ThemeController& theme = ThemeController::instance();
    // A known start, so that the later switch to dark is a real change whatever mode was set
    // before.
    theme.setThemeMode(AppThemeMode::light);
    KeptCache<QString, int> pictures(10);
    KeptCache<QString, int> texts(10);

    pictures.useRatio(1);
    pictures.keep(QStringLiteral("disc"), 1);
    pictures.useRatio(1);
    EXPECT_NE(pictures.find(QStringLiteral("disc")), nullptr) << "the same ratio keeps it";
    pictures.useRatio(2);
    EXPECT_EQ(pictures.find(QStringLiteral("disc")), nullptr);
    EXPECT_EQ(pictures.totalCost(), 0);

    pictures.keep(QStringLiteral("disc"), 2);
    texts.keep(QStringLiteral("line"), 3);
    theme.setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(pictures.size(), 0);
    EXPECT_EQ(texts.size(), 0);
    // Still bound to the theme after the first change.
    texts.keep(QStringLiteral("line"), 4);
    theme.setThemeMode(AppThemeMode::light);
    EXPECT_EQ(texts.size(), 0);
}

} // namespace

/*
 * Checks the bounded ring that holds breadcrumbs, and the scope that stores them beside plain and
 * structured tags. Both hand out copies of their state, so values read or passed earlier must not
 * shift under later calls.
 */
#include "api/ring_buffer.h"
#include "api/scope.h"
#include "options/error_report_options.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

// Adds 1 to count in order, so the numbers that remain show which elements were pushed out.
QList<int> filled(int capacity, int count) {
    RingBuffer<int> ring(capacity);
    for (int i = 1; i <= count; ++i) {
        ring.add(i);
    }
    return ring.toList();
}

TEST(RingBuffer, KeepsTheNewestElementsOldestFirst) {
    // A capacity of zero accepts additions and keeps nothing.
    EXPECT_EQ(filled(0, 3), QList<int>{});
    EXPECT_EQ(filled(10, 11), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(filled(3, 2), (QList<int>{1, 2}));
    EXPECT_EQ(filled(1, 5), QList<int>{5});
}

TEST(RingBuffer, SnapshotIsNotChangedByLaterAdditions) {
    RingBuffer<int> ring(2);
    ring.add(1);
    const QList<int> snapshot = ring.toList();
    ring.add(2);
    ring.add(3);
    EXPECT_EQ(snapshot, QList<int>{1});
    EXPECT_EQ(ring.toList(), (QList<int>{2, 3}));
    EXPECT_EQ(ring.length(), 2);
}

TEST(Scope, RingCapacityIsFixedWhenTheScopeIsMade) {
    auto options = std::make_shared<ErrorReportOptions>();
    options->maxBreadcrumbs = 2;
    Scope scope(options);
    // Raising the limit now must have no effect: with room for two, adding a, b and c leaves b and
    // c.
    options->maxBreadcrumbs = 50;
    for (const char* type : {"a", "b", "c"}) {
        scope.addBreadcrumb(ReportBreadcrumb{QString::fromLatin1(type)});
    }
    ASSERT_EQ(scope.breadcrumbs().size(), 2);
    EXPECT_EQ(scope.breadcrumbs().first().type, QStringLiteral("b"));
}

TEST(Scope, StructuredTagKeepsTheValuesOfTheMomentOfTheCall) {
    Scope scope(std::make_shared<ErrorReportOptions>());
    QJsonObject info{{"company_id", 3}};
    scope.setStructuredTag(QStringLiteral("user_info"), info);
    // Edits the caller's object after the call; the scope must still hold company_id 3 and no
    // extra key.
    info.insert(QStringLiteral("company_id"), 4);
    info.insert(QStringLiteral("extra"), true);
    EXPECT_EQ(scope.structuredTags().value(QStringLiteral("user_info")),
              (QJsonObject{{"company_id", 3}}));

    scope.setTag(QStringLiteral("role"), QStringLiteral("member"));
    // A second value for the same key replaces the first.
    scope.setTag(QStringLiteral("role"), QStringLiteral("admin"));
    EXPECT_EQ(scope.tags(), (QMap<QString, QString>{{"role", "admin"}}));
    scope.removeTag(QStringLiteral("role"));
    scope.removeStructuredTag(QStringLiteral("user_info"));
    EXPECT_TRUE(scope.tags().isEmpty());
    EXPECT_TRUE(scope.structuredTags().isEmpty());
}

} // namespace
} // namespace faultwick

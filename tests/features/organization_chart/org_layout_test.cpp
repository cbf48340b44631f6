/*
 * Checks computeOrgLayout() against exact coordinates, sizes and connecting lines. Inputs are
 * written as short strings that orgLayoutInput() turns into departments. The expected numbers
 * follow from cards of 300 by 138 with a margin of 48, a gap of 36 between siblings and 64 between
 * levels. One card thus needs 48 + 300 + 48 = 396 by 48 + 138 + 48 = 234.
 */
#include "features/organization_chart/presentation/layout/org_layout.h"

#include <gtest/gtest.h>

namespace {

// `rows`: "id" or "id<parent", in list order; `stamps` reorders them when given.
QList<Department> orgLayoutInput(const QStringList& rows, const QList<qint64>& stamps = {}) {
    // Without `stamps` the row index is the stamp, so list order decides. When given, `stamps`
    // needs an entry for each row, as it is read by the same index.
    QList<Department> list;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split('<');
        Department department;
        department.id = parts[0];
        department.name = parts[0];
        if (parts.size() > 1) {
            department.parentId = parts[1];
        }
        department.orderStamp =
            QDateTime::fromMSecsSinceEpoch(stamps.isEmpty() ? i : stamps[i], Qt::UTC);
        list.append(department);
    }
    return list;
}

} // namespace

TEST(OrgLayoutTest, PlacesTreesWithTheChartsMeasures) {
    struct Case {
        const char* name;
        QList<Department> departments;
        QHash<QString, QPointF> positions;
        QSizeF size;
        QList<OrgEdge> edges;
    };
    // With two leaves at x 48 and 48 + 300 + 36 = 384, their centres are 198 and 534; the parent
    // is centred at 366, so its left edge is 216. A line runs from the parent's bottom centre
    // (366, 48 + 138 = 186) to the child's top centre (198, 186 + 64 = 250).
    const Case cases[] = {
        {"empty", {}, {}, QSizeF(0, 0), {}},
        {"one department", orgLayoutInput({"a"}), {{"a", {48, 48}}}, QSizeF(396, 234), {}},
        {"parent over two leaves",
         orgLayoutInput({"p", "a<p", "b<p"}),
         {{"p", {216, 48}}, {"a", {48, 250}}, {"b", {384, 250}}},
         QSizeF(732, 436),
         {{{366, 186}, {198, 250}}, {{366, 186}, {534, 250}}}},
        {"two top-level departments",
         orgLayoutInput({"a", "b"}),
         {{"a", {48, 48}}, {"b", {384, 48}}},
         QSizeF(732, 234),
         {}},
        {"siblings follow their stamps, not their names or list order",
         orgLayoutInput({"p", "zeta<p", "alpha<p"}, {0, 1, 2}),
         {{"p", {216, 48}}, {"zeta", {48, 250}}, {"alpha", {384, 250}}},
         QSizeF(732, 436),
         {{{366, 186}, {198, 250}}, {{366, 186}, {534, 250}}}},
        {"stamps win over list position",
         orgLayoutInput({"p", "zeta<p", "alpha<p"}, {0, 9, 3}),
         {{"p", {216, 48}}, {"alpha", {48, 250}}, {"zeta", {384, 250}}},
         QSizeF(732, 436),
         {{{366, 186}, {198, 250}}, {{366, 186}, {534, 250}}}},
        {"a missing parent leaves its subtree off",
         orgLayoutInput({"a", "orphan<gone", "child<orphan"}),
         {{"a", {48, 48}}},
         QSizeF(396, 234),
         {}},
        {"a self-parent and a repeated root are placed once",
         orgLayoutInput({"a", "a<a", "b<a", "a", "c<c"}),
         {{"a", {48, 48}}, {"b", {48, 250}}},
         QSizeF(396, 436),
         {{{198, 186}, {198, 250}}}},
        {"a cycle below a root ends",
         orgLayoutInput({"r", "x<r", "y<x", "x<y"}),
         {{"r", {48, 48}}, {"x", {48, 250}}, {"y", {48, 452}}},
         QSizeF(396, 638),
         {{{198, 388}, {198, 452}}, {{198, 186}, {198, 250}}}},
    };
    for (const Case& c : cases) {
        const OrgLayout layout = computeOrgLayout(c.departments);
        EXPECT_EQ(layout.positions, c.positions) << c.name;
        EXPECT_EQ(layout.size, c.size) << c.name;
        // Edges are compared as a list, so their order counts: in the cycle case the line from x
        // to y comes before the one from r to x.
        EXPECT_EQ(layout.edges, c.edges) << c.name;
    }
}

TEST(OrgLayoutTest, ADepartmentWithSeveralParentsSitsUnderTheLast) {
    // The data layer keeps the last parent id; the layout then places it once, there.
    QList<Department> list = orgLayoutInput({"a", "b", "shared<b"});
    const OrgLayout layout = computeOrgLayout(list);
    ASSERT_TRUE(layout.positions.contains("shared"));
    // An only child has its parent's x, here 384 because `a` fills the first column. `a` has no
    // children, so the one edge belongs to `b`.
    EXPECT_EQ(layout.positions.value("shared"), QPointF(384, 250));
    EXPECT_EQ(layout.positions.value("b"), QPointF(384, 48));
    EXPECT_EQ(layout.edges.size(), 1);
}

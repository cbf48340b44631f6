/*
 * Checks how PageMeta and OffsetMeta work out paging from a reply and the caller's own request
 * figures. Both take what the reply states and fill gaps from the arguments. PageMeta can also
 * estimate a further page or follow a next link, while OffsetMeta compares the rows reached with
 * the total.
 */
#include "core/types/offset_meta.h"
#include "core/types/page_meta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue metaJson(const char* text) {
    const auto doc = QJsonDocument::fromJson(text);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

} // namespace

TEST(PageMeta, EstimatesLastPageOfABareListOnlyWhenProbing) {
    const QJsonValue bare = metaJson("[]");
    struct Case {
        qint64 fetched;
        bool probe;
        qint64 lastPage;
    };
    // With probing, a full page of 30 suggests one more, so the last page is 1 + 1 = 2; 12 rows of
    // 30 mean the list has ended. Without probing the current page counts as the last.
    for (const Case c :
         {Case{30, true, 2}, Case{12, true, 1}, Case{30, false, 1}, Case{12, false, 1}}) {
        const PageMeta meta = PageMeta::from(bare, 30, 1, c.fetched, c.probe);
        EXPECT_EQ(meta.currentPage, 1);
        EXPECT_EQ(meta.lastPage, c.lastPage) << c.fetched << " " << c.probe;
        EXPECT_EQ(meta.perPage, 30);
        EXPECT_EQ(meta.total, c.fetched);
        // An estimate leaves hasNext unset, so hasNextPage has to compare the current page with
        // the last one.
        EXPECT_FALSE(meta.hasNext.has_value());
        EXPECT_EQ(meta.hasNextPage(), c.lastPage > 1);
    }
}

TEST(PageMeta, ReadsFiguresOfAnyNumericForm) {
    const PageMeta meta = PageMeta::from(
        metaJson(
            R"({"data":[],"meta":{"current_page":"3","last_page":5.0,"per_page":20,"total":99}})"),
        30, 1, 20);
    // Text "3" and 5.0 are read as whole numbers, and the reply's 20 per page replaces the
    // caller's 30.
    EXPECT_EQ(meta, (PageMeta{3, 5, 20, 99, std::nullopt}));
    EXPECT_TRUE(meta.hasNextPage());
}

TEST(PageMeta, NextLinkDecidesOnlyWithoutLastPage) {
    struct Case {
        const char* body;
        std::optional<bool> hasNext;
    };
    // Unset and false differ: a null link or an empty "links" map says there is no next page,
    // while a reply without link fields says nothing.
    const Case cases[] = {
        {R"({"data":[],"links":{"next":null}})", false},
        {R"({"data":[],"links":{"next":"http://x/?page=2"}})", true},
        {R"({"data":[],"links":{}})", false},
        {R"({"data":[],"next_page_url":null})", false},
        {R"({"data":[],"next_page_url":"http://x"})", true},
        {R"({"data":[],"meta":{"next_page_url":"http://x"}})", true},
        {R"({"data":{"data":[],"meta":{"next_page_url":null}}})", false},
        {R"({"data":[]})", std::nullopt},
        // last_page present: the link is not read at all.
        {R"({"data":[],"meta":{"last_page":1},"links":{"next":"http://x"}})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageMeta::from(metaJson(c.body), 30, 1, 0).hasNext, c.hasNext) << c.body;
    }
    // An explicit link wins over the estimate.
    const PageMeta linked =
        PageMeta::from(metaJson(R"({"data":[],"links":{"next":null}})"), 2, 1, 2, true);
    // Two rows on a page of two still raise the estimate to 2, but the null link makes hasNextPage
    // false.
    EXPECT_EQ(linked.lastPage, 2);
    EXPECT_FALSE(linked.hasNextPage());
}

TEST(OffsetMeta, HasMoreOnlyWhenRowsRemain) {
    struct Case {
        const char* body;
        qint64 offset;
        qint64 rows;
        bool hasMore;
    };
    // More remains when offset plus rows is below the total: 40 + 20 against 60 is the end,
    // against 61 it is not. A page of 0 rows ends the list even with 61 in total, and so does a
    // reply without a total.
    const Case cases[] = {
        {R"({"meta":{"offset":40,"total":60}})", 40, 20, false},
        {R"({"meta":{"offset":40,"total":61}})", 40, 20, true},
        {R"({"meta":{"offset":0,"total":61}})", 0, 0, false},
        {R"({"data":[]})", 40, 20, false},
        // The caller's offset stands in when the reply has none.
        {R"({"meta":{"total":"61"}})", 40, 20, true},
        // The reply's limit does not count.
        {R"({"meta":{"offset":0,"total":100,"limit":100}})", 0, 10, true},
    };
    for (const auto& c : cases) {
        const OffsetMeta meta = OffsetMeta::from(metaJson(c.body), c.offset, c.rows);
        EXPECT_EQ(meta.hasMore(), c.hasMore) << c.body;
        // The limit is the number of rows received, even where the reply states 100.
        EXPECT_EQ(meta.limit, c.rows);
    }
}

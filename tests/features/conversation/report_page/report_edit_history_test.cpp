/*
 * Follows one message's edit log through failure, retry and reopening, using the provider without
 * a page. The first load fails, a manual retry fills the entries, and a second listener then finds
 * them still there. The request count at the end ties the three steps together.
 */
#include "report_page_fixture.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_subscription.h"

// The edit log is fetched once per session: reopening shows the kept entries, and only a
// retry after a failure asks again.
TEST_F(ReportPageTest, EditHistoryIsKeptForTheSessionAndRetriedOnlyAfterAFailure) {
    h.backend.onJson("GET", "/message/m1/edit-logs", 202, QJsonObject{});
    {
        // The subscription stands for the open sheet: listening starts the first load, and the
        // closing brace of this block closes the sheet.
        ProviderSubscription sheet = container->listen(editHistoryProvider("m1"), [] {});
        EditHistoryNotifier& history = container->read(editHistoryProvider("m1"));
        ASSERT_TRUE(until([&] { return !history.state().isLoading; }));
        EXPECT_EQ(history.state().error, QString("Failed to fetch edit logs"));

        const QJsonArray logs{
            QJsonObject{{"id", 1},
                        {"edited_by", QJsonObject{{"id", "u2"}, {"name", "Ko Ko"}}},
                        {"from", "before"},
                        {"created_at", "2023-05-01T10:00:00Z"}},
            QJsonObject{{"id", 2}, {"from", "older"}, {"created_at", "not a time"}}};
        h.backend.onJson("GET", "/message/m1/edit-logs", 200, QJsonObject{{"data", logs}});
        history.loadEditLogs();
        EXPECT_TRUE(history.state().isLoading);
        EXPECT_FALSE(history.state().error.has_value());
        ASSERT_TRUE(until([&] { return !history.state().isLoading; }));
        ASSERT_EQ(history.state().entries.size(), 2);
        EXPECT_EQ(history.state().entries.at(0).editor.name, "Ko Ko");
        // Without an editor the names are empty, and an unreadable time becomes now.
        EXPECT_TRUE(history.state().entries.at(1).editor.name.isEmpty());
        EXPECT_EQ(history.state().entries.at(1).createdAt, h.time.now());
    }
    // Lets any clean-up that was due after the last listener left run before the log is opened
    // again.
    h.time.advance(0);
    drainEvents();
    ProviderSubscription reopened = container->listen(editHistoryProvider("m1"), [] {});
    EXPECT_EQ(container->read(editHistoryProvider("m1")).state().entries.size(), 2);
    drainEvents();
    // One request for the failed load and one for the retry; reopening adds none.
    EXPECT_EQ(requests("/message/m1/edit-logs"), 2);
}

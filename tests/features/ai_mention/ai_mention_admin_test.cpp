/*
 * Checks keyword administration from the list notifier up to the settings page, against the fake
 * keyword server. The fixture seeds twenty keywords, five more than a page of 15 holds, and the
 * tests read paging, search and refresh off the GET requests to /keywords together with the
 * notifier's state. Where timing matters, a test holds a reply back or moves virtual time by hand,
 * then spins until the state settles. The form shares its container with the list, so a save in
 * the sheet shows up as a refresh of that list.
 */
#include "ai_mention_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/permission/permission_gate.h"
#include "fake_http_responder.h"
#include "features/ai_mention/domain/repositories/ai_mention_repository.h"
#include "features/ai_mention/presentation/pages/ai_mention_settings_view.h"
#include "features/ai_mention/presentation/providers/ai_mention_form_notifier.h"
#include "features/ai_mention/presentation/providers/ai_mention_list_notifier.h"
#include "features/ai_mention/presentation/widgets/ai_mention_form_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_list_view.h"

#include "framework/state/provider_subscription.h"

#include <QAccessible>
#include <QJsonArray>

namespace {

constexpr char kAdmin[] = "/keywords";

class AiMentionAdminTest : public AiMentionTest {
protected:
    // The override must be in extraOverrides before the base SetUp runs, because that is where the
    // container takes the list over. The keywords come afterwards, since the base SetUp creates
    // the server.
    void SetUp() override {
        extraOverrides.push_back(
            currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; }));
        AiMentionTest::SetUp();
        // One relative word per keyword, which the page test later reads as a count of 1. 15 of
        // the 20 fill the first page and 5 the second.
        for (int i = 1; i <= 20; ++i) {
            server->put(QStringLiteral("k%1").arg(i), QStringLiteral("Keyword %1").arg(i),
                        server->stamp(), {QStringLiteral("w%1").arg(i)});
        }
    }
    // Subscribes to the provider on first use and keeps the subscription in watching, so later
    // calls in the same test read a notifier that is still listened to and add no second
    // subscription.
    AiMentionListNotifier& list() {
        if (!watching) {
            watching = std::make_unique<ProviderSubscription>(
                container->listen(aiMentionListProvider, [] {}));
        }
        return container->read(aiMentionListProvider);
    }
    QList<FakeHttpRequest> adminGets() { return h.backend.requestsTo(kAdmin, "GET"); }

    // Read each time the overridden provider is built, so a change here takes effect once
    // currentPermissionsProvider has been invalidated.
    QSet<QString> permissions{"view_ai_mention", "create_ai_mention", "edit_ai_mention"};
    std::unique_ptr<ProviderSubscription> watching;
};

} // namespace

TEST_F(AiMentionAdminTest, PagesLoadOnceAndAppendUntilTheLastPage) {
    awaitCall(list().ensureLoaded());
    awaitCall(list().ensureLoaded());
    ASSERT_EQ(adminGets().size(), 1) << "a second ensureLoaded does nothing";
    const FakeHttpRequest first = adminGets().first();
    EXPECT_EQ(first.query.queryItemValue("per_page"), "15");
    EXPECT_EQ(first.query.queryItemValue("status"), "active");
    EXPECT_EQ(first.query.queryItemValue("page"), "1");
    EXPECT_FALSE(first.query.hasQueryItem("search"));
    EXPECT_EQ(list().state().items.size(), 15);
    EXPECT_TRUE(list().state().hasMore);
    // Page 2 brings the remaining rows, 15 + 5 = 20, and hasMore turns false. The next loadMore
    // then ends without a request, which leaves the GET count at 2.
    awaitCall(list().loadMore());
    EXPECT_EQ(list().state().items.size(), 20);
    EXPECT_EQ(list().state().currentPage, 2);
    EXPECT_FALSE(list().state().hasMore);
    awaitCall(list().loadMore());
    EXPECT_EQ(adminGets().size(), 2) << "no page after the last";
}

// A search goes out once its text has stood unchanged for 1000 ms of virtual time. Setting a
// different text starts the wait again, while setting the same text does not.
TEST_F(AiMentionAdminTest, TwoSearchChangesWithinASecondMakeOneRequest) {
    awaitCall(list().ensureLoaded());
    // Takes the first load out of the log, so the requests column counts searches alone.
    h.backend.clearRequests();
    struct Step {
        QString text;
        std::int64_t waitMs;
        int requests;
        std::optional<QString> search;
    };
    // "Keyword 1" is replaced after 400 ms and never sent. "Keyword 12" waits 999 ms, is set again
    // without restarting the wait, and goes out 1 ms later. The trailing space trims to the text
    // already searched, so 1500 ms bring nothing new. Clearing the text makes the second request.
    const Step steps[] = {
        {"Keyword 1", 400, 0, std::nullopt}, {"Keyword 12", 999, 0, std::nullopt},
        {"Keyword 12", 1, 1, "Keyword 12"},  {"Keyword 12 ", 1500, 1, std::nullopt},
        {"", 1000, 2, std::nullopt},
    };
    for (const Step& step : steps) {
        list().setSearchQuery(step.text);
        h.advance(step.waitMs);
        // The expected number is a running total over the steps. Waiting for isLoading to drop as
        // well makes sure the reply has reached the state before the items are counted.
        ASSERT_TRUE(SocketHarness::spin([&] {
            return int(adminGets().size()) == step.requests && !list().state().isLoading;
        })) << step.text.toStdString();
        if (step.search) {
            EXPECT_EQ(adminGets().last().query.queryItemValue("search", QUrl::FullyDecoded),
                      *step.search);
            EXPECT_EQ(list().state().items.size(), 1);
        }
    }
    EXPECT_FALSE(adminGets().last().query.hasQueryItem("search")) << "a cleared search";
    EXPECT_EQ(list().state().items.size(), 15);
}

TEST_F(AiMentionAdminTest, ARefreshDuringAPageDropsThatPageAndItsLoadingRow) {
    awaitCall(list().ensureLoaded());
    FakeHttpResponder* held = nullptr;
    // The responder for page 2 is kept instead of answered, which leaves loadMore hanging. Other
    // requests get one new row and a last_page of 2, so the refreshed list still has a page to ask
    // for.
    h.backend.onDeferred("GET", kAdmin, [&](const FakeHttpRequest& request, FakeHttpResponder* r) {
        if (request.query.queryItemValue("page") == "2") {
            held = r;
        } else {
            r->send(FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "x"}, {"name", "Fresh"}}}},
                                 {"meta", QJsonObject{{"current_page", 1}, {"last_page", 2}}}}));
        }
    });
    // Started without awaitCall, which would wait for a reply that this test is itself holding
    // back.
    TaskResult<void> paging(list().loadMore());
    ASSERT_TRUE(SocketHarness::spin([&] { return held != nullptr; }));
    EXPECT_TRUE(list().state().isLoadingMore);
    awaitCall(list().refresh());
    EXPECT_FALSE(list().state().isLoadingMore) << "no loading row left behind";
    ASSERT_EQ(list().state().items.size(), 1);
    held->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "late"}, {"name", "Late"}}}},
                         {"meta", QJsonObject{{"current_page", 2}, {"last_page", 2}}}}));
    // The overtaken call still has to finish. Counting rows before it is done would pass even if
    // the late row were appended a moment later.
    ASSERT_TRUE(SocketHarness::spin([&] { return paging.isDone(); }));
    EXPECT_EQ(list().state().items.size(), 1) << "the overtaken page is dropped";
    server->keywords.clear();
    // Replaces the holding handler, so loadMore is answered at once. Growing from 1 row to 2 shows
    // that the dropped page does not block later ones.
    h.backend.on("GET", kAdmin, [](const FakeHttpRequest&) {
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "p2"}, {"name", "Next"}}}},
                             {"meta", QJsonObject{{"current_page", 2}, {"last_page", 2}}}});
    });
    awaitCall(list().loadMore());
    EXPECT_EQ(list().state().items.size(), 2) << "paging resumes";
}

// Of the statuses tried, create accepts 200 and 201 and update accepts 200 but not 201. Create
// also reads a keyword that stands at the top level of the body instead of under data.
TEST_F(AiMentionAdminTest, ReadingRulesOfTheAdministrationCalls) {
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        bool update;
        std::optional<QString> error;
    };
    const QJsonObject saved{{"data", QJsonObject{{"id", "k1"}, {"name", "Budget"}}}};
    const Case cases[] = {
        {"create answered 201", 201, saved, false, std::nullopt},
        {"create answered 200 without data", 200, QJsonObject{{"id", "k1"}, {"name", "B"}}, false,
         std::nullopt},
        {"update answered 201", 201, saved, true, "Failed to update keyword"},
        {"update answered 200", 200, saved, true, std::nullopt},
        {"create answered 202", 202, saved, false, "Failed to create keyword"},
    };
    for (const Case& c : cases) {
        // Both POST routes get the same answer, so the update flag alone decides which rule a case
        // exercises.
        h.backend.onJson("POST", "/keywords", c.status, c.body);
        h.backend.onJson("POST", "/keywords/{id}", c.status, c.body);
        const Result<AiMention> result =
            c.update ? awaitCall(repository()->updateKeyword("k1", "Budget", {"money"}))
                     : awaitCall(repository()->createKeyword("Budget", {"money"}));
        EXPECT_EQ(result.error(), c.error) << c.what;
    }
    const QJsonObject sent = h.backend.requestsTo("/keywords/k1", "POST").last().jsonObject();
    EXPECT_EQ(sent.value("name").toString(), "Budget");
    EXPECT_EQ(sent.value("relative_words").toArray(), (QJsonArray{"money"}));

    // A relative_words that is not a list makes the page unreadable.
    h.backend.onJson(
        "GET", kAdmin, 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{
                                 {"id", "k1"}, {"name", "Budget"}, {"relative_words", "money"}}}}});
    awaitCall(list().refresh());
    ASSERT_TRUE(list().state().error.has_value());
    // An unreadable body is reported with a text other than the general fetch message, and
    // hasFetched is set although the load failed.
    EXPECT_NE(*list().state().error, "Failed to fetch keywords");
    EXPECT_TRUE(list().state().hasFetched);
}

TEST_F(AiMentionAdminTest, TheFormSubmitsOnlyAChangedCompleteKeywordOnce) {
    const AiMention initial{"k1", "Budget", {"money", "cost"}};
    struct Case {
        const char* what;
        QString name;
        QStringList keys;
        bool editing;
        bool canSubmit;
    };
    // The name is compared after trimming, so " Budget " is no change to "Budget". The words are
    // compared as an ordered list, so swapping "money" and "cost" is a change that can be saved.
    const Case cases[] = {
        {"a new keyword with a name and a word", "Budget", {"money"}, false, true},
        {"no name", "  ", {"money"}, false, false},
        {"no word", "Budget", {}, false, false},
        {"editing without a change", " Budget ", {"money", "cost"}, true, false},
        {"editing the name", "Budget 2025", {"money", "cost"}, true, true},
        {"the same words in another order", "Budget", {"cost", "money"}, true, true},
        {"a word removed", "Budget", {"money"}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AiMentionFormSideSheet::canSubmit(
                      c.name, c.keys, c.editing ? std::optional(initial) : std::nullopt),
                  c.canSubmit)
            << c.what;
    }
    struct Add {
        QString word;
        QStringList expected;
    };
    // The word is trimmed and then compared with case: "money" is a duplicate and "Money" is not.
    // A blank word leaves the list as it was.
    const Add adds[] = {
        {"  profit ", {"money", "cost", "profit"}},
        {"money", {"money", "cost"}},
        {"Money", {"money", "cost", "Money"}},
        {"   ", {"money", "cost"}},
    };
    for (const Add& add : adds) {
        EXPECT_EQ(AiMentionFormSideSheet::addedKey(initial.relativeWords, add.word), add.expected)
            << add.word.toStdString();
    }

    // Through the sheet: a duplicate only clears the field; the save sends trimmed input.
    awaitCall(list().ensureLoaded());
    // Without an initial keyword the sheet creates one, so its save goes to /keywords and not to a
    // path with an id.
    AiMentionFormSideSheet sheet(*container, std::nullopt);
    EXPECT_FALSE(sheet.submitButton()->canPress());
    sheet.nameField()->setText("  Quarterly Target ");
    sheet.keyField()->setText(" Q3 ");
    sheet.onAddKey();
    sheet.keyField()->setText("Q3");
    sheet.onAddKey();
    EXPECT_EQ(sheet.keys(), QStringList{"Q3"});
    EXPECT_TRUE(sheet.keyField()->text().isEmpty());
    ASSERT_TRUE(sheet.submitButton()->canPress());
    sheet.submitButton()->click();
    // The save runs asynchronously after the click. Its POST must have arrived before the body is
    // read, because last() may not be called on an empty list.
    ASSERT_TRUE(
        SocketHarness::spin([&] { return !h.backend.requestsTo("/keywords", "POST").isEmpty(); }));
    const QJsonObject body = h.backend.requestsTo("/keywords", "POST").last().jsonObject();
    EXPECT_EQ(body.value("name").toString(), "Quarterly Target");
    EXPECT_EQ(body.value("relative_words").toArray(), (QJsonArray{"Q3"}));
    // The first GET came from ensureLoaded and the second from the save. The first page is full
    // before and after, so the GET count, not the 15 rows, proves the refresh.
    ASSERT_TRUE(SocketHarness::spin([&] {
        return !container->read(aiMentionFormProvider).state().isSubmitting &&
               list().state().items.size() == 15 && adminGets().size() == 2;
    })) << "the list was refreshed by the save";
}

TEST_F(AiMentionAdminTest, ThePageShowsNamesAndCountsAndCreateOnlyWithItsPermission) {
    struct Case {
        QSet<QString> held;
        bool create;
        bool edit;
    };
    const Case cases[] = {
        {{"view_ai_mention"}, false, false},
        {{"view_ai_mention", "create_ai_mention", "edit_ai_mention"}, true, true},
    };
    for (const Case& c : cases) {
        permissions = c.held;
        // The provider would otherwise keep the set it was built with. Invalidating it before the
        // view is created lets the view start with this case's permissions.
        container->invalidate(currentPermissionsProvider);
        auto view = std::make_unique<AiMentionSettingsView>(*container);
        view->resize(1000, 700);
        view->show();
        // The page shows its list as the body once rows are there, so the accessibility checks
        // below must wait for this.
        ASSERT_TRUE(SocketHarness::spin([&] { return view->shownBody() == view->list(); }));
        EXPECT_EQ(view->createGate()->content() != nullptr, c.create);
        EXPECT_EQ(view->list()->canEdit(), c.edit);
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(view->list());
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->childCount(), 15);
        QAccessibleInterface* row = rows->child(0);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), "Keyword 1");
        EXPECT_EQ(row->text(QAccessible::Description), "1 Words");
        const AiMentionRowGeometry g = view->list()->geometryOf(0);
        // Without the edit permission the row reserves no edit area, so its rectangle is null. The
        // next check keeps the name from running into the count.
        EXPECT_EQ(g.edit.isNull(), !c.edit);
        EXPECT_LT(g.name.right(), g.count.left());
        // The view goes before the next pass changes the permissions, so no view lives through two
        // cases.
        view.reset();
        watching.reset();
        h.time.advance(1);
    }
}

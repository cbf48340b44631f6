/*
 * Checks the start of a personal chat, the parsing of its conversation, the page's error toasts
 * and the naming of the cache tables. The start tests fake the create call, run the init provider
 * on a fake clock and compare the providers it sets on success with those it must leave alone on
 * failure. The model test uses a fixed time for its defaults, and the toast test records the shown
 * texts. The table test compares plain names and needs no fixture.
 */
#include "ask_fixture.h"
#include "core/types/json_fields.h"
#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/data/db/cached_llm_messages_table.h"
#include "features/ask/data/db/cached_llm_sessions_table.h"
#include "features/ask/data/models/chat_conversation_model.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include <QWidget>

using ask::CleanupOption;

namespace {

// The seven retention days are what turns the cleanup option into week in the successful cases.
// The slug is a parameter so that a case can tell its reply apart or send an empty one.
QJsonObject startConversation(const QString& slug = QStringLiteral("ask-u1")) {
    return QJsonObject{{"id", "c-ask"},
                       {"name", "Personal Chat Room"},
                       {"slug", slug},
                       {"created_at", "2024-03-01T08:00:00Z"},
                       {"updated_at", "2024-03-01T08:30:00Z"},
                       {"retention_days", 7}};
}

} // namespace

class AskStartTest : public AskTest {
protected:
    // googletest runs the constructor before SetUp(), so the overrides are queued by the time the
    // base setup runs. The data source lambda dereferences api only when the provider is built,
    // not here.
    AskStartTest() {
        Company company;
        company.id = QStringLiteral("co1");
        extraOverrides.push_back(ask::companyProvider.overrideWithValue(company));
        extraOverrides.push_back(ask::chatRemoteDataSourceProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::ChatRemoteDataSource> {
                return std::make_shared<ask::ChatRemoteDataSourceImpl>(*api, h.time);
            }));
        servePages({});
    }

    void answerCreate(int status, const QJsonValue& body) {
        // Status and body are captured by copy because the handler outlives this call. The method
        // runs once per case, so the handler set last has to be the one that answers.
        h.backend.on("POST", "/conversation/create/ask", [status, body](const FakeHttpRequest&) {
            return status == 204 ? FakeHttpReply::empty(204) : FakeHttpReply::json(status, body);
        });
    }

    // Watches the start until it has settled, as the page does.
    AsyncValue<std::optional<QString>> runStart() {
        // As the page's retry does: the next watch runs the start anew.
        container->invalidate(ask::personalChatInitProvider);
        // The subscription lives until the function returns, so the provider stays in use while
        // the start runs and when its final state is read.
        auto sub = container->listen(ask::personalChatInitProvider,
                                     [](const AsyncValue<std::optional<QString>>&) {});
        const auto settled = [this] {
            return !container->read(ask::personalChatInitProvider).state().isLoading();
        };
        // The result of until() is not checked here. A start that never settles comes back as
        // loading, and the callers' assertions on a value or an error then fail.
        until([&] {
            // Runs what is due now without moving the time, so the twenty-second limit cannot be
            // reached however often the loop turns.
            h.time.advance(0);
            return settled();
        });
        return container->read(ask::personalChatInitProvider).state();
    }

    std::optional<QString> slugNow() {
        return container->read(ask::personalChatSlugProvider).state();
    }
    // The message for the user is kept in the company's chat list, apart from the error of the
    // start itself, so a test has to check both.
    std::optional<QString> listError() {
        return container->read(ask::askChatListProvider("co1")).state().error;
    }
};

TEST_F(AskStartTest, AStartedChatSetsTheProvidersAndARefusedOneKeepsTheEarlierOnes) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        // Empty means that the start is expected to fail, and selects the branch of checks in the
        // loop below.
        std::optional<QString> slug;
        CleanupOption cleanup;
        std::optional<QString> error;
    };
    // Successful replies are read with or without a "data" wrapper. Among the failures, a server
    // message is passed on, a 204 gives a fixed text and a body that cannot be read gives the
    // general one. An empty slug fails too, but leaves no message in the list.
    const QList<Case> cases{
        {"201 with data", 201, QJsonObject{{"data", startConversation()}}, "ask-u1",
         CleanupOption::week, std::nullopt},
        {"200 without data", 200, startConversation("ask-bare"), "ask-bare", CleanupOption::week,
         std::nullopt},
        {"204", 204, QJsonValue(), std::nullopt, CleanupOption::month,
         "Failed to create personal chat room"},
        {"500", 500, QJsonObject{{"message", "boom"}}, std::nullopt, CleanupOption::month, "boom"},
        {"no slug", 200, QJsonObject{{"data", QJsonObject{{"id", "c"}, {"name", "n"}}}},
         std::nullopt, CleanupOption::month, "Something went wrong. Please try again."},
        {"bad date", 200,
         QJsonObject{
             {"data",
              QJsonObject{{"id", "c"}, {"name", "n"}, {"slug", "s"}, {"created_at", "yesterday"}}}},
         std::nullopt, CleanupOption::month, "Something went wrong. Please try again."},
        {"empty slug", 200, QJsonObject{{"data", startConversation("")}}, std::nullopt,
         CleanupOption::month, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one container, so the state is reset each time. The values differ from
        // those a success sets: "earlier" from both slugs, false from true, month from week. An
        // unwanted change or a missing one is therefore visible.
        container->read(ask::personalChatSlugProvider).set(QStringLiteral("earlier"));
        container->read(ask::selectedChatProvider).set(QStringLiteral("earlier"));
        container->read(ask::personalChatCreatedProvider).set(false);
        container->read(ask::cleanupOptionProvider).set(CleanupOption::month);
        answerCreate(c.status, c.body);

        const AsyncValue<std::optional<QString>> result = runStart();
        // Also compared when no error is expected. The empty slug case runs right after one that
        // left a message, so an old message must not outlive its run.
        EXPECT_EQ(listError(), c.error);
        if (c.slug) {
            ASSERT_TRUE(result.hasValue());
            EXPECT_EQ(*result.value(), *c.slug);
            EXPECT_EQ(slugNow(), c.slug);
            EXPECT_EQ(container->read(ask::selectedChatProvider).state(), c.slug);
            EXPECT_TRUE(container->read(ask::personalChatCreatedProvider).state());
        } else {
            ASSERT_TRUE(result.hasError());
            // The start reports the same text for each failing case; what went wrong is told only
            // by the list's error above.
            EXPECT_EQ(result.error().message, "Personal chat initialization failed");
            EXPECT_EQ(slugNow(), "earlier");
            EXPECT_EQ(container->read(ask::selectedChatProvider).state(), "earlier");
            EXPECT_FALSE(container->read(ask::personalChatCreatedProvider).state());
        }
        EXPECT_EQ(container->read(ask::cleanupOptionProvider).state(), c.cleanup);
    }
    // The body sent does not depend on the case, so looking at the first request is enough. "co1"
    // comes from the company override in the constructor.
    const QJsonObject sent = h.backend.requestsTo("/conversation/create/ask").first().jsonObject();
    EXPECT_EQ(
        sent,
        (QJsonObject{{"type", "private"}, {"name", "Personal Chat Room"}, {"company_id", "co1"}}));
    // Every run sent its own call; none was retried.
    EXPECT_EQ(requests("/conversation/create/ask"), 7);
}

TEST_F(AskStartTest, AnUnansweredCreateTimesOutAfterTwentySeconds) {
    hold("POST", "/conversation/create/ask");
    auto sub = container->listen(ask::personalChatInitProvider,
                                 [](const AsyncValue<std::optional<QString>>&) {});
    // The clock is advanced by zero so that work already due can run and send the request, while
    // the full twenty seconds are still ahead.
    ASSERT_TRUE(until([&] {
        h.time.advance(0);
        return heldCount() == 1;
    }));
    // Tests the limit to the millisecond: at 19999 the start is still loading, and one more makes
    // 20000 and fails it.
    h.time.advance(19999);
    EXPECT_TRUE(container->read(ask::personalChatInitProvider).state().isLoading());
    h.time.advance(1);
    const AsyncValue<std::optional<QString>> result =
        container->read(ask::personalChatInitProvider).state();
    ASSERT_TRUE(result.hasError());
    EXPECT_EQ(listError(), "Failed to create personal chat room: the request timed out after 20 "
                           "seconds");
    // The late answer changes nothing.
    release(0, 200, QJsonObject{{"data", startConversation()}});
    drainEvents();
    EXPECT_EQ(slugNow(), std::nullopt);
}

TEST_F(AskStartTest, WithoutACompanyNothingIsCreated) {
    extraOverrides.clear();
    // A new container takes the place of the one from the setup, with a company provider that
    // holds no company. It still runs on the fake clock, which runStart() advances.
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            ask::companyProvider.overrideWithValue(std::optional<Company>())},
        &h.time);
    const AsyncValue<std::optional<QString>> result = runStart();
    // Having no company is not a failure: the start settles with a value, and that value is an
    // empty slug.
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), std::nullopt);
    // Looks at requests to the whole backend, not just the create path, so a call to another
    // endpoint would be noticed as well.
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

TEST(AskConversationModelTest, ReadsDefaultsAndRejectsMissingOrBadFields) {
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 3), Qt::UTC);
    const QJsonObject base{{"id", "c1"}, {"name", "Room"}, {"slug", "s1"}};
    // Parses a copy of the smallest valid object with some fields added or overwritten, so one
    // call changes nothing for the next. Missing dates are filled from the fixed time.
    const auto with = [&](const QJsonObject& extra) {
        QJsonObject json = base;
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            json.insert(it.key(), it.value());
        }
        return ask::ChatConversationModel::fromJson(json, now);
    };
    struct Retention {
        QJsonValue value;
        CleanupOption option;
    };
    // 7 gives week, also when it arrives as a double, and 30 gives month. Another number, such as
    // 14, or a null gives none rather than the nearest option.
    for (const Retention& r :
         {Retention{7.0, CleanupOption::week}, Retention{30, CleanupOption::month},
          Retention{14, CleanupOption::none}, Retention{QJsonValue(), CleanupOption::none}}) {
        EXPECT_EQ(ask::cleanupOptionForRetention(with({{"retention_days", r.value}}).retentionDays),
                  r.option);
    }
    const ask::ChatConversationModel bare = with({{"created_at", "2024-02-01T10:00:00Z"}});
    EXPECT_EQ(bare.lastMessage, "");
    // The timestamp is the text of created_at as it was sent. updated_at is missing here and falls
    // back to the given time.
    EXPECT_EQ(bare.timestamp, "2024-02-01T10:00:00Z");
    EXPECT_TRUE(bare.supportsVision);
    EXPECT_FALSE(bare.isOnline);
    EXPECT_EQ(bare.updatedAt, now);
    // Without created_at the timestamp is the given time written in local time, so the expected
    // text is computed instead of spelled out.
    EXPECT_EQ(with({}).timestamp, now.toLocalTime().toString(Qt::ISODateWithMs));
    for (const auto& [kind, preview] : std::vector<std::pair<QString, QString>>{
             {"audio", "Audio"}, {"image", "Photo"}, {"file", "File"}, {"text", ""}}) {
        EXPECT_EQ(with({{"latest_message", QJsonObject{{"message", ""}, {"message_type", kind}}}})
                      .lastMessage,
                  preview);
    }
    // Removes one key at a time, so that each is shown to be required by itself.
    for (const char* key : {"id", "name", "slug"}) {
        QJsonObject json = base;
        json.remove(key);
        EXPECT_THROW(ask::ChatConversationModel::fromJson(json, now), JsonShapeError) << key;
    }
    // A missing date falls back to the given time, but one that is present and cannot be parsed is
    // an error.
    EXPECT_THROW(with({{"updated_at", "soon"}}), JsonShapeError);
    // The written keys are its own.
    const QJsonObject written = with({{"unseen_messages_count", 3}, {"photo", "p.png"}}).toJson();
    EXPECT_EQ(written.value("unread_count").toInt(), 3);
    EXPECT_EQ(written.value("avatar_url").toString(), "p.png");
    // The count is read from "unseen_messages_count" but written as "unread_count", so the 3 comes
    // back as 0. The output of toJson() does not restore the count when it is given to fromJson().
    EXPECT_EQ(ask::ChatConversationModel::fromJson(written, now).unreadCount, 0);
}

// AppToast holds its overlay service and time source statically, so they outlast a test. They are
// set to this fixture's objects and cleared again in TearDown(), before those objects are
// destroyed; otherwise later tests would be left with dangling pointers.
class AskPageResourcesTest : public AskTest {
protected:
    void SetUp() override {
        AskTest::SetUp();
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
    }
    void TearDown() override {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        AskTest::TearDown();
    }
    RecordingToasts toasts;
};

TEST_F(AskPageResourcesTest, AStreamErrorSetTwiceToOneTextToastsOnce) {
    servePages({});
    QWidget page;
    auto* resources = new ask::AskPageResources(*container, &page);
    resources->showLlmChat(QStringLiteral("cfg1"));
    // Showing the same configuration again must reuse its entry, hence one id below.
    resources->showLlmChat(QStringLiteral("cfg1"));
    EXPECT_EQ(resources->shownConfigIds().size(), 1);
    // Returns all texts recorded so far, not just the new ones, so the sizes below add up: 1 after
    // the first error, 1 for its repeat, 1 after clearing, 2 when it is set again.
    const auto toastsAfter = [&](std::optional<QString> previous, std::optional<QString> next) {
        // Past the toasts' own repeat guard (the live toast's timer starts after its first
        // frame), so only the listener decides.
        drainEvents();
        h.time.advance(5000);
        resources->toastStreamError(previous, next);
        return toasts.texts();
    };
    // The code is made readable for the toast by turning its underscore into a space.
    EXPECT_EQ(toastsAfter(std::nullopt, QStringLiteral("stream_failed")),
              QStringList{"stream failed"});
    EXPECT_EQ(toastsAfter(QStringLiteral("stream_failed"), QStringLiteral("stream_failed")).size(),
              1);
    EXPECT_EQ(toastsAfter(QStringLiteral("stream_failed"), std::nullopt).size(), 1);
    // The same text toasts again here because the error was cleared in between; it is the change
    // from the previous value that counts.
    EXPECT_EQ(toastsAfter(std::nullopt, QStringLiteral("stream_failed")).size(), 2);
}

TEST(AskCachedTablesTest, NameTheirColumnsKeysAndTheIncomingRow) {
    // QStringList compares in order, so moving a column fails this check just as renaming one
    // does.
    EXPECT_EQ(CachedLlmSessionsTable::columnNames(),
              (QStringList{"session_id", "provider", "llm_config_id", "title", "updated_at",
                           "raw_json", "cached_at"}));
    EXPECT_EQ(CachedLlmMessagesTable::columnNames(),
              (QStringList{"message_id", "session_id", "created_at", "raw_json", "cached_at"}));
    EXPECT_EQ(CachedLlmSessionsTable::primaryKey(), QStringList{"session_id"});
    EXPECT_EQ(CachedLlmMessagesTable::primaryKey(), QStringList{"message_id"});
    EXPECT_EQ(CachedLlmSessionsTable::qualified("title"), "cached_llm_sessions.title");
    // In an SQLite upsert, "excluded" names the row that was to be inserted. An alias given to
    // qualified() takes the place of the table name.
    EXPECT_EQ(CachedLlmMessagesTable::qualified("raw_json", CachedLlmMessagesTable::excludedAlias),
              "excluded.raw_json");
}

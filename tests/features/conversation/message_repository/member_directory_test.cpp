/*
 * Exercises how the message repository turns the member ids inside messages into names and
 * avatars, using a member directory kept for each conversation. The tests answer the
 * mentionable-users endpoints from a fake backend, let the repository load or repair its
 * directory, then check hydrated messages, resolved members, the stored cursor and the number of
 * requests sent. The work is asynchronous, so a test awaits a task or spins until a condition
 * holds before it counts anything. The memo over the directory is passed by advancing the
 * fixture's clock instead of waiting.
 */
#include "message_repository_fixture.h"

#include "base_repositories/local_persistence/disk_full_notice.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include <SQLiteCpp/Database.h>

#include <QPointer>
#include <QSignalSpy>

namespace {

// The start of this id must stay "0b7e1234": the message fixture mentions it in the cut form
// "0b7e1234...", which is matched by prefix.
constexpr char fullId[] = "0b7e1234-aaaa-bbbb-cccc-000000000001";

// The update times rise down the list, so 09:02 is the newest and is the one expected as the
// cursor after a full load.
QJsonArray directoryMembers() {
    return {mentionableUser("u1", "Aye", "aye.png", "2024-05-01T09:00:00Z"),
            mentionableUser("u2", "Bo", "bo.png", "2024-05-01T09:01:00Z"),
            mentionableUser(fullId, "Cee", "cee.png", "2024-05-01T09:02:00Z")};
}

// Members whose rows need more room than the database's first pages have.
QJsonArray manyMembers() {
    QJsonArray users = directoryMembers();
    // With the three members above this makes 43, the count the full-disk test expects. The padded
    // names alone take 40 x 300 = 12,000 characters.
    for (int i = 0; i < 40; ++i) {
        users.append(mentionableUser(QStringLiteral("x%1").arg(i),
                                     QStringLiteral("Member %1 ").arg(i) + QString(300, 'n'),
                                     "x.png", "2024-05-01T08:00:00Z"));
    }
    return users;
}

} // namespace

using MemberDirectoryTest = MessageRepoTest;

TEST_F(MemberDirectoryTest, HydrationFillsNamesAndAvatarsFromTheDirectory) {
    serveMembers(directoryMembers());
    // Fills the directory first; hydrating against an empty one would start a repair and leave the
    // names blank.
    ASSERT_TRUE(await(repo->getMentionableUsers(slug)).isSuccess());
    const ChatMessageModel message =
        ChatMessageModel::fromJson(messageRepoFixture("message_with_member_ids.json"));
    // Guards the fixture: it must hold one whole id and one cut id, or the mention checks below
    // would not cover both ways of matching.
    ASSERT_EQ(message.bodyMentionIds, (QStringList{"u2", "0b7e1234..."}));

    const QList<ChatMessageModel> hydrated =
        await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));

    ASSERT_EQ(hydrated.size(), 1);
    const ChatMessageModel& m = hydrated[0];
    EXPECT_EQ(m.senderAvatar, QStringLiteral("aye.png"));
    // The sender gains an avatar but keeps the name the message came with, and the raw JSON stays
    // as it was received.
    EXPECT_EQ(m.senderName, message.senderName);
    EXPECT_EQ(m.rawJson, message.rawJson);
    ASSERT_EQ(m.seenBy.size(), 1);
    EXPECT_EQ(m.seenBy[0].name, QStringLiteral("Bo"));
    EXPECT_EQ(m.seenBy[0].profile, QStringLiteral("bo.png"));
    EXPECT_TRUE(m.seenBy[0].seenTime.has_value());
    ASSERT_EQ(m.mentions.size(), 2);
    EXPECT_EQ(m.mentions[0], (MessageMention{"u2", "Bo", QString("bo.png")}));
    // A cut id resolves to the one member whose id starts with it.
    EXPECT_EQ(m.mentions[1], (MessageMention{fullId, "Cee", QString("cee.png")}));
    ASSERT_EQ(m.reactions.size(), 2);
    EXPECT_EQ(m.reactions[0].name, QStringLiteral("Bo"));
    EXPECT_EQ(m.reactions[0].profile, QStringLiteral("bo.png"));
    // An author the directory does not know keeps the reaction's own name.
    EXPECT_EQ(m.reactions[1].name, QStringLiteral("Ghost"));

    EXPECT_EQ(await(repo->resolveMember(slug, "u2")),
              (MemberIdentity{"u2", "Bo", QString("bo.png")}));
    EXPECT_FALSE(await(repo->resolveMember(slug, "nobody")).has_value());
}

TEST_F(MemberDirectoryTest, AnEmptyDirectoryStartsOneRepairThatAnnounces) {
    int listRequests = 0;
    // Holding the responder without replying keeps the repair in flight across all three
    // hydrations.
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred("GET", QStringLiteral("/conversation/%1/mentionable-users").arg(slug),
                         [&](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             ++listRequests;
                             held = responder;
                         });
    QSignalSpy refreshed(&repo->directoryRefreshes(), &MemberDirectoryRefreshes::refreshed);
    const ChatMessageModel message =
        ChatMessageModel::fromJson(messageRepoFixture("message_with_member_ids.json"));

    // Three hydrations while the directory is empty and its repair is out: names stay
    // empty and no second repair starts.
    for (int i = 0; i < 3; ++i) {
        const auto bare = await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));
        EXPECT_EQ(bare[0].seenBy[0].name, QString()) << i;
        // Hydration returns without waiting for the repair, so the first pass spins until the
        // request reaches the backend. Later passes find the responder already held.
        ASSERT_TRUE(spinUntil([&] { return !held.isNull(); }));
        h.time.advance(6000); // past the memo: the directory is read again
    }
    EXPECT_EQ(repo->directoryRepairsInFlight(), 1);
    held->send(FakeHttpReply::json(200, QJsonObject{{"data", directoryMembers()}}));

    ASSERT_TRUE(spinUntil([&] { return refreshed.count() > 0; }));
    EXPECT_EQ(listRequests, 1);
    EXPECT_EQ(refreshed.count(), 1);
    // The signal carries the conversation's slug, which lets a listener tell whose names changed.
    EXPECT_EQ(refreshed.first().first().toString(), QString::fromLatin1(slug));

    // After the announcement, re-hydration finds the members.
    const auto again = await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));
    EXPECT_EQ(again[0].seenBy[0].name, QStringLiteral("Bo"));
}

TEST_F(MemberDirectoryTest, ARepairThatFindsNobodyAnnouncesNothing) {
    serveMembers(QJsonArray());
    QSignalSpy refreshed(&repo->directoryRefreshes(), &MemberDirectoryRefreshes::refreshed);
    await(repo->hydrateMessages(QList<ChatMessageModel>{ChatMessageModel::fromJson(
                                    messageRepoFixture("message_with_member_ids.json"))},
                                slug));
    // The repair outlives the awaited hydration, so wait for it to end. The request count below
    // shows that it really ran.
    ASSERT_TRUE(spinUntil([&] { return repo->directoryRepairsInFlight() == 0; }));
    // Listeners may hydrate again on an announcement, so announcing an empty result could set off
    // repair after repair.
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(
        h.backend.requestsTo(QStringLiteral("/conversation/%1/mentionable-users").arg(slug)).size(),
        1);
}

TEST_F(MemberDirectoryTest, ConcurrentMentionableLoadsOfOneConversationShareOneRequest) {
    serveMembers(directoryMembers());
    // Both loads are created before either is waited for, so the second arrives while the first is
    // unfinished. Awaiting them in turn would not test sharing.
    TaskResult<Result<QList<MentionableUser>>> first(repo->getMentionableUsers(slug));
    TaskResult<Result<QList<MentionableUser>>> second(repo->getMentionableUsers(slug));
    ASSERT_TRUE(spinUntil([&] { return first.isDone() && second.isDone(); }));
    EXPECT_EQ(first.get().valueOrThrow().size(), 3);
    EXPECT_EQ(second.get().valueOrThrow().size(), 3);
    EXPECT_EQ(
        h.backend.requestsTo(QStringLiteral("/conversation/%1/mentionable-users").arg(slug)).size(),
        1);
    // The newest update time became the cursor, as the server wrote it.
    EXPECT_EQ(await(repo->getCachedMentionableUsersCursor(slug)),
              (MentionableUsersCursor{"2024-05-01T09:02:00Z", ""}));
}

TEST_F(MemberDirectoryTest, AChangedCheckDrainsTheDeltaIntoTheDirectory) {
    serveMembers(directoryMembers());
    ASSERT_TRUE(await(repo->getMentionableUsers(slug)).isSuccess());
    // Reads u2 once so that it is in the memo; otherwise the last lookup would not show that the
    // memo was dropped.
    ASSERT_TRUE(await(repo->resolveMember(slug, "u2")).has_value());
    // This time is later than the cursor left by the full load, 2024-05-01T09:02:00Z, so the next
    // load goes on to fetch the delta.
    h.backend.onJson(
        "GET", QStringLiteral("/conversation/%1/mentionable-users/check").arg(slug), 200,
        QJsonObject{{"data", QJsonObject{{"latest_updated_at", "2024-05-02T00:00:00Z"}}}});
    QJsonObject removed = mentionableUser("u2", "Bo", "bo.png", "2024-05-02T00:00:00Z");
    removed.insert("is_removed", true);
    // One page with has_next false ends the drain. It removes u2, which takes the list from three
    // members to two.
    h.backend.onJson("GET", QStringLiteral("/conversation/%1/mentionable-users/sync").arg(slug),
                     200,
                     QJsonObject{{"data", QJsonObject{{"data", QJsonArray{removed}},
                                                      {"has_next", false},
                                                      {"next_since", "2024-05-02T00:00:00Z"},
                                                      {"next_since_id", "u2"}}}});

    const auto users = await(repo->getMentionableUsers(slug));

    ASSERT_TRUE(users.isSuccess());
    EXPECT_EQ(users.data()->size(), 2);
    // The delta page dropped the memo: u2 is gone at once, not 5 s later.
    EXPECT_FALSE(await(repo->resolveMember(slug, "u2")).has_value());
    // Both halves of the cursor come from the delta page's next_since and next_since_id; a full
    // load leaves the id half empty.
    EXPECT_EQ(await(repo->getCachedMentionableUsersCursor(slug)),
              (MentionableUsersCursor{"2024-05-02T00:00:00Z", "u2"}));
}

// The disk is full: the database file may not grow, so the list's cache write fails.
TEST_F(MemberDirectoryTest, AFullDiskKeepsTheReadMembersInMemoryWithoutLoadingThemAgain) {
    RecordingToasts toasts;
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // The notice is given once until rearmed, so an earlier showing in the same process must not
    // use it up.
    DiskFullNotice::rearm();
    await(db->run([](SQLite::Database& d) {
        // Capping the database at its present page count makes SQLite fail any write that needs
        // one more page, while reads still work.
        const int pages = d.execAndGet("PRAGMA page_count").getInt();
        d.exec("PRAGMA max_page_count = " + std::to_string(pages));
    }));
    serveMembers(manyMembers());
    const QString path = QStringLiteral("/conversation/%1/mentionable-users").arg(slug);
    const ChatMessageModel message =
        ChatMessageModel::fromJson(messageRepoFixture("message_with_member_ids.json"));
    // As the open conversation does: every announcement hydrates its messages again.
    std::vector<std::unique_ptr<TaskResult<QList<ChatMessageModel>>>> rehydrations;
    QObject::connect(
        &repo->directoryRefreshes(), &MemberDirectoryRefreshes::refreshed, [&](const QString&) {
            // Keeps each task alive until the test ends, and the vector's size doubles as the
            // number of announcements.
            rehydrations.push_back(std::make_unique<TaskResult<QList<ChatMessageModel>>>(
                repo->hydrateMessages(QList<ChatMessageModel>{message}, slug)));
        });

    await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));
    for (int i = 0; i < 5; ++i) {
        // The condition never holds, so this runs the event loop for the full 100 ms and gives an
        // unwanted repair time to send its request.
        spinUntil([] { return false; }, 100);
        h.time.advance(6000); // past the directory's memo
        await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));
    }
    spinUntil([] { return false; }, 100);

    // Six hydrations, five of them after the memo ran out, still cost one request, because the
    // members read are kept although storing them failed.
    EXPECT_EQ(h.backend.requestsTo(path).size(), 1);
    EXPECT_LE(rehydrations.size(), 1u);
    EXPECT_TRUE(await(mentionable->getMentionableUsers(slug)).isEmpty()); // nothing was stored
    const auto named = await(repo->hydrateMessages(QList<ChatMessageModel>{message}, slug));
    EXPECT_EQ(named[0].seenBy[0].name, QStringLiteral("Bo"));
    // All 43 members (3 + 40) come back while the store is empty.
    EXPECT_EQ(await(repo->getMentionableUsers(slug)).valueOrThrow().size(), 43);

    // The server asks for a fresh list: it is read, fails to be stored again, and the user
    // was told about the full disk only the first time.
    MentionableUsersCheckResult reset;
    // A reset makes the repository fetch the whole list again, which raises the request count from
    // 1 to 2.
    reset.reset = true;
    EXPECT_EQ(await(repo->applyMentionableUsersCheckResult(reset, slug)).valueOrThrow().size(), 43);
    // With the repeat filter out of the way, a second notice would show up in the recorded texts,
    // so a single entry means none was raised.
    h.time.advance(3000); // past the toasts' repeat filter
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(h.backend.requestsTo(path).size(), 2);
    EXPECT_EQ(toasts.texts(),
              QStringList{AppLocalizations::orEnglish(nullptr).shellTexts().disk_full_not_saved()});

    // Both pointers are registered globally and would outlive the local recorder and the fixture's
    // clock, so they are cleared before the test returns.
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

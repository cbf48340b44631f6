/*
 * Checks the app's note and tag clients against the seeded dev backend: paging, filters, tag
 * names, note passwords and syncing. A world struct signs a user in, unwraps results through one
 * helper for expected successes and one for expected failures, and posts to a debug route that
 * changes notes behind the client's back. Each test seeds its own world, so the exact counts hold
 * at its start. Within a test, later steps often depend on earlier writes.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/tag/data/datasources/tag_remote_datasource.h"
#include "test_dirs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in to Shwe Pyi, and the loopback notes control.
struct NotesWorld {
    // The token has to be in place before the first client call, which is why sign-in happens here
    // and not in the tests.
    NotesWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("notes-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // Unwraps a call that should succeed. On failure it records the error text and returns T{}, so
    // the test goes on with an empty value and T must be default constructible.
    template <class T> T ok(QCoro::Task<Result<T>> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result && result->isSuccess())
            << (result ? result->error().value_or("").toStdString() : "");
        return result && result->isSuccess() ? *result->data() : T{};
    }
    // Unwraps a call that should be refused. An unexpected success normally yields an empty string
    // and a timeout yields its own text, so comparing with an error code fails in both cases.
    template <class T> QString failure(QCoro::Task<Result<T>> task) {
        auto result = runTask(std::move(task), 10000);
        return result ? result->error().value_or(QString()) : QStringLiteral("did not finish");
    }
    // Reads two pages, enough for the 45 seeded notes at 30 a page. Notes on a third page would be
    // left out.
    QList<Note> allNotes() {
        QList<Note> notes = ok(remote.getNotes(1, std::nullopt, {})).data;
        notes += ok(remote.getNotes(2, std::nullopt, {})).data;
        return notes;
    }
    // Posts to the debug route without going through the client and returns the HTTP status, so
    // callers can tell whether the change was accepted.
    int poke(const QJsonObject& body) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.url("/debug/notes")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        spinUntil([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    TestDirs dirs;
    ApiHarness h;
    NoteRemoteDatasource remote{*h.service};
    TagRemoteDatasource tags{*h.service};
};

} // namespace

TEST(DevNotesContract, ShwePyiHoldsFortyFiveNotesOnTwoPages) {
    NotesWorld w;
    const NotePage first = w.ok(w.remote.getNotes(1, std::nullopt, {}));
    EXPECT_EQ(first.data.size(), 30);
    EXPECT_TRUE(first.hasNext());
    const NotePage second = w.ok(w.remote.getNotes(2, std::nullopt, {}));
    EXPECT_EQ(second.data.size(), 15);
    EXPECT_FALSE(second.hasNext());

    int pinned = 0;
    int pinnedWithTime = 0;
    int locked = 0;
    int plain = 0;
    for (const Note& note : first.data + second.data) {
        // A bool adds 0 or 1, so these lines count the matching notes.
        pinned += note.isPinned;
        pinnedWithTime += note.isPinned && note.pinnedAt.has_value();
        // Locked notes must be taken out first: their empty body is no JSON array either, so the
        // two of them would raise plain from 1 to 3.
        if (note.isLocked) {
            ++locked;
            EXPECT_TRUE(note.context.isEmpty()) << "a locked body stays on the server";
        } else if (!QJsonDocument::fromJson(note.context.toUtf8()).isArray()) {
            ++plain;
        }
        EXPECT_FALSE(note.tags.isEmpty());
        EXPECT_TRUE(note.tags.first().createdBy);
    }
    // Three with their pin time, one pinned before pin times were kept.
    EXPECT_EQ(pinned, 4);
    EXPECT_EQ(pinnedWithTime, 3);
    EXPECT_EQ(locked, 2);
    EXPECT_EQ(plain, 1);
    const QList<Tag> tagList = w.ok(w.tags.getTags(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(tagList.size(), 11);

    // Search over title and body, and the tag filter.
    EXPECT_EQ(w.ok(w.remote.getNotes(1, QStringLiteral("gate code"), {})).data.size(), 1);
    const QString tagId = *tagList.first().id;
    for (const Note& note : w.ok(w.remote.getNotes(1, std::nullopt, {tagId})).data) {
        // contains compares with Tag's own equality, so this relies on a Tag holding just the id
        // being equal to the full one.
        EXPECT_TRUE(note.tags.contains(Tag{.id = tagId}));
    }
}

TEST(DevNotesContract, TagsAreSearchedCreatedAndRenamedWithDuplicatesRefused) {
    NotesWorld w;
    const QList<Tag> all = w.ok(w.tags.getTags(std::nullopt, std::nullopt, std::nullopt));
    int uncredited = 0;
    int undated = 0;
    for (const Tag& tag : all) {
        // Creator and date are optional in a tag, and the client must keep such rows instead of
        // dropping them: three lack a creator and one a usable date.
        uncredited += !tag.createdBy.has_value();
        undated += !tag.createdAt.has_value();
    }
    EXPECT_EQ(uncredited, 3);
    EXPECT_EQ(undated, 1) << "one row's date is not a date";

    EXPECT_EQ(w.ok(w.tags.getTags(std::nullopt, std::nullopt, QStringLiteral("fin"))).size(), 1);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(w.ok(w.tags.getTags(today, std::nullopt, std::nullopt)).isEmpty())
        << "every seeded tag is older";

    EXPECT_EQ(w.failure(w.tags.createTag(QStringLiteral("finance"))),
              QStringLiteral("note_tag_already_exists"));
    const Tag made = w.ok(w.tags.createTag(QStringLiteral("Travel")));
    ASSERT_TRUE(made.id);
    // Both ends of the date range are today, so the range includes its last day and finds the tag
    // just made.
    EXPECT_EQ(w.ok(w.tags.getTags(today, today, QStringLiteral("trav"))).size(), 1);
    // Renaming goes through the same duplicate check as creating and gives the same code.
    EXPECT_EQ(w.failure(w.tags.updateTag(*made.id, QStringLiteral("Ideas"))),
              QStringLiteral("note_tag_already_exists"));
    EXPECT_EQ(w.ok(w.tags.updateTag(*made.id, QStringLiteral("travel"))).name,
              QStringLiteral("travel"))
        << "its own name in other capitals is no duplicate";
}

TEST(DevNotesContract, PinsAreCheckedByTheServer) {
    NotesWorld w;
    QString lockedId;
    QString openId;
    for (const Note& note : w.allNotes()) {
        (note.isLocked ? lockedId : openId) = note.id;
    }
    ASSERT_FALSE(lockedId.isEmpty());
    EXPECT_EQ(w.failure(w.remote.unlockNote(lockedId, "000000")),
              QStringLiteral("invalid_note_password"));
    // The answer to a correct unlock carries the body that the list holds back.
    EXPECT_FALSE(w.ok(w.remote.unlockNote(lockedId, "123456")).context.isEmpty());

    // The first argument is the current password, and nullopt says there is none yet.
    EXPECT_TRUE(w.ok(w.remote.setNotePassword(std::nullopt, openId, "246810")).isLocked);
    EXPECT_EQ(w.failure(w.remote.setNotePassword(QStringLiteral("111111"), openId, "135790")),
              QStringLiteral("invalid_note_password"));
    // The refused attempt must have changed nothing, because the earlier password is still
    // accepted here.
    EXPECT_TRUE(
        w.ok(w.remote.setNotePassword(QStringLiteral("246810"), openId, "135790")).isLocked);
    // The password comes before the id here, the reverse of unlockNote.
    const Note opened = w.ok(w.remote.removeNotePassword("135790", openId));
    EXPECT_FALSE(opened.isLocked);
    EXPECT_FALSE(opened.context.isEmpty());
    // pinNote toggles, so two calls in a row give opposite states. C++ does not fix which argument
    // runs first, and the check holds either way.
    EXPECT_NE(w.ok(w.remote.pinNote(openId)).isPinned, w.ok(w.remote.pinNote(openId)).isPinned);
}

TEST(DevNotesContract, ChangesFromAnotherDeviceReachTheCheckAndTheSync) {
    NotesWorld w;
    const NoteCheckResult start = w.ok(w.remote.checkNotes(std::nullopt));
    ASSERT_TRUE(start.latestUpdatedAt);
    EXPECT_FALSE(
        w.ok(w.remote.checkNotes(*start.latestUpdatedAt)).hasChangesSince(*start.latestUpdatedAt));

    // Taken before the edits and kept to the millisecond, so the sync returns just what changed
    // afterwards.
    const QString cursor = start.latestUpdatedAt->toUTC().toString(Qt::ISODateWithMs);
    // The last and first notes are two different ones, and both ids are read before either change
    // is made.
    const QString edited = w.allNotes().last().id;
    const QString deleted = w.allNotes().first().id;
    // The condition is never true, so this waits out its limit and lets the clock move past the
    // cursor before the edits.
    spinUntil([] { return false; }, 20);
    ASSERT_EQ(w.poke({{"action", "edit"}, {"id", edited}, {"title", "Edited elsewhere"}}), 200);
    ASSERT_EQ(w.poke({{"action", "delete"}, {"id", deleted}}), 200);
    EXPECT_TRUE(w.ok(w.remote.checkNotes(*start.latestUpdatedAt)).needToSync.value_or(false));

    const NoteSyncResult sync = w.ok(w.remote.syncNotes(cursor));
    ASSERT_EQ(sync.notes.size(), 1);
    EXPECT_EQ(sync.notes.first().title, QStringLiteral("Edited elsewhere"));
    EXPECT_EQ(sync.deletedIds, QStringList{deleted});
    ASSERT_TRUE(sync.updatedAt);
    // 45 seeded notes less the deleted one; the edit does not alter the count.
    EXPECT_EQ(w.allNotes().size(), 44);

    ASSERT_EQ(w.poke({{"action", "reset"}}), 200);
    // The check hands the reset flag out once: the first call after the reset sees it and the
    // second does not.
    EXPECT_TRUE(w.ok(w.remote.checkNotes(std::nullopt)).reset);
    EXPECT_FALSE(w.ok(w.remote.checkNotes(std::nullopt)).reset) << "only the next check";

    // A note made through the app lands in the same store.
    const Note made = w.ok(w.remote.createNote("[]", {}, "From the call"));
    // Starts from the time the previous sync returned, so the note made since then comes first.
    EXPECT_EQ(w.ok(w.remote.syncNotes(*sync.updatedAt)).notes.first().id, made.id);
}

/*
 * Exercises one report's comment thread through its notifier, with HTTP answers and socket events
 * both faked, and checks the comment ids, busy flags and error in the notifier's state. Most tests
 * begin with openThread, which subscribes to the provider and waits for the first load. HTTP calls
 * are then either answered by a stub or parked with hold until release, which lets a test fix the
 * order of an answer and an event. Events travel over the presence channel of the conversation. A
 * dropped event leaves nothing to wait for, so such cases are followed by a later event whose
 * effect can be seen.
 */
#include "report_page_fixture.h"

#include "core/socket/socket_channels.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_subscription.h"

#include <QJsonDocument>

namespace {

const QString kCommentSlug = QStringLiteral("weekly");
const QString kCommentReport = QStringLiteral("m1");

// Keeps list order and repeats, so comparing the result also catches a misplaced or doubled
// comment: c1 stored twice gives c1, c1 and not c1.
QStringList commentIds(const CommentState& state) {
    QStringList ids;
    for (const CommentResponse& comment : state.comments) {
        ids.append(comment.id);
    }
    return ids;
}

QJsonObject newCommentEvent(const QJsonObject& comment, const QJsonValue& parent) {
    QJsonObject data = comment;
    // Only an undefined parent leaves the comment's fields untouched. A default-constructed
    // QJsonValue is null, not undefined, so it is inserted and the event carries a null
    // message_id.
    if (!parent.isUndefined()) {
        data.insert("message_id", parent);
    }
    return QJsonObject{{"data", data}};
}

} // namespace

class ReportCommentThreadTest : public ReportPageTest {
protected:
    // Opens the thread of m1 in "weekly" with `loaded` as the server's thread.
    CommentNotifier& openThread(const QJsonArray& loaded = {}) {
        openLive(kCommentSlug);
        // The stub has to be in place before the listen call below, because creating the provider
        // already starts the load.
        h.backend.onJson("GET", "/message/m1/comments", 200, QJsonObject{{"data", loaded}});
        // Stored in the fixture so the provider outlives this function. The returned reference is
        // usable only while this subscription keeps the provider alive.
        sheet = container->listen(commentListProvider(key()), [] {});
        CommentNotifier& thread = container->read(commentListProvider(key()));
        EXPECT_TRUE(thread.state().isLoading);
        // EXPECT is used because the ASSERT macros return without a value and cannot compile in a
        // function that returns a reference.
        EXPECT_TRUE(until([&] { return !thread.state().isLoading; }));
        return thread;
    }
    static CommentThreadKey key() { return {kCommentReport, kCommentSlug}; }
    // Counts the handlers of every binder on the channel, not just the thread's own, so callers
    // may need a baseline taken earlier.
    int bound(const QString& event) const {
        return h.service->handlerCount(SocketChannels::presenceChat(kCommentSlug), event);
    }
    // Pushes a marker comment and waits for it: every earlier event has been handled.
    void settleEvents(CommentNotifier& thread, const QString& markerId) {
        // The marker stays in the thread, so it needs an unused id and belongs in any list
        // compared afterwards.
        pushOn(kCommentSlug, "NewComment",
               newCommentEvent(reportComment(markerId, "marker"), kCommentReport));
        ASSERT_TRUE(until([&] { return commentIds(thread.state()).contains(markerId); }));
    }

    // Stands for the open sheet: assigning an empty subscription closes it.
    ProviderSubscription sheet;
};

// The own create and its socket echo may arrive in either order; the thread keeps one copy.
TEST_F(ReportCommentThreadTest, CreateAndItsEventInEitherOrderLeaveOneCopy) {
    CommentNotifier& thread = openThread();

    // The event first, then the answer.
    hold("POST", "/message/m1/comments");
    QCoro::Task<void> first = thread.createComment("hello");
    // Waiting for the parked request guarantees that the event pushed next is handled while the
    // create is still unanswered.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(thread.state().isSending);
    pushOn(kCommentSlug, "NewComment",
           newCommentEvent(reportComment("c1", "hello", "u1"), kCommentReport));
    ASSERT_TRUE(until([&] { return commentIds(thread.state()) == QStringList{"c1"}; }));
    // Index 0 is the only request held. Its answer carries the id c1 that the event already added,
    // so the list must stay at one entry.
    release(0, 201, QJsonObject{{"data", reportComment("c1", "hello", "u1")}});
    ASSERT_TRUE(until([&] { return !thread.state().isSending; }));
    EXPECT_EQ(commentIds(thread.state()), QStringList{"c1"});

    // The answer first, then the event.
    h.backend.onJson("POST", "/message/m1/comments", 201,
                     QJsonObject{{"data", reportComment("c2", "again", "u1")}});
    finish(thread.createComment("again"));
    EXPECT_EQ(commentIds(thread.state()), (QStringList{"c1", "c2"}));
    pushOn(kCommentSlug, "NewComment",
           newCommentEvent(reportComment("c2", "again", "u1"), kCommentReport));
    // A repeated c2 should change nothing, so c3 is what shows that the echo has been processed. A
    // second copy would give c1, c2, c2, c3.
    settleEvents(thread, "c3");
    EXPECT_EQ(commentIds(thread.state()), (QStringList{"c1", "c2", "c3"}));
    EXPECT_FALSE(thread.state().error.has_value());
}

// What a NewComment event must carry to join this thread; the rest is dropped.
TEST_F(ReportCommentThreadTest, NewCommentEventsJoinOnlyTheirOwnThread) {
    CommentNotifier& thread = openThread(QJsonArray{reportComment("c0", "first")});
    struct Case {
        const char* what;
        QJsonValue payload;
        const char* joinsAs; // none when dropped
    };
    // All cases run against one thread in turn, so the survivors add up: c0 from the load, then
    // n1, n3, n4 and finally the marker z9. A null parent is accepted, while a numeric one is
    // dropped, not treated as absent.
    const Case cases[] = {
        {"another report", newCommentEvent(reportComment("x1", "elsewhere"), "m9"), nullptr},
        {"no parent id", newCommentEvent(reportComment("n1", "no parent"), QJsonValue()), "n1"},
        {"numeric parent id", newCommentEvent(reportComment("x2", "numeric"), 1.0), nullptr},
        {"the payload itself, no data",
         QJsonObject{{"id", "n3"}, {"user_id", "u2"}, {"content", "flat"}, {"message_id", "m1"}},
         "n3"},
        {"JSON sent as text",
         QString::fromUtf8(
             QJsonDocument(newCommentEvent(reportComment("n4", "as text"), kCommentReport))
                 .toJson(QJsonDocument::Compact)),
         "n4"},
        {"text that is not JSON", QStringLiteral("{not json"), nullptr},
        {"a list", QJsonArray{reportComment("x5", "listed")}, nullptr},
        {"no id", newCommentEvent(QJsonObject{{"content", "anonymous"}}, kCommentReport), nullptr},
    };
    QStringList expected{"c0"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pushOn(kCommentSlug, "NewComment", c.payload);
        if (c.joinsAs) {
            expected.append(QString::fromUtf8(c.joinsAs));
        }
    }
    settleEvents(thread, "z9");
    expected.append("z9");
    EXPECT_EQ(commentIds(thread.state()), expected);
    // The text names m9, so only the first case can produce it; the count of one shows that a
    // foreign event is logged once.
    EXPECT_EQ(h.countLog("CommentNotifier: Socket NewComment dropped: belongs to thread m9, this "
                         "sheet is m1"),
              1);
}

// CommentModified replaces a known comment in place and ignores unknown ones.
TEST_F(ReportCommentThreadTest, CommentModifiedReplacesOnlyKnownComments) {
    CommentNotifier& thread =
        openThread(QJsonArray{reportComment("c1", "one"), reportComment("c2", "two")});
    const QJsonArray reacts{
        QJsonObject{{"id", "r1"}, {"user_id", "u2"}, {"user_name", "Ko Ko"}, {"type", "👍"}}};
    // Sent ahead of the c1 change on purpose: once that later change is visible, this one has been
    // handled too, and the id check shows that c9 was not added.
    pushOn(kCommentSlug, "CommentModified",
           QJsonObject{{"data", reportComment("c9", "unknown", "u2", reacts)}});
    pushOn(kCommentSlug, "CommentModified",
           QJsonObject{{"data", reportComment("c1", "one, edited", "u2", reacts)}});
    ASSERT_TRUE(until([&] { return thread.state().comments.first().reactions.size() == 1; }));
    EXPECT_EQ(commentIds(thread.state()), (QStringList{"c1", "c2"}));
    EXPECT_EQ(thread.state().comments.first().content, "one, edited");
}

// Closing the sheet unbinds both handlers but leaves the channel to its owner; answers that
// arrive later change nothing.
TEST_F(ReportCommentThreadTest, ClosingUnbindsWithoutUnsubscribingAndDropsLateAnswers) {
    // NewComment may have other handlers on this channel, so it is compared with this baseline.
    // CommentModified is checked as plain 1 and 0.
    const int before = bound("NewComment");
    CommentNotifier& thread = openThread();
    EXPECT_EQ(bound("NewComment"), before + 1);
    EXPECT_EQ(bound("CommentModified"), 1);

    hold("POST", "/message/m1/comments");
    QCoro::Task<void> creating = thread.createComment("late");
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    sheet = ProviderSubscription();
    // Disposal is given a zero-length clock step and a drained event queue before its effects are
    // checked.
    h.time.advance(0);
    drainEvents();
    EXPECT_FALSE(container->exists(commentListProvider(key())));
    EXPECT_EQ(bound("NewComment"), before);
    EXPECT_EQ(bound("CommentModified"), 0);

    // The notifier is gone by now, so `thread` must not be touched; the remaining checks read the
    // backend and the log instead.
    release(0, 201, QJsonObject{{"data", reportComment("c1", "late", "u1")}});
    pushOn(kCommentSlug, "NewComment",
           newCommentEvent(reportComment("c2", "after"), kCommentReport));
    drainEvents();
    h.advance(1000);
    EXPECT_TRUE(h.backend.pusher().isSubscribed(SocketChannels::presenceChat(kCommentSlug)));
    EXPECT_EQ(h.logLines("CommentNotifier: Comment created").size(), 0);
    // Matches on the prefix, so it rules out a line for a dropped event as well as for an accepted
    // one.
    EXPECT_EQ(h.logLines("CommentNotifier: Socket NewComment").size(), 0);
}

// Load, create and edit each run once at a time; a second call is dropped unsent.
TEST_F(ReportCommentThreadTest, BusyFlagsDropSecondCallsOfTheSameKind) {
    CommentNotifier& thread = openThread(QJsonArray{reportComment("c1", "mine", "u1")});
    hold("POST", "/message/m1/comments");
    hold("POST", "/message/m1/comments/c1");
    QCoro::Task<void> a = thread.createComment("one");
    QCoro::Task<void> b = thread.createComment("two");
    QCoro::Task<void> c = thread.editComment("c1", "edited once");
    QCoro::Task<void> d = thread.editComment("c1", "edited twice");
    // Four calls leave two requests, one create and one edit, since each kind has its own flag.
    // The drain that follows gives a wrongly sent third request time to appear before the counts.
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    drainEvents();
    EXPECT_EQ(requests("/message/m1/comments"), 2); // the load and one create
    EXPECT_EQ(requests("/message/m1/comments/c1"), 1);
    EXPECT_TRUE(thread.state().isSending);
    EXPECT_TRUE(thread.state().isEditing);
}

// A failed operation keeps what is shown and reports its message; the thread never reloads
// by itself.
TEST_F(ReportCommentThreadTest, FailuresKeepTheThreadAndSetTheError) {
    openLive(kCommentSlug);
    h.backend.onJson("GET", "/message/m1/comments", 500, QJsonObject{{"message", "down"}});
    sheet = container->listen(commentListProvider(key()), [] {});
    CommentNotifier& thread = container->read(commentListProvider(key()));
    ASSERT_TRUE(until([&] { return !thread.state().isLoading; }));
    EXPECT_TRUE(thread.state().comments.isEmpty());
    ASSERT_TRUE(thread.state().error.has_value());
    thread.clearError();
    EXPECT_FALSE(thread.state().error.has_value());

    h.backend.onJson("GET", "/message/m1/comments", 200,
                     QJsonObject{{"data", QJsonArray{reportComment("c1", "one", "u1")}}});
    finish(thread.loadComments());
    // Accepted by the transport, but not a status the call takes.
    h.backend.onJson("DELETE", "/message/m1/comments/c1", 202, QJsonObject{});
    finish(thread.deleteComment("c1"));
    EXPECT_EQ(commentIds(thread.state()), QStringList{"c1"});
    // The stubbed answer has an empty body, so this text comes from the client.
    EXPECT_EQ(thread.state().error, QString("Failed to delete comment"));

    h.backend.onJson("DELETE", "/message/m1/comments/c1", 204, QJsonValue());
    finish(thread.deleteComment("c1"));
    EXPECT_TRUE(thread.state().comments.isEmpty());
    // clearError was not called after the failed delete, so the successful one must have cleared
    // the error itself.
    EXPECT_FALSE(thread.state().error.has_value());
    // The failed first load and the explicit reload make two; the deletes go to the path of c1 and
    // are not counted here.
    EXPECT_EQ(requests("/message/m1/comments"), 2);
}

// Reactions change the thread only when the server answers, with its copy of the comment.
TEST_F(ReportCommentThreadTest, ReactionsFollowTheServersAnswer) {
    CommentNotifier& thread = openThread(QJsonArray{reportComment("c1", "one")});
    const QJsonArray mine{
        QJsonObject{{"id", "r7"}, {"user_id", "u1"}, {"user_name", "Aye"}, {"type", "🎉"}}};
    h.backend.on("POST", "/message/m1/comments/c1/react", [&](const FakeHttpRequest& request) {
        EXPECT_EQ(request.jsonObject().value("type").toString(), "🎉");
        return FakeHttpReply::json(200,
                                   QJsonObject{{"data", reportComment("c1", "one", "u2", mine)}});
    });
    finish(thread.reactComment("c1", "🎉"));
    // Stops the test here if the list is empty, since first() on an empty list is invalid.
    ASSERT_EQ(thread.state().comments.first().reactions.size(), 1);
    EXPECT_EQ(thread.state().comments.first().reactions.first().id, "r7");

    // The answer holds c1 without reactions, and taking over that copy is what empties the list.
    h.backend.onJson("DELETE", "/message/m1/comments/c1/react/r7", 200,
                     QJsonObject{{"data", reportComment("c1", "one")}});
    finish(thread.removeCommentReact("c1", "r7"));
    EXPECT_TRUE(thread.state().comments.first().reactions.isEmpty());
}

/*
 * Drives the report page's side sheets as widgets: the comment thread, the pending drafts and the
 * edit history. Each test registers the backend's answers, builds a sheet on the fixture's
 * container and window, and waits with `until` while draining events, because replies and rebuilt
 * rows arrive through the event loop. Sheets are deleted by the test itself, before the fixture's
 * TearDown. Where a test opens a second sheet for the same report or conversation, it first
 * advances time by zero and drains, so that the second starts from fresh provider state. Two plain
 * tests cover the static helpers for mentions and the "Edited" mark.
 */
#include "report_page_fixture.h"

#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/permission/permission_gate.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_comment_side_sheet.h"
#include "features/conversation/presentation/report/widgets/report_edit_history_side_sheet.h"
#include "features/conversation/presentation/report/widgets/sub_report_pending_list_side_sheet.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"

#include "framework/state/provider_subscription.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

ChatMessage sheetReport() {
    ChatMessage report;
    report.id = QStringLiteral("m1");
    report.senderId = QStringLiteral("u2");
    report.senderName = QStringLiteral("Ko Ko");
    report.content = QStringLiteral("Stock counted");
    report.createdAt = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC);
    return report;
}

// Ids count from "c1", and only that first comment belongs to the signed-in "u1": a count of 2
// gives one own and one foreign comment, and 0 gives an empty thread.
QJsonArray sheetComments(int count) {
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        rows.append(reportComment(QStringLiteral("c%1").arg(i), QStringLiteral("comment %1").arg(i),
                                  i == 1 ? QStringLiteral("u1") : QStringLiteral("u2")));
    }
    return rows;
}

} // namespace

class ReportSideSheetTest : public ReportPageWidgetTest {
protected:
    ReportCommentSideSheet* openComments(const QJsonArray& thread) {
        // The answer is registered before the sheet exists, so the sheet's own first load finds
        // it.
        h.backend.onJson("GET", "/message/m1/comments", 200, QJsonObject{{"data", thread}});
        auto* sheet = new ReportCommentSideSheet(
            *container, sheetReport(), "weekly", [] {}, window.get());
        window->layout()->addWidget(sheet);
        sheet->show();
        // The wait reads the same provider the sheet shows, keyed by report and conversation. The
        // drain after it lets the widgets catch up with the loaded state.
        EXPECT_TRUE(until([&] {
            drainEvents();
            return !container->read(commentListProvider({"m1", "weekly"})).state().isLoading;
        }));
        drainEvents();
        return sheet;
    }
};

// The header counts the replies; with none the list shows the report and an invitation.
TEST_F(ReportSideSheetTest, TheHeaderCountsReplies) {
    struct Case {
        int count;
        const char* title;
    };
    // Zero drops the number, one takes the singular and twelve the plural.
    for (const Case& c : {Case{0, "Reply"}, Case{1, "1 Reply"}, Case{12, "12 Replies"}}) {
        SCOPED_TRACE(c.count);
        ReportCommentSideSheet* sheet = openComments(sheetComments(c.count));
        EXPECT_EQ(sheet->titleLabel()->text(), c.title);
        EXPECT_EQ(sheet->findChild<QWidget*>("comment-empty") != nullptr, c.count == 0);
        EXPECT_NE(sheet->findChild<QWidget*>("comment-report-card"), nullptr);
        // Every turn uses the same provider key, so the old state must be released before the next
        // sheet opens, or that sheet could show the previous thread's count.
        delete sheet;
        h.time.advance(0);
        drainEvents();
    }
}

// Edit and Delete show on the user's own comments only, and not on the one being edited; an
// edit of blanks does nothing and keeps the field open.
TEST_F(ReportSideSheetTest, OwnCommentsAloneOfferEditAndDelete) {
    ReportCommentSideSheet* sheet = openComments(sheetComments(2));
    QWidget* mine = sheet->commentRow("c1");
    QWidget* theirs = sheet->commentRow("c2");
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine->findChild<QWidget*>("comment-edit"), nullptr);
    EXPECT_NE(mine->findChild<QWidget*>("comment-delete"), nullptr);
    EXPECT_EQ(theirs->findChild<QWidget*>("comment-edit"), nullptr);
    EXPECT_EQ(theirs->findChild<QWidget*>("comment-delete"), nullptr);

    // The content holds a mention in token form, to show that it survives being put into the edit
    // field.
    CommentResponse own;
    own.id = "c1";
    own.userId = "u1";
    own.content = "@[Ko Ko](u2) thanks";
    sheet->startEditing(own);
    // The row is looked up again because editing changes what it contains; the earlier pointer may
    // belong to a row that has been replaced.
    mine = sheet->commentRow("c1");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->findChild<QWidget*>("comment-edit"), nullptr);
    EXPECT_NE(mine->findChild<QWidget*>("comment-edit-field"), nullptr);
    // The controller keeps its own form of a mention, and expanding its text gives back the exact
    // token that was loaded.
    EXPECT_EQ(sheet->editController()->expandMentionPlaceholders(sheet->editController()->text()),
              "@[Ko Ko](u2) thanks");

    // Three spaces count as blank: no request goes out, and "c1" is still the comment being
    // edited.
    sheet->editController()->setText("   ");
    sheet->submitEdit("c1");
    EXPECT_EQ(sheet->editingCommentId(), QString("c1"));
    EXPECT_EQ(requests("/message/m1/comments/c1"), 0);
    delete sheet;
}

// Names are replaced longest first, so "Ann Lee" is not taken as "Ann" and " Lee".
TEST(ReportCommentMentions, LongerNamesAreReplacedFirst) {
    // The shorter name is listed first on purpose. Taken in that order, "@Ann Lee" would become
    // "@[Ann](a1) Lee"; longest first, "a2" takes the full name and "a1" only the later "@Ann".
    const QList<ReportCommentSideSheet::MentionPair> picked{{"a1", "Ann"}, {"a2", "Ann Lee"}};
    EXPECT_EQ(ReportCommentSideSheet::substituteMentionTokens("@Ann Lee and @Ann, hi", picked),
              "@[Ann Lee](a2) and @[Ann](a1), hi");
    EXPECT_EQ(ReportCommentSideSheet::substituteMentionTokens("no mention", picked), "no mention");
}

// "Edited" shows only when the update came more than 2 seconds after the creation.
TEST(ReportCommentMentions, EditedNeedsMoreThanTwoSeconds) {
    CommentResponse comment;
    comment.createdAt = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC);
    // Exactly 2 seconds is still unedited, and 3 seconds is the first whole second that counts.
    comment.updatedAt = comment.createdAt.addSecs(2);
    EXPECT_FALSE(ReportCommentSideSheet::showsEdited(comment));
    comment.updatedAt = comment.createdAt.addSecs(3);
    EXPECT_TRUE(ReportCommentSideSheet::showsEdited(comment));
}

// Enter sends, Shift+Enter breaks the line, a blank input sends nothing; a reaction chip adds
// the user's reaction or takes it away.
TEST_F(ReportSideSheetTest, KeysSendAndReactionChipsToggle) {
    ReportCommentSideSheet* sheet = openComments(sheetComments(1));
    h.backend.onJson("POST", "/message/m1/comments", 201,
                     QJsonObject{{"data", reportComment("c9", "hello", "u1")}});
    sheet->input()->setFocus();
    // Return on the empty input comes first, while the request count is still zero, so a stray
    // send would show at once.
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(h.backend.requestsTo("/message/m1/comments", "POST").size(), 0);
    QTest::keyClicks(sheet->input(), "hello");
    // The line break stays in the input, but the request below carries "hello" alone: the text is
    // trimmed before it is sent.
    QTest::keyClick(sheet->input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(sheet->input()->toPlainText(), "hello\n");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->commentRow("c9") != nullptr;
    }));
    EXPECT_EQ(
        h.backend.requestsTo("/message/m1/comments", "POST").last().jsonObject().value("content"),
        "hello");
    EXPECT_TRUE(sheet->input()->toPlainText().isEmpty());

    // The reaction's own id, "r5", comes with the answer to the POST, and the DELETE path is built
    // from it.
    const QJsonArray mine{
        QJsonObject{{"id", "r5"}, {"user_id", "u1"}, {"user_name", "Aye"}, {"type", "👍"}}};
    h.backend.onJson("POST", "/message/m1/comments/c1/react", 200,
                     QJsonObject{{"data", reportComment("c1", "comment 1", "u1", mine)}});
    h.backend.onJson("DELETE", "/message/m1/comments/c1/react/r5", 200,
                     QJsonObject{{"data", reportComment("c1", "comment 1", "u1")}});
    // This comment carries an id and no reactions, and the same object is passed to both taps. The
    // second tap still removes the reaction, so the choice between adding and removing rests on
    // the provider's list, not on the argument.
    CommentResponse c1;
    c1.id = "c1";
    sheet->onReactionTap(c1, "👍");
    // The second tap must wait until the reaction is in the state; before that there is no "r5" to
    // delete, and the tap could not count as a removal.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !container->read(commentListProvider({"m1", "weekly"}))
                    .state()
                    .comments.first()
                    .reactions.isEmpty();
    }));
    sheet->onReactionTap(c1, "👍");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return h.backend.requestsTo("/message/m1/comments/c1/react/r5", "DELETE").size() == 1;
    }));
    // Still one POST after two taps, so the second only deleted.
    EXPECT_EQ(h.backend.requestsTo("/message/m1/comments/c1/react", "POST").size(), 1);
    delete sheet;
}

// Each failure of the thread is one error toast, then cleared.
TEST_F(ReportSideSheetTest, ThreadErrorsAreOneToastEach) {
    ReportCommentSideSheet* sheet = openComments(sheetComments(1));
    // A 202 is treated as a failed deletion. The call goes straight to the notifier, so the toast
    // comes from the open sheet watching the state and not from a button's handler.
    h.backend.onJson("DELETE", "/message/m1/comments/c1", 202, QJsonObject{});
    finish(container->read(commentListProvider({"m1", "weekly"})).deleteComment("c1"));
    drainEvents();
    EXPECT_EQ(toasts.texts().count("Failed to delete comment"), 1);
    EXPECT_FALSE(container->read(commentListProvider({"m1", "weekly"})).state().error.has_value());
    delete sheet;
}

// The pending list: the empty state, the From/To row and schedule pill where they apply, and
// the edit button only with "edit_message_draft".
TEST_F(ReportSideSheetTest, PendingDraftsShowTheirCards) {
    h.backend.onJson("GET", "/message-drafts", 200, reportDraftPage({}, 1, 1));
    auto* empty = new SubReportPendingListSideSheet(*container, "weekly", {}, window.get());
    ASSERT_TRUE(until([&] {
        drainEvents();
        return empty->list()->body() == PendingListSideSheet::Body::empty;
    }));
    auto* title = empty->list()->findChild<QLabel*>("PendingEmptyTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "No pending reports");
    auto* subtitle = empty->list()->findChild<QLabel*>("PendingEmptySubtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text(), "Saved reports will appear here");
    delete empty;
    // The next sheet uses the same conversation, so the empty list's state has to be released
    // before the new answer is registered and loaded.
    h.time.advance(0);
    drainEvents();

    // The dates stand in the draft's text, a JSON list of inserts, and not in fields of their own.
    // The doubled backslashes leave "\n" escapes for the JSON parser. "From" is a bare date and
    // "To" a full timestamp, so both forms are covered.
    const QString dated = QStringLiteral(
        "[{\"insert\":\"From: 2023-05-01\\nTo: 2023-05-02T09:05:00.000Z\\nBody\\n\"}]");
    h.backend.onJson("GET", "/message-drafts", 200,
                     reportDraftPage(QJsonArray{reportDraft("d1", "plain"),
                                                reportDraft("d2", dated, "2023-05-03T04:05:00Z")},
                                     1, 1));
    auto* sheet = new SubReportPendingListSideSheet(*container, "weekly", {}, window.get());
    window->layout()->addWidget(sheet);
    // Waiting for the second card means the first is there too.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->card(1) != nullptr;
    }));
    auto* plain = qobject_cast<PendingListCard*>(sheet->card(0));
    auto* scheduled = qobject_cast<PendingListCard*>(sheet->card(1));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(scheduled, nullptr);
    EXPECT_EQ(plain->schedulePill(), nullptr);
    EXPECT_NE(scheduled->schedulePill(), nullptr);
    EXPECT_EQ(plain->findChild<QWidget*>("pending-draft-range"), nullptr);
    EXPECT_NE(scheduled->findChild<QWidget*>("pending-draft-range"), nullptr);
    // The edit slot holds a permission gate rather than the button itself, so the permission is
    // checked through the gate.
    auto* gate = qobject_cast<PermissionGate*>(plain->editSlot());
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isGranted());
    delete sheet;
}

// Narrows the permissions before the base SetUp, which copies them into the provider override; set
// afterwards, they would have no effect.
class ReportDraftsWithoutEditTest : public ReportSideSheetTest {
protected:
    void SetUp() override {
        permissions = {QStringLiteral("view_message_draft")};
        ReportSideSheetTest::SetUp();
    }
};

TEST_F(ReportDraftsWithoutEditTest, OnlyDeleteShows) {
    h.backend.onJson("GET", "/message-drafts", 200,
                     reportDraftPage(QJsonArray{reportDraft("d1", "plain")}, 1, 1));
    auto* sheet = new SubReportPendingListSideSheet(*container, "weekly", {}, window.get());
    window->layout()->addWidget(sheet);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->card(0) != nullptr;
    }));
    auto* card = qobject_cast<PendingListCard*>(sheet->card(0));
    ASSERT_NE(card, nullptr);
    auto* gate = qobject_cast<PermissionGate*>(card->editSlot());
    // The gate is still in its slot without the permission, but has no content, so no edit button
    // is built. Deleting does not depend on "edit_message_draft".
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isGranted());
    EXPECT_EQ(gate->content(), nullptr);
    EXPECT_NE(card->deleteButton(), nullptr);
    delete sheet;
}

// The edit history: never edited, an entry without earlier text, a failure and its retry.
TEST_F(ReportSideSheetTest, EditHistoryShowsItsBody) {
    // The sheet loads by itself when it is built, so the failing answer has to be registered
    // first.
    h.backend.onJson("GET", "/message/m1/edit-logs", 500, QJsonObject{});
    auto* sheet = new ReportEditHistorySideSheet(
        *container, sheetReport(), [] {}, window.get());
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->bodyKind() == "error";
    }));
    // An earlier text of three spaces counts as none, so the entry names its editor but gets no
    // "before" part.
    const QJsonArray logs{QJsonObject{{"id", 1},
                                      {"edited_by", QJsonObject{{"id", "u2"}, {"name", "Ko Ko"}}},
                                      {"from", "   "},
                                      {"created_at", "2023-05-01T10:00:00Z"}}};
    h.backend.onJson("GET", "/message/m1/edit-logs", 200, QJsonObject{{"data", logs}});
    // The load is started and not awaited. The body turns to "loading" before events are handled,
    // which is why the next check has no wait in front of it.
    container->read(editHistoryProvider("m1")).loadEditLogs();
    EXPECT_EQ(sheet->bodyKind(), "loading");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->bodyKind() == "list";
    }));
    EXPECT_EQ(sheet->findChild<QWidget*>("edit-history-before"), nullptr);
    auto* editor = sheet->findChild<QLabel*>("edit-history-editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Ko Ko edited at");
    delete sheet;
}

// Enter while the "@" list shows people takes the first and sends nothing; the next Enter
// sends the picked name as its token.
TEST_F(ReportSideSheetTest, EnterTakesTheFirstMentionBeforeItSends) {
    // Both names match "@Ko", so the list has a real choice and the first entry must win.
    h.backend.onJson(
        "GET", "/conversation/weekly/mentionable-users", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u2"}, {"name", "Ko Ko"}},
                                        QJsonObject{{"id", "u3"}, {"name", "Ko Ko Lwin"}}}}});
    h.backend.onJson("POST", "/message/m1/comments", 201,
                     QJsonObject{{"data", reportComment("c9", "@[Ko Ko](u2) thanks", "u1")}});
    ReportCommentSideSheet* sheet = openComments(sheetComments(0));
    sheet->input()->setFocus();
    QTest::keyClicks(sheet->input(), "@Ko");
    // Both conditions matter: a Return pressed before the list shows people would send the
    // unfinished "@Ko" as a comment.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return sheet->mentionOverlay()->isVisible() && !sheet->mentionOverlay()->items().isEmpty();
    }));
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    drainEvents();
    // The picked name ends with a space, so the next word can be typed straight on. The input
    // shows the plain name, and the token appears only in the request.
    EXPECT_EQ(sheet->input()->toPlainText(), "@Ko Ko ");
    EXPECT_EQ(h.backend.requestsTo("/message/m1/comments", "POST").size(), 0);
    QTest::keyClicks(sheet->input(), "thanks");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return h.backend.requestsTo("/message/m1/comments", "POST").size() == 1;
    }));
    EXPECT_EQ(
        h.backend.requestsTo("/message/m1/comments", "POST").last().jsonObject().value("content"),
        "@[Ko Ko](u2) thanks");
    // The picks are cleared once the comment is sent, so they do not carry over into the next one.
    EXPECT_TRUE(sheet->pickedMentions().isEmpty());
    delete sheet;
}

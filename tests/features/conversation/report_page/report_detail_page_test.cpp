/*
 * Drives the report detail page against a fake HTTP and socket backend and checks what it shows
 * and what it sends. A typical test opens a settled page on a few message rows, changes something
 * (a slug, a socket event, a prepared reply), lets events or time pass, then reads bubble
 * parameters, list positions, provider state or recorded requests. Replies have to be registered
 * before the action that fetches them, and events drained before the result is read. The editor
 * tests call the callbacks in the page's parameter structs directly, without opening an editor.
 */
#include "report_page_fixture.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "common_widget/views/empty_state_view.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/conversation_texts.h"

#include "core/socket/families/socket_family_signals.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include "core/lifecycle/app_resumed_provider.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Matches by prefix because the message id is the last part of the path. The count covers all
// requests the backend has recorded so far, so a test compares it with zero or with an earlier
// count.
int reportSeenReceipts(const FakeBackend& backend) {
    int count = 0;
    for (const FakeHttpRequest& request : backend.requests()) {
        count += request.path.startsWith(QLatin1String("/message/seen/")) ? 1 : 0;
    }
    return count;
}

// Joins the values of all parts that share the name, in the order they were sent: two upload_ids[]
// parts with u7 and u8 give "u7,u8". A missing part and an empty one both give an empty string, so
// absence has to be checked with hasPart.
QString partText(const FakeHttpRequest& request, const QString& name) {
    QStringList values;
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            values.append(QString::fromUtf8(part.body));
        }
    }
    return values.join(',');
}

bool hasPart(const FakeHttpRequest& request, const QString& name) {
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            return true;
        }
    }
    return false;
}

// Runs a task to its end and unwraps the answer. It throws instead of using ASSERT because fatal
// assertions work only in functions returning void; GoogleTest reports the exception as a failure
// of the running test. For a callback returning an optional bool, the layer removed here means
// "did not finish", and the caller still gets the callback's own optional.
template <class T> T finishCall(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 15000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

} // namespace

// ---- roles and policy ----

struct ReportRoleCase {
    // Also becomes the suffix of the test name, so it has to be unique among the cases and made of
    // letters, digits or underscores.
    const char* role;
    bool invite;
    bool forward;
    bool share;
};

class ReportRoleTest : public ReportPageWidgetTest,
                       public ::testing::WithParamInterface<ReportRoleCase> {
protected:
    // The role is stored first so that the base set-up already runs under the role of this case.
    void SetUp() override {
        role = QString::fromUtf8(GetParam().role);
        ReportPageWidgetTest::SetUp();
    }
};

// Managers (owner, management) invite and forward; only owners share a report as information.
TEST_P(ReportRoleTest, TheCompanyRoleDecidesInviteForwardAndShareInformation) {
    const ReportRoleCase& c = GetParam();
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)});
    EXPECT_EQ(shown("report-invite") != nullptr, c.invite);
    ChatReportMessageBubble* bubble = bubbleOf("m1");
    ASSERT_NE(bubble, nullptr);
    // A button counts as offered when its flag is set and a callback is attached, so a case
    // expecting true fails if either one is missing. Management, for example, needs both for
    // Forward, while its Share Information pair must not be complete.
    EXPECT_EQ(bubble->params().showForward && bool(bubble->params().onForward), c.forward);
    EXPECT_EQ(bubble->params().showShareInfo && bool(bubble->params().onShareInfo), c.share);
    // Never a reason to hide these two here.
    EXPECT_TRUE(bubble->params().showExportMarkdown);
    EXPECT_TRUE(bool(bubble->params().onEditHistory));
}

INSTANTIATE_TEST_SUITE_P(Roles, ReportRoleTest,
                         ::testing::Values(ReportRoleCase{"owner", true, true, true},
                                           ReportRoleCase{"management", true, true, false},
                                           ReportRoleCase{"bod", false, false, false},
                                           ReportRoleCase{"supervisor", false, false, false},
                                           ReportRoleCase{"staff", false, false, false}),
                         [](const ::testing::TestParamInfo<ReportRoleCase>& info) {
                             // Names each case after its role, so a failure reads "owner" or
                             // "staff" instead of an index.
                             return std::string(info.param.role);
                         });

// Uses the owner because that role is offered both Forward and Share Information in the table
// above. Whatever disappears in a test on this fixture is therefore not hidden by the role.
class ReportOwnerPageTest : public ReportPageWidgetTest {
protected:
    void SetUp() override {
        role = QStringLiteral("owner");
        ReportPageWidgetTest::SetUp();
    }
};

// A confidential conversation offers neither Forward nor Export Markdown, whatever the role.
TEST_F(ReportOwnerPageTest, AConfidentialConversationHidesForwardAndExport) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)});
    Conversation confidential = reportConversation("weekly");
    confidential.isConfidential = true;
    // The flag arrives after the page has settled, so this also checks that an open page rebuilds
    // its bubbles. The bubble is looked up after the drain so that its parameters are the rebuilt
    // ones.
    container->read(conversationConfidentialityProvider).hydrate({confidential});
    drainEvents();
    ChatReportMessageBubble* bubble = bubbleOf("m1");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->params().showForward);
    EXPECT_FALSE(bool(bubble->params().onForward));
    EXPECT_FALSE(bubble->params().showExportMarkdown);
    EXPECT_FALSE(bool(bubble->params().onExportMarkdown));
    // Sharing as information does not depend on confidentiality, so it has to survive the change
    // that removes the other two.
    EXPECT_TRUE(bubble->params().showShareInfo);
}

// Own reports are deleted and edited, others' reacted to; a failed send offers only retry and
// discard, and its discard asks nothing.
TEST_F(ReportPageWidgetTest, OwnOthersAndFailedReportsOfferTheirActions) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1), chatRow("m2", 2, true)});
    ChatReportMessageBubble* others = bubbleOf("m1");
    ChatReportMessageBubble* own = bubbleOf("m2");
    ASSERT_NE(others, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(bool(others->params().onPickReaction));
    EXPECT_FALSE(bool(others->params().onDelete));
    EXPECT_FALSE(bool(others->params().onEdit));
    EXPECT_FALSE(bool(own->params().onPickReaction));
    EXPECT_TRUE(bool(own->params().onDelete));
    EXPECT_TRUE(bool(own->params().onEdit));

    // The server refuses the send, so the message gets no server id and stays in the state under a
    // local one starting with "temp_". The checks below rely on that prefix to be sure they look
    // at the failed report and not at m2.
    h.backend.onJson("POST", "/message/send", 500, QJsonObject{{"message", "down"}});
    MessageNotifier& notifier = container->read(messageListProvider("weekly")).notifier();
    finishCall(notifier.sendMessage("failing", MessageType::text));
    drainEvents();
    const ChatMessage failed = state("weekly").messages.last();
    ASSERT_TRUE(failed.id.startsWith("temp_"));
    ChatReportMessageBubble* bubble = bubbleOf(failed.id);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bool(bubble->params().onRetry));
    EXPECT_FALSE(bool(bubble->params().onTranslate));
    ASSERT_TRUE(bool(bubble->params().onDelete));
    // Calls the discard directly. One drain is enough for the row to leave the state because no
    // dialog has to be answered in between.
    bubble->params().onDelete();
    drainEvents();
    EXPECT_FALSE(state("weekly").containsMessage(failed.id));
}

// ---- the page ----

// The write bar follows the flag the page was made with; without it the body takes no drop
// and promises no upload.
TEST_F(ReportPageWidgetTest, TheWriteBarAndTheDropTargetFollowTheParticipantFlag) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)}, true);
    EXPECT_NE(shown("report-write-bar"), nullptr);
    EXPECT_NE(shown("report-pending-drafts"), nullptr);
    // The overlay is found by name with findChild, which also returns hidden children, since no
    // drag is in progress. Its parent is the widget that takes the drop, so the flag is read
    // there.
    QWidget* overlay = page->findChild<QWidget*>("report-drop-overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->parentWidget()->acceptDrops());
    // The first page has to go before the second is opened, and the fixture's pointer is cleared
    // so that nothing reaches the deleted page through it.
    delete page;
    page = nullptr;
    drainEvents();

    openSettledPage("monthly", QJsonArray{chatRow("n1", 1)}, false);
    EXPECT_EQ(shown("report-write-bar"), nullptr);
    EXPECT_EQ(shown("report-pending-drafts"), nullptr);
    overlay = page->findChild<QWidget*>("report-drop-overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->parentWidget()->acceptDrops());
}

// A change of language while the page is open relabels the header, the write bar, the drop
// overlay, the empty view and the scroll button.
TEST_F(ReportPageWidgetTest, TheOpenPageFollowsAChangeOfLanguage) {
    // The scope is put on the window before the page is opened, so the page is built beneath it
    // and takes its texts from it. The window owns the scope as its parent.
    auto* scope = new AppLocalizationsScope(window.get(), AppLocalizationsScope::Kind::Local);
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)}, true);
    // Looks the widgets up again on each call, so it works even if a language change replaces
    // them. A missing widget yields "(none)", which shows up as a mismatch in its own position
    // instead of crashing. The empty view can be read although the page has a report, because
    // findChild does not require visibility.
    const auto labels = [&] {
        const auto tip = [&](const char* name) {
            QWidget* w = page->findChild<QWidget*>(QString::fromLatin1(name));
            return w ? w->toolTip() + "|" + w->accessibleName() : QStringLiteral("(none)");
        };
        const auto text = [&](const char* name) {
            auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("(none)");
        };
        auto* dismiss = page->findChild<QPushButton*>("report-error-dismiss");
        auto* empty = page->findChild<EmptyStateView*>("report-empty");
        return QStringList{tip("report-search"),
                           tip("report-pending-drafts"),
                           tip("report-scroll-to-latest"),
                           text("report-write-hint"),
                           text("report-drop-label"),
                           dismiss ? dismiss->text() : QStringLiteral("(none)"),
                           empty ? empty->title() + "|" + empty->subtitle() : "(none)"};
    };
    // The order has to match the list built by labels, since the two are compared position by
    // position. Where tooltip and accessible name are joined with "|", both are expected to carry
    // the same text.
    const auto expected = [](const AppLocalizations& l) {
        return QStringList{l.conversationTexts().message_search_title() + "|" +
                               l.conversationTexts().message_search_title(),
                           l.conversationTexts().report_pending_drafts() + "|" +
                               l.conversationTexts().report_pending_drafts(),
                           l.conversationTexts().scroll_to_latest_messages() + "|" +
                               l.conversationTexts().scroll_to_latest_messages(),
                           l.conversationTexts().report_editor_hint(),
                           l.conversationTexts().drop_files_here_to_upload(),
                           l.chat_error_dismiss(),
                           l.conversationTexts().no_messages_yet() + "|" +
                               l.conversationTexts().send_message_to_start_conversation()};
    };
    // Converts to standard strings so that a failed comparison prints readable text.
    const auto readable = [](const QStringList& texts) {
        std::vector<std::string> out;
        for (const QString& text : texts) {
            out.push_back(text.toStdString());
        }
        return out;
    };
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    EXPECT_EQ(readable(labels()), readable(expected(en)));

    scope->setLocale(AppLocale::myanmar());
    drainEvents();
    EXPECT_EQ(readable(labels()), readable(expected(my)));
    // Guards the comparison above: if a Myanmar text were the same as the English one, a label
    // that ignored the change would still pass.
    for (qsizetype i = 0; i < expected(en).size(); ++i) {
        EXPECT_NE(expected(my).at(i), expected(en).at(i)) << "label " << i << " has a Myanmar text";
    }

    // Switching back shows that the labels follow a second change too, and not just the first one
    // after opening.
    scope->setLocale(AppLocale::english());
    drainEvents();
    EXPECT_EQ(readable(labels()), readable(expected(en)));
}

// A new message-state error is one toast, however often the page is refreshed afterwards.
TEST_F(ReportPageWidgetTest, ANewMessageErrorIsOneToast) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1, true)});
    // Both delete routes fail, so the outcome does not depend on which one the notifier takes for
    // a single message.
    h.backend.onJson("DELETE", "/message/{id}", 500, QJsonObject{{"message", "cannot_delete"}});
    h.backend.onJson("POST", "/message/delete-bulk", 500,
                     QJsonObject{{"message", "cannot_delete"}});
    MessageNotifier& notifier = container->read(messageListProvider("weekly")).notifier();
    finishCall(notifier.deleteMessage("m1"));
    drainEvents();
    // The baseline is taken once the error has been shown. The state no longer holds the error at
    // that point, so the refreshes below have nothing left to announce.
    const qsizetype afterError = toasts.shown.size();
    ASSERT_GE(afterError, 1);
    EXPECT_FALSE(state("weekly").error.has_value());
    // Flips the at-bottom flag between true and false so that its value changes from round to
    // round, and pokes the paging as well. If a rebuild announced the old error again, the toast
    // count would grow.
    for (int i = 0; i < 3; ++i) {
        container->read(chatScrollProvider("weekly")).setAtBottom(i % 2 == 0);
        container->read(messageListProvider("weekly")).notifier().resumeOlderPaging();
        drainEvents();
    }
    EXPECT_EQ(toasts.shown.size(), afterError);
}

// Another slug in the same page lets the old channel go at once and takes the new one once
// the new reports have loaded; the same slug again changes nothing.
TEST_F(ReportPageWidgetTest, ASlugSwitchMovesTheChannel) {
    connectSocket();
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)});
    const QString weekly = SocketChannels::presenceChat("weekly");
    const QString monthly = SocketChannels::presenceChat("monthly");
    // The old subscription has to exist first; otherwise the wait for its end further down would
    // be met without the page having left anything.
    ASSERT_TRUE(until([&] { return h.backend.pusher().isSubscribed(weekly); }));

    seedCache("monthly", QJsonArray{chatRow("n1", 1), chatRow("n2", 2)});
    page->setArgs("monthly", true, reportConversation("monthly"));
    EXPECT_EQ(page->slug(), "monthly");
    // Both conditions are polled together, because leaving weekly and joining monthly happen at
    // different moments. Events are drained inside the poll so that the page can make progress
    // between checks.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return !h.backend.pusher().isSubscribed(weekly) && h.backend.pusher().isSubscribed(monthly);
    }));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return bubbleOf("n2") != nullptr;
    }));
    EXPECT_EQ(list()->objectName(), "report-list-monthly");

    // The same slug keeps the list and loads nothing.
    const QPointer<PositionedList> kept(list());
    // Checks and list fetches are added up, so a reload is noticed whichever of the two requests
    // it starts with.
    const int listLoads = requests("/message/check") + requests("/message/list");
    page->setArgs("monthly", true, reportConversation("monthly"));
    drainEvents();
    EXPECT_EQ(list(), kept.data());
    EXPECT_EQ(requests("/message/check") + requests("/message/list"), listLoads);
    EXPECT_TRUE(h.backend.pusher().isSubscribed(monthly));
}

// ---- the list ----

// A report on screen for less than 300 ms is not marked seen; one that stays is.
TEST_F(ReportPageWidgetTest, ADwellUnder300MsMarksNothing) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
    // The app counts as not resumed while the page opens, so the time spent settling does not add
    // to the dwell. The clock for the reports on screen starts with the resume below.
    container->read(appResumedProvider).set(false);
    openSettledPage("weekly", rowRange(1, 3, false));
    container->read(appResumedProvider).set(true);
    advance(250);
    EXPECT_EQ(reportSeenReceipts(h.backend), 0);
    // Pausing at 250 ms has to cancel the pending receipt. The following second takes the total to
    // 1250 ms, well past the limit, and still nothing may be sent.
    container->read(appResumedProvider).set(false);
    advance(1000);
    EXPECT_EQ(reportSeenReceipts(h.backend), 0);
    // After the second resume the reports stay on screen, so the dwell can complete. Steps of 100
    // ms let it pass the 300 ms limit after a few polls.
    container->read(appResumedProvider).set(true);
    ASSERT_TRUE(until([&] {
        advance(100);
        return reportSeenReceipts(h.backend) > 0;
    }));
}

// Reading older reports, a report of another member arriving keeps the visible ones in place;
// one's own single report scrolls to it.
TEST_F(ReportPageWidgetTest, ArrivalsKeepTheReadingPositionOrScrollToOnesOwn) {
    connectSocket();
    openSettledPage("weekly", rowRange(1, 40));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return h.backend.pusher().isSubscribed(SocketChannels::presenceChat("weekly"));
    }));
    list()->jumpTo(20, 0.2);
    advance(100);
    // Index 0 is the newest report and indexes grow towards older ones, so the visible row with
    // the highest index is the one furthest back. Edges are fractions of the viewport: a row is
    // visible if it starts before 1 and ends after 0.
    std::optional<ItemPosition> top;
    for (const ItemPosition& p : list()->itemPositions()) {
        if (p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0 && (!top || p.index > top->index)) {
            top = p;
        }
    }
    ASSERT_TRUE(top.has_value());
    // Makes sure the list really is away from the newest report; near index 0 an arrival could
    // rightly move the view.
    ASSERT_GT(top->index, 5);

    pushOn("weekly", "NewMessage", newMessageEvent("m41", 41, "from another", false));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return state("weekly").containsMessage("m41");
    }));
    advance(100);
    // The same row, one further from the newest, at the same place.
    bool kept = false;
    // The arrival takes index 0 and shifts the rest by one, so a row that was at 20 is now looked
    // for at 21. Its leading edge may differ by less than a hundredth of the viewport. If the row
    // is no longer laid out, kept stays false and the test fails.
    for (const ItemPosition& p : list()->itemPositions()) {
        if (p.index == top->index + 1) {
            kept = std::abs(p.itemLeadingEdge - top->itemLeadingEdge) < 0.01;
        }
    }
    EXPECT_TRUE(kept);

    MessageNotifier& notifier = container->read(messageListProvider("weekly")).notifier();
    h.backend.onJson("POST", "/message/send", 200, sentReply("m42", 42, "mine"));
    finishCall(notifier.sendMessage("mine", MessageType::text));
    // Gives the scroll to the newest report time to finish before the positions are read.
    advance(600);
    bool newestShown = false;
    for (const ItemPosition& p : list()->itemPositions()) {
        newestShown = newestShown || (p.index == 0 && p.itemLeadingEdge < 1);
    }
    EXPECT_TRUE(newestShown);
}

// Several of one's own reports landing in one go (a catch-up after the socket's check, as
// when they were sent from another device) leave the reading position alone: only a single
// own report scrolls to the newest.
TEST_F(ReportPageWidgetTest, ABatchOfOwnReportsDoesNotScroll) {
    connectSocket();
    openSettledPage("weekly", rowRange(1, 40));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return h.backend.pusher().isSubscribed(SocketChannels::presenceChat("weekly"));
    }));
    list()->jumpTo(20, 0.2);
    advance(100);
    const auto newestShown = [&] {
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == 0 && p.itemLeadingEdge < 1 && p.itemTrailingEdge > 0) {
                return true;
            }
        }
        return false;
    };
    // Checks the starting point, because the final assertion would mean nothing if the newest
    // report were already in view.
    ASSERT_FALSE(newestShown());

    // Has to be registered before the socket reply is posted, since that reply is what makes the
    // page fetch the missed messages.
    h.backend.onJson(
        "GET", "/message/sync", 200,
        chatSyncReply(QJsonArray{chatRow("m41", 41, true, true), chatRow("m42", 42, true, true),
                                 chatRow("m43", 43, true, true)},
                      false, chatTime(43), "m43"));
    // Records the message count when it differs from the last one recorded. With 40 reports
    // loaded, three arriving together lead straight to 43, while adding them one by one would
    // leave 41 and 42 in the list. The subscription has to stay alive until the counts are read.
    QList<qsizetype> counts;
    const ProviderSubscription watching =
        container->listen(messageListProvider("weekly"), [&](const MessageState& next) {
            if (counts.isEmpty() || counts.last() != next.messages.size()) {
                counts.append(next.messages.size());
            }
        });
    // The page's opening check went out over the socket; its reply says there is news.
    ASSERT_GE(whispers(), 1);
    postSocketReply("weekly", true, 43);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return state("weekly").containsMessage("m43");
    }));
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last(), 43);
    EXPECT_FALSE(counts.contains(41) || counts.contains(42)) << "the three arrived in one change";
    advance(600);
    EXPECT_FALSE(newestShown()) << "the list stayed where the user was reading";
}

// ---- the editor's callbacks ----

// Server drafts are created, updated and sent with the multipart fields the server reads; the
// pending list is built anew after each.
TEST_F(ReportPageWidgetTest, DraftCallbacksSendTheirFormFields) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1)});
    h.backend.onJson("POST", "/message-drafts", 201, QJsonObject{{"data", reportDraft("d9", "x")}});
    h.backend.onJson("POST", "/message-drafts/{id}", 200,
                     QJsonObject{{"data", reportDraft("d9", "y")}});
    h.backend.onJson("POST", "/message-drafts/{id}/send", 200, QJsonObject{{"message", "sent"}});
    h.backend.onJson("GET", "/message-drafts", 200, reportDraftPage({}, 1, 1));

    const SubReportSideSheetParams fresh = page->newReportEditorParams();
    EXPECT_FALSE(fresh.draftId.has_value());
    // The arguments are text, uploads, reply target and scheduled time. A missing answer counts as
    // a failure through value_or(false). Passing no reply target must leave the field out
    // altogether, which is why that is checked with hasPart and not by an empty value.
    EXPECT_TRUE(finishCall(fresh.onSaveDraft("body", QStringList{"u7", "u8"}, std::nullopt,
                                             QString("2023-05-02T03:00:00.000Z")))
                    .value_or(false));
    const FakeHttpRequest created = h.backend.requestsTo("/message-drafts", "POST").last();
    EXPECT_EQ(partText(created, "slug"), "weekly");
    EXPECT_EQ(partText(created, "message"), "body");
    EXPECT_EQ(partText(created, "upload_ids[]"), "u7,u8");
    EXPECT_EQ(partText(created, "scheduled_at"), "2023-05-02T03:00:00.000Z");
    EXPECT_FALSE(hasPart(created, "reply_to_id"));

    MessageDraft draft;
    draft.id = "d9";
    draft.message = "stored";
    draft.replyToId = "m1";
    draft.uploadIds = {"u1"};
    draft.scheduledAt = QDateTime(QDate(2023, 5, 3), QTime(4, 5), Qt::UTC);
    draft.createdAt = QDateTime(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC);
    // Opens the editor on a stored draft. Its UTC time is handed over as text with milliseconds
    // and a Z, so 3 May 2023 04:05 becomes "2023-05-03T04:05:00.000Z".
    const SubReportSideSheetParams reopened = page->newReportEditorParams(draft);
    EXPECT_EQ(reopened.draftId, QString("d9"));
    EXPECT_EQ(reopened.draftScheduledAt, QString("2023-05-03T04:05:00.000Z"));
    EXPECT_TRUE(finishCall(reopened.onUpdateDraft("d9", "changed", std::nullopt, QString("m1"),
                                                  std::nullopt))
                    .value_or(false));
    const FakeHttpRequest updated = h.backend.requestsTo("/message-drafts/d9", "POST").last();
    EXPECT_EQ(partText(updated, "message"), "changed");
    EXPECT_EQ(partText(updated, "reply_to_id"), "m1");
    // The update sends what the call was given: although the draft has a scheduled time, passing
    // none leaves the field out.
    EXPECT_FALSE(hasPart(updated, "scheduled_at"));

    // A listener keeps the pending list in use, so rebuilding it causes a new request. The count
    // is taken after this drain so that the listener's own first load is not mistaken for the
    // rebuild.
    ProviderSubscription pending = container->listen(messageDraftListProvider("weekly"), [] {});
    drainEvents();
    const int listLoads = requests("/message-drafts");
    // The call passes no reply target or time, yet both are expected in the request: m1 and the
    // scheduled time come from the draft the parameters were made with.
    EXPECT_TRUE(
        finishCall(reopened.onSend("final", QStringList{"u1"}, std::nullopt)).value_or(false));
    const FakeHttpRequest sent = h.backend.requestsTo("/message-drafts/d9/send", "POST").last();
    EXPECT_EQ(partText(sent, "message"), "final");
    EXPECT_EQ(partText(sent, "reply_to_id"), "m1");
    EXPECT_EQ(partText(sent, "scheduled_at"), "2023-05-03T04:05:00.000Z");
    drainEvents();
    EXPECT_GT(requests("/message-drafts"), listLoads);

    // A 202 is not accepted as a created draft, although it is a success status in HTTP. The
    // fallback here is true, so a missing answer fails the test as well; the callback has to say
    // false itself.
    h.backend.onJson("POST", "/message-drafts", 202, QJsonObject{});
    EXPECT_FALSE(finishCall(fresh.onSaveDraft("again", std::nullopt, std::nullopt, std::nullopt))
                     .value_or(true));
    EXPECT_EQ(toasts.texts().last(), "Failed to create draft");
}

// A new report goes out as text, or as a file when uploads came with it; an edit answers
// before it is done.
TEST_F(ReportPageWidgetTest, NewReportsAndEditsGoThroughTheMessageState) {
    openSettledPage("weekly", QJsonArray{chatRow("m1", 1, true)});
    h.backend.onJson("POST", "/message/send", 200, sentReply("m2", 2, "with files"));
    const SubReportSideSheetParams fresh = page->newReportEditorParams();
    EXPECT_TRUE(finishCall(fresh.onSend("plain", std::nullopt, std::nullopt)).value_or(false));
    EXPECT_EQ(h.backend.requestsTo("/message/send", "POST").last().jsonObject().value("type"),
              "text");
    EXPECT_TRUE(
        finishCall(fresh.onSend("with files", QStringList{"u5"}, std::nullopt)).value_or(false));
    const QJsonObject withFiles = h.backend.requestsTo("/message/send", "POST").last().jsonObject();
    EXPECT_EQ(withFiles.value("type"), "file");

    // Holds back the server's reply to the edit, so the callback can be seen answering while the
    // request is still open.
    hold("POST", "/message/m1/edit");
    const ChatMessage report = state("weekly").messages.first();
    const SubReportSideSheetParams edit = page->editReportEditorParams(report);
    EXPECT_TRUE(edit.isEditing);
    EXPECT_EQ(edit.messageId, QString("m1"));
    QCoro::Task<std::optional<bool>> answering =
        edit.onSend("edited", std::nullopt, QStringList{"old-upload"});
    // The outer optional tells whether the callback finished within the limit, the inner one is
    // its answer. Had it waited for the held request, the outer one would be empty.
    const std::optional<std::optional<bool>> answer = runTask(std::move(answering), 2000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->value_or(false));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    EXPECT_TRUE(state("weekly").isEditing);
}

// An archive of the shown conversation pops the page when it is the current route of a
// narrow window; a wide window, another conversation or a covered page stay.
TEST_F(ReportPageWidgetTest, AnArchivePopsThePushedPageOnlyOnNarrowWindows) {
    // Without animations a push or pop is complete after the events are drained, so routes can be
    // counted at once. The setting is static and shared with other tests, hence the reset at the
    // end.
    Navigator::setAnimationsEnabled(false);
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 0));
    struct Case {
        const char* name;
        int width;
        QString slug;
        bool covered;
        bool pops;
    };
    const QList<Case> cases{
        {"narrow window", 800, "weekly", false, true},
        {"wide window", 1280, "weekly", false, false},
        {"another conversation", 800, "monthly", false, false},
        {"a route covers the page", 800, "weekly", true, false},
    };
    // Grows across the cases because they share one container. Without a new number, the second
    // event for "weekly" would look the same as the first.
    std::uint64_t gen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(c.width, 800);
        auto* navigator = new Navigator(window.get());
        window->layout()->addWidget(navigator);
        navigator->setHome(new QWidget());
        // The QPointer shows whether the page was really destroyed, and not just taken off the
        // route stack.
        QPointer<ReportDetailPage> opened =
            new ReportDetailPage(*container, "weekly", true, reportConversation("weekly"));
        navigator->push(new PageRoute(opened));
        if (c.covered) {
            navigator->push(new PageRoute(new QWidget()));
        }
        drainEvents();
        const int routes = int(navigator->routes().size());
        container->read(conversationArchivedEventProvider)
            .set(ConversationArchivedEvent{++gen, c.slug});
        drainEvents();
        // A plain drain may leave deleteLater requests waiting, so they are delivered explicitly
        // before the page pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The home route is always there: the narrow case goes from two routes to one, and the
        // covered case stays at three.
        EXPECT_EQ(int(navigator->routes().size()), c.pops ? routes - 1 : routes);
        EXPECT_EQ(opened.isNull(), c.pops);
        // Removes this case's page, so it cannot react to the event of the next case.
        delete navigator;
        drainEvents();
    }
    Navigator::setAnimationsEnabled(true);
}

// The row loading older reports shows during a visible reload with more to come, never
// during a silent refresh.
TEST_F(ReportPageWidgetTest, TheOlderLoaderSkipsSilentRefreshes) {
    // Every list fetch is answered with more pages to come: a failed one would start retries
    // whose checks the hold below would catch instead of the reload's.
    h.backend.onJson("GET", "/message/list", 200, chatListReply(rowRange(1, 40), 1, 2));
    openSettledPage("weekly", rowRange(1, 40));
    ASSERT_TRUE(state("weekly").hasMore);
    // Display items take the indexes 0 to rows - 1, which leaves index rows for the loader.
    const int rows = page->displayItemCount();
    const auto loaderShown = [&] {
        // The loader is the row past the last display item.
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == rows) {
                return true;
            }
        }
        return false;
    };
    list()->jumpTo(rows - 1, 0);
    advance(100);
    MessageNotifier& notifier = container->read(messageListProvider("weekly")).notifier();
    struct Case {
        const char* what;
        bool silent;
        bool shows;
    };
    for (const Case& c :
         {Case{"silent refresh", true, false}, Case{"visible reload", false, true}}) {
        SCOPED_TRACE(c.what);
        hold("GET", "/message/check");
        // The number of requests held so far is also the index of the next one, so it is used
        // below to release exactly this check.
        const int held = heldCount();
        QCoro::Task<void> loading = notifier.loadMessages(std::nullopt, true, c.silent);
        ASSERT_TRUE(until([&] {
            drainEvents();
            return heldCount() > held;
        }));
        ASSERT_TRUE(state("weekly").isLoading);
        // A visible reload may add the loader row a little later, so the jump is repeated until it
        // appears. For a silent one the list gets 300 ms in which the row must not turn up.
        if (c.shows) {
            EXPECT_TRUE(until([&] {
                list()->jumpTo(rows, 0);
                advance(50);
                return loaderShown();
            }));
        } else {
            list()->jumpTo(rows, 0);
            advance(300);
            EXPECT_FALSE(loaderShown());
        }
        const int listed = requests("/message/list");
        release(held, 200, chatCheckReply(false, 40));
        // The check is followed by a list fetch, and the loading flag clears for a moment
        // between the two: the reload has ended once the list was asked for and the flag is
        // down.
        ASSERT_TRUE(until([&] {
            drainEvents();
            return requests("/message/list") > listed && !state("weekly").isLoading;
        }));
        // The task has to finish before the next round starts its own load and holds its own
        // check.
        ASSERT_TRUE(runTask(std::move(loading), 10000).has_value());
    }
}

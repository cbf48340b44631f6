// The invitation view on real widgets against the fake backend: its wording by member
// count, accept and decline, and where the user lands afterwards.
#include "archive_fixture.h"

#include "common_widget/common_button.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/widgets/invitation_accept_view.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

// An unset value is left out of the JSON altogether instead of being sent as null or 0, so the
// model and the view have to cope with a missing key.
Conversation invitation(std::optional<int> members, std::optional<QString> name) {
    QJsonObject row{{"id", "inv1"},
                    {"slug", "slug-inv1"},
                    {"participant_status", "pending"},
                    {"is_external_enabled", true}};
    if (name) {
        row.insert("name", *name);
    }
    if (members) {
        row.insert("participant_count", *members);
    }
    return ConversationModel::fromJson(row);
}

const ConversationListKey kInvitationList{QString(), ConversationListType::client};

} // namespace

class InvitationViewTest : public ArchiveTest {};

// The wording changes at two members. A missing count and a count of 1 read as a chat with one
// person and show no member line; 2 or more read as a group with its count. A group without a name
// is still worded as one, with empty quotes.
TEST_F(InvitationViewTest, ItsWordingFollowsTheMemberCount) {
    const struct {
        std::optional<int> members;
        std::optional<QString> name;
        QString memberLine;
        QString sentence;
        QString accept;
    } cases[] = {
        {std::nullopt, "Mya", "", "You've been invited to chat with Mya.", "Accept and Chat"},
        {1, "Mya", "", "You've been invited to chat with Mya.", "Accept and Chat"},
        {2, "Ops", "2 Members", "You've been invited to join \"Ops\" group",
         "Accept and Join Group"},
        {5, std::nullopt, "5 Members", "You've been invited to join \"\" group",
         "Accept and Join Group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        auto* view =
            new InvitationAcceptView(*container, invitation(c.members, c.name), kInvitationList);
        openWindow(QSize(1280, 800), view);
        EXPECT_EQ(view->memberLabel()->text().toStdString(), c.memberLine.toStdString());
        // The label's text is treated as HTML. Passing it through a document removes the markup
        // and resolves entities, so the comparison is with what the user reads.
        QTextDocument sentence;
        sentence.setHtml(view->sentenceLabel()->text());
        EXPECT_EQ(sentence.toPlainText().trimmed().toStdString(), c.sentence.toStdString());
        EXPECT_EQ(view->acceptText().toStdString(), c.accept.toStdString());
        EXPECT_EQ(view->declineText().toStdString(), "Decline");
        EXPECT_EQ(view->backButton()->isVisible(), false) << "the first route has no way back";
    }
}

// The order of routes matters here: the chat page takes the place of the invitation, so going back
// cannot lead to an invitation that was already accepted.
TEST_F(InvitationViewTest, AcceptingOnMobileReplacesTheViewSoBackReturnsToTheSearchPage) {
    // Accepting opens the chat page, so the conversation lists and the messages need answers as
    // well as the accept request itself.
    serveLists(QJsonArray(), QJsonArray());
    serveNoMessages();
    // The chat page's composer builds its uploader from the build settings.
    qputenv("TOLVIK_UPLOAD_SERVER_URL", h.backend.httpBaseUrl().toUtf8());
    h.backend.onJson("POST", "/conversation/accept-invitation/inv1", 200,
                     QJsonObject{{"message", "ok"}});
    auto* search = new QLabel(QStringLiteral("search page"));
    openWindow(QSize(420, 800), search);
    int done = 0;
    pagePusher(search, new InvitationAcceptView(*container, invitation(2, QString("Ops")),
                                                kInvitationList, [&] { ++done; }));
    InvitationAcceptView* view = nullptr;
    ASSERT_TRUE(until([&] {
        view = navigator->findChild<InvitationAcceptView*>();
        return view && view->isVisible();
    }));
    // The view now lies over the search page, so it offers a way back, unlike a view that is the
    // first route.
    EXPECT_TRUE(until([&] { return view->backButton()->isVisible(); }));
    click(view->acceptButton());
    ASSERT_TRUE(until([&] { return navigator->findChild<ChatDetailPage*>() != nullptr; }));
    EXPECT_EQ(requests(QStringLiteral("/conversation/accept-invitation/inv1")), 1)
        << "the request carries the conversation's id";
    EXPECT_EQ(toasts.texts(), QStringList{"Invitation accepted successfully"});
    EXPECT_EQ(done, 1);
    // The search page and the chat make two; a chat pushed over the invitation would make three,
    // and the single pop below would end at the invitation.
    EXPECT_EQ(navigator->routes().size(), 2) << "replaced, not pushed over";
    navigator->pop();
    ASSERT_TRUE(until([&] { return navigator->routes().size() == 1; }));
    EXPECT_TRUE(search->isVisible());
}

// A refusal and a success on the same view. The refusal shows a message, does not run the done
// callback and leaves the buttons usable; the decline then runs the callback once and leaves the
// view in place.
TEST_F(InvitationViewTest, ARefusalShowsTheKeysTextAndADeclineOnDesktopKeepsTheView) {
    serveLists(QJsonArray(), QJsonArray());
    // The server's message is a key, not a sentence; the toast has to show the text that belongs
    // to it.
    h.backend.onJson("POST", "/conversation/accept-invitation/inv1", 422,
                     QJsonObject{{"message", "invitation_already_accepted"}});
    h.backend.onJson("POST", "/conversation/decline-invitation/inv1", 200,
                     QJsonObject{{"message", "ok"}});
    int done = 0;
    auto* view = new InvitationAcceptView(*container, invitation(1, QString("Mya")),
                                          kInvitationList, [&] { ++done; });
    openWindow(QSize(1280, 800), view);
    click(view->acceptButton());
    ASSERT_TRUE(until([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts(), QStringList{"This invitation has already been accepted"});
    EXPECT_EQ(toasts.texts(ToastKind::info).size(), 1) << "plain style";
    EXPECT_EQ(done, 0);
    // The buttons must be usable again after the failed request before the decline is tried,
    // otherwise the click could be lost.
    ASSERT_TRUE(until([&] { return view->acceptButton()->canPress(); }));

    click(view->declineButton());
    // The refusal's toast stays in the recorded list, so the decline's toast is the second entry.
    ASSERT_TRUE(until([&] { return toasts.texts().size() == 2; }));
    EXPECT_EQ(toasts.texts().last(), "Invitation declined");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(requests(QStringLiteral("/conversation/decline-invitation/inv1")), 1);
    EXPECT_TRUE(view->isVisible()) << "the page's list decides when it goes";
}

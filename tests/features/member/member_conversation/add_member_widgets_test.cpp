/*
 * Drives the role picker dialog and the add-member tab against a fake backend, from opening them
 * to the requests they send and the state they leave. The picker tests cover when Confirm can be
 * pressed and what a failed role list does. The tab tests share a fixture that sets permissions,
 * roles and the conversation roster before a tab opens, then read the rows, the painted icons and
 * the recorded requests. Several tests hold a reply back so that the state during a request can be
 * examined.
 */
#include "member_widgets_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/providers/chat_role_providers.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "features/member/presentation/widgets/member_sheet_rows_view.h"

#include "framework/navigation/page_route.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonDocument>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Tests wait for exactly three options as the sign that this list has loaded, so a role added here
// means changing those waits too.
QJsonObject chatRolesReply() {
    return QJsonObject{
        {"roles", QJsonArray{QJsonObject{{"value", "admin"}, {"label", "Admin"}},
                             QJsonObject{{"value", "observer"}, {"label", "Observer"}},
                             QJsonObject{{"value", "participant"}, {"label", "Participant"}}}}};
}

using RolePickerTest = MemberWidgetsTest;

TEST_F(RolePickerTest, ConfirmIsOfferedOnlyForANewRole) {
    h.backend.onJson("GET", "/chat-roles/list", 200, chatRolesReply());
    // Confirm needs a selection that differs from the current role. With current "observer",
    // opening on "observer" leaves it off and choosing "admin" turns it on, while going from
    // "admin" back to "observer" turns it off. Without a current role, a preselected one can be
    // confirmed at once.
    const struct {
        const char* name;
        std::optional<QString> initial;
        std::optional<QString> current;
        bool enabledAtOpen;
        QString choose;
        bool enabledAfter;
    } cases[] = {
        {"nothing chosen yet", std::nullopt, std::nullopt, false, "admin", true},
        {"the member's present role", "observer", "observer", false, "admin", true},
        {"choosing the present role again", "admin", "observer", true, "observer", false},
        {"an invitation's preselected role", "observer", std::nullopt, true, "participant", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationRolePickerOptions options;
        options.title = "Change role";
        options.confirmLabel = "Save";
        options.initialRole = c.initial;
        options.currentRole = c.current;
        options.description = [](const std::optional<QString>& role) {
            return role ? "Becomes " + *role : QString();
        };
        // Holds the dialog's pending answer, which is done only after the dialog has been
        // confirmed or closed.
        TaskResult<std::optional<QString>> picked(
            ConversationRolePickerDialog::show(home, *container, options));
        auto* dialog = waitForShown<ConversationRolePickerDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(until([&] { return dialog->roleField()->options().size() == 3; }));
        EXPECT_EQ(dialog->confirmButton()->canPress(), c.enabledAtOpen);
        dialog->choose(c.choose);
        EXPECT_EQ(dialog->confirmButton()->canPress(), c.enabledAfter);
        EXPECT_EQ(dialog->descriptionText(), "Becomes " + c.choose);
        // A disabled Confirm cannot end the dialog, so that case leaves by the cross and must
        // yield no role, even though one was selected.
        if (c.enabledAfter) {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            ASSERT_TRUE(until([&] { return picked.isDone(); }));
            EXPECT_EQ(picked.get(), c.choose);
        } else {
            QTest::mouseClick(dialog->closeCross(), Qt::LeftButton);
            ASSERT_TRUE(until([&] { return picked.isDone(); }));
            EXPECT_EQ(picked.get(), std::nullopt) << "the cross gives nothing";
        }
        ASSERT_TRUE(waitForGone<ConversationRolePickerDialog>());
    }
}

TEST_F(RolePickerTest, AMissingOrFailedRoleListLeavesNoOptions) {
    // A successful reply that lacks the roles key counts as an empty list and shows no toast,
    // while a failed one shows the server's message. Both leave Confirm disabled.
    const struct {
        const char* name;
        int status;
        QJsonObject reply;
        QStringList toasts;
    } cases[] = {
        {"no roles key", 200, QJsonObject{{"data", QJsonArray{}}}, {}},
        {"a failed list",
         500,
         QJsonObject{{"message", "Roles are resting."}},
         {"Roles are resting."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts pile up over the whole test, so without this an earlier case's message could
        // count for a later one.
        toasts.shown.clear();
        h.backend.onJson("GET", "/chat-roles/list", c.status, c.reply);
        TaskResult<std::optional<QString>> picked(ConversationRolePickerDialog::show(
            home, *container, ConversationRolePickerOptions{"Invite", "Invite", {}, {}, {}}));
        auto* dialog = waitForShown<ConversationRolePickerDialog>();
        // The wait looks at the loading state because the number of options is zero both before
        // and after these replies.
        ASSERT_TRUE(
            until([&] { return !container->read(chatRoleListProvider).state().isLoading(); }));
        EXPECT_TRUE(dialog->roleField()->options().isEmpty());
        EXPECT_FALSE(dialog->confirmButton()->canPress());
        EXPECT_EQ(toasts.texts(ToastKind::error), c.toasts);
        navigator->pop();
        ASSERT_TRUE(until([&] { return picked.isDone(); }));
        ASSERT_TRUE(waitForGone<ConversationRolePickerDialog>()) << "the next one asks again";
    }
    // One request for each case: the outcome of the first dialog is not reused by the second.
    EXPECT_EQ(h.backend.requestsTo("/chat-roles/list").size(), 2);
}

// Opens the tab on the conversation "team" as a viewer who may invite. The permission check reads
// the set held here, so a slug that is not in it is refused.
class AddMemberTabTest : public MemberWidgetsTest {
protected:
    void SetUp() override {
        // The override has to be in the list before the base SetUp runs, while the backend replies
        // are registered after it.
        extraOverrides.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        MemberWidgetsTest::SetUp();
        h.backend.onJson("GET", "/chat-roles/list", 200, chatRolesReply());
        serveConversation(false);
    }

    // SetUp registers an inside viewer. A test that needs an outside one calls this again before
    // opening its tab and relies on the later reply taking over.
    void serveConversation(bool viewerExternal) {
        h.backend.onJson(
            "GET", "/conversation/team/members", 200,
            QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner", viewerExternal)}}});
    }

    AddMemberTab* openTab(bool isExternal) {
        auto* tab = new AddMemberTab(*container, "team", isExternal, {});
        // The fixed size keeps the geometry predictable: thirty rows overflow a height of 400,
        // which the scrolling test depends on.
        tab->resize(420, 400);
        navigator->push(new PageRoute(tab));
        return tab;
    }

    // Tests ask for the rows again at each check and do not keep the reference, since the list
    // changes as pages and invitations come and go.
    static const QList<MemberSheetRow>& rowsOf(AddMemberTab* tab) {
        return tab->rowsView()->rows();
    }
    // The row's icon can be tapped now.
    static bool inviteActive(const MemberSheetRow& row) {
        return row.showInvite && row.inviteActive && !row.inviting;
    }

    QSet<QString> permissions{QStringLiteral("invite_user")};
};

TEST_F(AddMemberTabTest, OneRowInvitesAtATimeAndAClosedPickerLeavesNothingPending) {
    h.backend.onJson("GET", "/company/member-list", 200,
                     memberPage(QJsonArray{memberRow("m1", "Su Su"), memberRow("m2", "Zaw")}));
    // Responders kept here leave the invitation in flight until the test answers it. QPointer
    // turns null if a responder is destroyed first.
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred("POST", "/conversation/invite",
                         [&](const FakeHttpRequest&, FakeHttpResponder* r) { held << r; });
    AddMemberTab* tab = openTab(false);
    ASSERT_TRUE(until([&] { return rowsOf(tab).size() == 2 && inviteActive(rowsOf(tab)[0]); }));
    MemberSheetRowsView* view = tab->rowsView();

    // A tap on the painted icon opens the picker.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->hitRect(0, MemberSheetRow::Hit::invite).center());
    auto* picker = waitForShown<ConversationRolePickerDialog>();
    ASSERT_NE(picker, nullptr);
    // The picker opens with a role already selected, so the user could confirm without choosing.
    EXPECT_EQ(picker->selection(), "observer");
    EXPECT_FALSE(inviteActive(rowsOf(tab)[1])) << "grey while another row invites";
    EXPECT_FALSE(rowsOf(tab)[0].inviting) << "no spinner before anything is sent";
    QTest::mouseClick(picker->closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<ConversationRolePickerDialog>());
    // Closing the picker must free both rows again, and no invitation may have been posted by
    // then.
    ASSERT_TRUE(until([&] { return inviteActive(rowsOf(tab)[0]); }));
    EXPECT_TRUE(inviteActive(rowsOf(tab)[1]));
    EXPECT_TRUE(h.backend.requestsTo("/conversation/invite").isEmpty());

    // Calling invite directly, where the first round tapped the icon, gives a result whose
    // completion can be awaited once the held reply is sent.
    TaskResult<void> inviting(tab->invite("m1"));
    picker = waitForShown<ConversationRolePickerDialog>();
    ASSERT_TRUE(until([&] { return picker->roleField()->options().size() == 3; }));
    picker->choose("participant");
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    EXPECT_TRUE(rowsOf(tab)[0].inviting);
    EXPECT_FALSE(inviteActive(rowsOf(tab)[1]));
    // With m1's request still held, this call must finish at once, without waiting for a picker or
    // a reply.
    TaskResult<void> ignored(tab->invite("m2"));
    EXPECT_TRUE(ignored.isDone()) << "a second row does nothing";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->hitRect(1, MemberSheetRow::Hit::invite).center());
    EXPECT_EQ(navigator->findChildren<ConversationRolePickerDialog*>().size(), 0)
        << "nor does a tap on its grey icon";
    // The role comes from the picker and the slug from the conversation the tab was opened on.
    // Only the tapped member's id may be in the list.
    const QJsonObject body =
        QJsonDocument::fromJson(h.backend.requestsTo("/conversation/invite").first().body).object();
    EXPECT_EQ(body.value("user_ids").toArray(), QJsonArray{"m1"});
    EXPECT_EQ(body.value("chat_role").toString(), "participant");
    EXPECT_EQ(body.value("slug").toString(), "team");

    // Opening the tab already fetched the list and the roster. Clearing the log before the reply
    // means that requests found below can only come from the finished invitation.
    h.backend.clearRequests();
    held.first()->send(FakeHttpReply::json(200, QJsonObject{{"message", "Invited"}}));
    ASSERT_TRUE(until([&] { return inviting.isDone(); }));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Invited"});
    ASSERT_TRUE(until([&] {
        return !h.backend.requestsTo("/company/member-list").isEmpty() &&
               !h.backend.requestsTo("/conversation/team/members").isEmpty();
    })) << "the list reloads from page 1 and the roster is read again";
    EXPECT_EQ(QUrlQuery(h.backend.requestsTo("/company/member-list").first().query)
                  .queryItemValue("page"),
              "1");
    // The shared inviting id has to be empty again, or the other rows would stay blocked.
    EXPECT_EQ(container->read(invitingMemberIdProvider).state(), std::nullopt);
}

// The painted icons take no focus, so screen readers reach them as the rows' named actions.
TEST_F(AddMemberTabTest, AScreenReaderInvitesThroughTheRowsAction) {
    h.backend.onJson("GET", "/company/member-list", 200,
                     memberPage(QJsonArray{memberRow("m1", "Su Su"), memberRow("m2", "Zaw")}));
    AddMemberTab* tab = openTab(false);
    // Waits on the second row because its action is the one used below.
    ASSERT_TRUE(until([&] { return rowsOf(tab).size() == 2 && inviteActive(rowsOf(tab)[1]); }));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tab->rowsView());
    ASSERT_NE(list, nullptr);
    // The rows are exposed as the view's direct children in list order, so child 1 is the row at
    // index 1.
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface* zaw = list->child(1);
    ASSERT_EQ(zaw->text(QAccessible::Name), "Zaw");
    QAccessibleActionInterface* actions = zaw->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{"Invite"});

    // The action is looked up by name, so this text must match the one in actionNames.
    actions->doAction("Invite");
    auto* picker = waitForShown<ConversationRolePickerDialog>();
    ASSERT_NE(picker, nullptr) << "the same picker a tap opens";
    EXPECT_FALSE(inviteActive(rowsOf(tab)[0]));
    // Another row's action is refused while one invites, as its grey icon is.
    list->child(0)->actionInterface()->doAction("Invite");
    // The count of one is the picker already open for Zaw; a second would mean that the other
    // row's action went through.
    EXPECT_EQ(navigator->findChildren<ConversationRolePickerDialog*>().size(), 1);
    QTest::mouseClick(picker->closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<ConversationRolePickerDialog>());
}

TEST_F(AddMemberTabTest, AnOutsideViewerGetsNoControlForMembersWithoutAnAddress) {
    serveConversation(true);
    QJsonObject noEmail = memberRow("m2", "Zaw");
    // Only the second row loses its address, so the first serves as the control that still offers
    // an invitation.
    noEmail.remove("email");
    h.backend.onJson("GET", "/company/member-list", 200,
                     memberPage(QJsonArray{memberRow("m1", "Su Su"), noEmail}));
    h.backend.onJson("POST", "/conversation/team/external-invite", 200, QJsonObject{});
    AddMemberTab* tab = openTab(true);
    // Waiting for the first row's icon shows that the viewer's rights are settled, so a missing
    // icon on the second row is a decision and not a list still loading.
    ASSERT_TRUE(until([&] { return rowsOf(tab).size() == 2 && rowsOf(tab)[0].showInvite; }));
    EXPECT_FALSE(rowsOf(tab)[1].showInvite);
    // An empty rectangle leaves no area to tap, in keeping with the icon that is not painted.
    EXPECT_TRUE(tab->rowsView()->hitRect(1, MemberSheetRow::Hit::invite).isNull());
    // The tab is opened as external here too, so it is the viewer being external that removes the
    // tile.
    EXPECT_EQ(tab->externalTile(), nullptr) << "outside users do not invite outside users";
}

TEST_F(AddMemberTabTest, TheExternalTileStandsAboveAnEmptyListAndSearchesSayWhyNothingShows) {
    h.backend.onJson("GET", "/company/member-list", 200, memberPage(QJsonArray{}));
    AddMemberTab* open = openTab(true);
    // The tile can come before the empty page does; until then the loading view shows.
    const auto loading = [&] {
        return open->placeholder() &&
               open->placeholder()->objectName() == QStringLiteral("addMemberLoading");
    };
    ASSERT_TRUE(until([&] { return open->externalTile() != nullptr && !loading(); }));
    h.time.advance(0);
    EXPECT_EQ(open->placeholder(), nullptr) << "the tile, not the empty view";

    navigator->pop();
    // Held until the test ends, so the search state has a listener while no tab is open.
    ProviderSubscription search = container->listen(memberSheetSearchProvider("team"), [] {});
    container->read(memberSheetSearchProvider("team")).setQuery("nobody");
    // Moves the test clock on after the query is set, before the next tab opens and asks for its
    // list.
    h.time.advance(400);
    // This tab is not external and so has no tile, which lets the empty view appear. Its subtitle
    // speaks of the search term because a query is set.
    AddMemberTab* closed = openTab(false);
    ASSERT_TRUE(until([&] { return qobject_cast<MemberEmptyView*>(closed->placeholder()); }));
    auto* empty = qobject_cast<MemberEmptyView*>(closed->placeholder());
    EXPECT_EQ(empty->subtitle(), "Try a different search term");
    // The first tab also asked for the list, so only the last request can be the one carrying the
    // query.
    EXPECT_EQ(QUrlQuery(h.backend.requestsTo("/company/member-list").last().query)
                  .queryItemValue("search"),
              "nobody");
}

TEST_F(AddMemberTabTest, ScrollingNearTheEndLoadsTheNextPageOnce) {
    QJsonArray rows;
    for (int i = 0; i < 30; ++i) {
        rows.append(memberRow(QStringLiteral("m%1").arg(i), QStringLiteral("Member %1").arg(i)));
    }
    QList<QPointer<FakeHttpResponder>> held;
    h.backend.onDeferred(
        "GET", "/company/member-list", [&](const FakeHttpRequest& request, FakeHttpResponder* r) {
            // The first page is answered at once and says that a second exists. Any other page is
            // held, so the number held counts the further requests.
            if (QUrlQuery(request.query).queryItemValue("page") == "1") {
                r->send(FakeHttpReply::json(
                    200, memberPage(rows, QJsonObject{{"current_page", 1}, {"last_page", 2}})));
            } else {
                held << r;
            }
        });
    AddMemberTab* tab = openTab(false);
    ASSERT_TRUE(until([&] { return rowsOf(tab).size() == 30; }));
    // Taken with thirty rows shown and compared again at thirty-one, when the loading row has
    // gone; an extra widget for the new row would change the count.
    const qsizetype widgetsForAPage = tab->findChildren<QWidget*>().size();
    QScrollBar* bar = tab->scrollArea()->verticalScrollBar();
    // With a range above 400, the halfway point lies more than 200 from the end, clearly further
    // than the 150 where the later steps begin.
    ASSERT_TRUE(until([&] { return bar->maximum() > 400; }));
    bar->setValue(bar->maximum() / 2);
    h.time.advance(0);
    EXPECT_TRUE(held.isEmpty()) << "far from the end";
    // Moves through 150, 120, 90, 60 and 30 from the end. Each step is close enough to ask for
    // more, yet the request already in flight must remain the only one.
    for (int step = 0; step < 5; ++step) {
        bar->setValue(bar->maximum() - 150 + step * 30);
    }
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    EXPECT_NE(tab->loadingRow(), nullptr);
    // Current page and last page are now both 2, which is what must stop the loading when the bar
    // reaches the very end below.
    held.first()->send(
        FakeHttpReply::json(200, memberPage(QJsonArray{memberRow("m99", "Last")},
                                            QJsonObject{{"current_page", 2}, {"last_page", 2}})));
    ASSERT_TRUE(until([&] { return rowsOf(tab).size() == 31; }));
    EXPECT_EQ(tab->loadingRow(), nullptr);
    EXPECT_EQ(tab->findChildren<QWidget*>().size(), widgetsForAPage)
        << "a row is painted, not a widget of its own";
    bar->setValue(bar->maximum());
    h.time.advance(0);
    EXPECT_EQ(held.size(), 1) << "no page after the last";
}

} // namespace

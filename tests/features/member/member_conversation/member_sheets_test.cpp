/*
 * Drives the member sheets, the group info and rename sheets and the confidentiality introduction
 * as a person would: open a sheet, click or type, then look at the widgets, toasts and requests.
 * MemberSheetsTest answers the backend from maps keyed by conversation slug, so a test fills
 * `members` and `permissions` first and opens the sheet afterwards. Permissions, the image picker
 * and the upload are replaced by scripted ones. Time is the fake clock, so debounces and delayed
 * work run when a test advances it. Some tests hold a reply back to look at the state in the
 * middle of a request.
 */
#include "member_widgets_fixture.h"
#include "recording_paint_device.h"

#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "core/cleaners/cache_refresh_signals.h"
#include "features/conversation/presentation/chat/providers/group_info_notifier.h"
#include "features/conversation/presentation/chat/sheets/confidentiality_activation_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet_parts.h"
#include "features/conversation/presentation/chat/sheets/rename_group_side_sheet.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/file_upload/domain/services/image_picker.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/offered/add_member_tab.h"
#include "features/member/presentation/offered/members_side_sheet.h"
#include "features/member/presentation/offered/members_tab.h"
#include "features/member/presentation/offered/pending_member_tab.h"
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"
#include "features/member/presentation/widgets/member_empty_view.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using Hit = MemberSheetRow::Hit;
using Kind = MemberSheetRow::Kind;

// A member row with the fields the sheets read. `is_external` follows from the system role, so the
// two cannot contradict each other, and the email is derived from the id and is therefore never
// empty.
QJsonObject sheetRow(const QString& id, const QString& name, const QString& role,
                     const QString& systemRole = QStringLiteral("staff"),
                     const QString& status = QStringLiteral("active")) {
    return QJsonObject{{"id", id},
                       {"participant_id", "p-" + id},
                       {"conversation_role", role},
                       {"system_role", systemRole},
                       {"name", name},
                       {"email", id + "@example.com"},
                       {"is_external", systemRole == QLatin1String("external_user")},
                       {"status", status}};
}

// Answers a scripted picture, nothing or a fault.
class SheetImagePicker final : public ImagePicker {
public:
    QCoro::Task<QList<PickedImage>> pickMultiImage(int, int, int) override {
        co_return QList<PickedImage>{};
    }
    QCoro::Task<std::optional<PickedImage>> pickImage(Source, int quality, int maxWidth,
                                                      int maxHeight) override {
        // Noted before the fault is thrown, so the requested quality and size can be checked even
        // when picking fails.
        asked = {quality, maxWidth, maxHeight};
        if (fails) {
            throw std::runtime_error("picker broke");
        }
        const std::optional<PickedImage> answer = picture;
        co_return answer;
    }
    // Left empty, it plays a person who closes the picker without choosing.
    std::optional<PickedImage> picture;
    bool fails = false;
    QList<int> asked;
};

// Uploads nothing: answers an id, or the failure it is given.
class SheetUploads final : public UploadFileUseCase {
public:
    // The base class gets null for what it would work with, so `call` has to answer by itself and
    // not fall back on the base.
    SheetUploads() : UploadFileUseCase(nullptr) {}
    QCoro::Task<Result<UploadedFile>> call(Params params) override {
        // Payload and type are stored before the outcome is decided, so failed uploads are counted
        // as well. A missing payload is stored as an empty object, which keeps both lists equally
        // long.
        payloads.append(params.payload.value_or(QJsonObject()));
        types.append(params.typeOverride);
        if (failWith) {
            co_return Failure{*failWith};
        }
        UploadedFile file;
        // The payload was appended above, so the first upload is "up-1" and the second "up-2". A
        // failed one uses up a number too.
        file.id = QStringLiteral("up-%1").arg(payloads.size());
        co_return Success<UploadedFile>{file};
    }
    std::optional<QString> failWith;
    QList<QJsonObject> payloads;
    QList<std::optional<FileUploadType>> types;
};

class MemberSheetsTest : public MemberWidgetsTest {
protected:
    // The overrides are queued before the parent's SetUp and the backend routes are set after it,
    // as in the other fixtures.
    void SetUp() override {
        // Looks in the set at the moment the provider is computed, so a test has to set
        // `permissions` before it opens the sheet that asks.
        extraOverrides.push_back(hasPermissionProvider.overrideWith(
            [this](Ref&, const QString& slug) { return permissions.contains(slug); }));
        extraOverrides.push_back(imagePickerProvider.overrideWithValue(picker));
        // The container and the test share one object, so what the upload records can be read from
        // `uploads`.
        extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(
            std::shared_ptr<UploadFileUseCase>(uploads)));
        MemberWidgetsTest::SetUp();
        // Puts toasts on the fake clock, so that they go away when a test advances time and not
        // while it is running.
        AppToast::setTimeSource(&h.time);
        h.backend.onJson(
            "GET", "/chat-roles/list", 200,
            QJsonObject{
                {"roles", QJsonArray{QJsonObject{{"value", "admin"}, {"label", "Admin"}},
                                     QJsonObject{{"value", "observer"}, {"label", "Observer"}}}}});
        h.backend.on("GET", "/conversation/{slug}/members", [this](const FakeHttpRequest& request) {
            // Works like a filter: with a status, the rows of that status come back; without one,
            // all rows of the slug do. That lets one list in `members` feed the active, banned and
            // pending tabs. An unknown slug gives an empty list.
            const QString wanted = request.query.queryItemValue(QStringLiteral("status"));
            QJsonArray rows;
            for (const QJsonValue& row : members.value(request.param(QStringLiteral("slug")))) {
                if (wanted.isEmpty() || row[QStringLiteral("status")].toString() == wanted) {
                    rows.append(row);
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });
        h.backend.on("GET", "/conversation/{slug}/external-invitations",
                     [this](const FakeHttpRequest& request) {
                         return FakeHttpReply::json(
                             200, QJsonObject{{"data", external.value(request.param("slug"))}});
                     });
        // Empty answers for the tabs that add people and bots, which the sheets may load even when
        // a test is not about them.
        h.backend.onJson("GET", "/company/member-list", 200, memberPage({}));
        h.backend.onJson("GET", "/conversation/{slug}/bots", 200,
                         QJsonObject{{"data", QJsonArray{}}});
        h.backend.onJson("GET", "/bots", 200, QJsonObject{{"data", QJsonArray{}}});
    }
    void TearDown() override {
        // The clock belongs to this test's harness, while the toast setting is static and would
        // keep pointing to it after the test. It is cleared before the parent takes the harness
        // down.
        AppToast::setTimeSource(nullptr);
        MemberWidgetsTest::TearDown();
    }

    // The task of `show` is let go while the sheet is still open, so the sheet is found by its
    // type. That works with one sheet of a type at a time, which is why tests wait for the old one
    // to be gone.
    MembersSideSheet* openMembers(const QString& slug, bool external = false) {
        TaskResult<void> shown(MembersSideSheet::show(home, *container, slug, external));
        Q_UNUSED(shown);
        return waitForShown<MembersSideSheet>();
    }
    GroupInfoSideSheet* openGroupInfo(GroupInfoSideSheet::Args args) {
        TaskResult<void> shown(GroupInfoSideSheet::show(home, *container, std::move(args)));
        Q_UNUSED(shown);
        return waitForShown<GroupInfoSideSheet>();
    }
    // The rows of a tab once its list has loaded.
    MemberSheetRowsView* rowsOf(MemberSheetTab* tab) {
        // The result of the wait is ignored: an empty list or a timeout gives a null view, so
        // callers check the pointer when they need rows.
        until([&] { return tab->rowsView() != nullptr || tab->emptyView() != nullptr; });
        return tab->rowsView();
    }
    static QStringList titles(const QList<MemberSheetRow>& rows, Kind kind) {
        QStringList found;
        for (const MemberSheetRow& row : rows) {
            if (row.kind == kind) {
                found << row.title;
            }
        }
        return found;
    }
    // Headers are passed over so that the index belongs to a person's row. The result is -1 when
    // the id is not shown, and callers use that to wait for a row.
    static int rowIndex(MemberSheetRowsView* view, const QString& id) {
        const QList<MemberSheetRow>& rows = view->rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].kind != Kind::header && rows[i].id == id) {
                return i;
            }
        }
        return -1;
    }
    static void click(MemberSheetRowsView* view, const QString& id, Hit hit) {
        // The place of a hit area comes from the view, so the click goes through the same mouse
        // handling as a real one. The assertion below leaves this helper and not the whole test,
        // as GoogleTest assertions do in a called function.
        const QRect rect = view->hitRect(rowIndex(view, id), hit);
        ASSERT_FALSE(rect.isNull()) << id.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Starts the closing; a caller that opens the same kind of sheet again still has to wait until
    // this one is gone.
    void closeTop() {
        navigator->pop();
        h.time.advance(0);
    }

    QSet<QString> permissions;
    // Rows by conversation slug, with every status mixed. Set before the sheet opens, as the
    // handler reads it when the request comes.
    QHash<QString, QJsonArray> members;
    QHash<QString, QJsonArray> external;
    std::shared_ptr<SheetImagePicker> picker = std::make_shared<SheetImagePicker>();
    std::shared_ptr<SheetUploads> uploads = std::make_shared<SheetUploads>();
    // The responder of a request that a test holds back. It is null until the request arrives,
    // which is what the tests wait for, and turns null by itself if the responder is destroyed.
    QPointer<FakeHttpResponder> held;
};

// Groups go by the exact key the server sent, while the header shows a tidy label. So "admin" with
// Bo and Daw gives "Admin (2)", and "Admin" with Cho gives a second group, "Admin (1)".
TEST_F(MemberSheetsTest, MembersAreGroupedByTheRoleKeyAsSent) {
    members["room"] = {sheetRow("u1", "Aye", "owner"),
                       sheetRow("a", "Bo", "admin"),
                       sheetRow("b", "Cho", "Admin", "bod"),
                       sheetRow("c", "Daw", "admin", "external_user"),
                       sheetRow("d", "Ei", "moderator", "night_shift"),
                       sheetRow("e", "Fu", "participant")};
    MembersSideSheet* sheet = openMembers("room");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tabBar()->labels(), QStringList({"Members", "Add Members", "Add Bot",
                                                      "Remove Members", "Pending Members"}));
    auto* tab = qobject_cast<MembersTab*>(sheet->page(0));
    MemberSheetRowsView* view = rowsOf(tab);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(
        titles(view->rows(), Kind::header),
        QStringList({"Owner (1)", "Admin (2)", "Admin (1)", "Moderator (1)", "Participant (1)"}));
    QStringList subtitles;
    for (const MemberSheetRow& row : view->rows()) {
        if (row.kind == Kind::member) {
            subtitles << row.subtitle;
        }
    }
    // Read in display order: Aye, Bo, Daw, Cho, Ei, Fu. Daw comes before Cho because the "admin"
    // group is listed first. A system role without a label, such as "night_shift", is shown as it
    // was sent.
    EXPECT_EQ(subtitles,
              QStringList({"Staff", "Staff", "External User", "BOD", "night_shift", "Staff"}))
        << "the owner's row first, then each group in the server's order";
    EXPECT_LT(view->lastPaintedRows(), 20);
}

// Three things have to agree before a badge can be tapped: one's own role manages the
// conversation, the permission is held, and the other person is not the company owner in any
// letter case.
TEST_F(MemberSheetsTest, TheRoleBadgeIsTappableOnlyForManagersWithTheRightAndNeverForTheOwner) {
    const struct {
        const char* name;
        const char* ownRole;
        const char* memberSystemRole;
        bool assign;
        bool tappable;
    } cases[] = {
        {"an owner with the right", "owner", "staff", true, true},
        {"the company owner's badge", "owner", "owner", true, false},
        {"the company owner in any case", "owner", "Owner", true, false},
        {"an admin without the right", "admin", "staff", false, false},
        {"a participant with the right", "participant", "staff", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        permissions = c.assign ? QSet<QString>{"user_role_assign"} : QSet<QString>{};
        // The index of the case makes the slug, such as "badge-0", so no case sees the members or
        // rights cached for the one before.
        const QString slug = QStringLiteral("badge-") + QString::number(&c - cases);
        members[slug] = {sheetRow("u1", "Aye", c.ownRole),
                         sheetRow("m", "Mo", "participant", c.memberSystemRole)};
        MembersSideSheet* sheet = openMembers(slug);
        MemberSheetRowsView* view = rowsOf(qobject_cast<MemberSheetTab*>(sheet->page(0)));
        ASSERT_NE(view, nullptr);
        // Managing is derived from one's own row, which arrives with the list. Owner and admin
        // must reach true; the participant case expects false. Without the wait, a badge could be
        // judged before the right is known.
        ASSERT_TRUE(until([&] {
            return container->read(canManageConversationMembersProvider(slug)) ==
                   (QLatin1String(c.ownRole) != QLatin1String("participant"));
        }));
        h.time.advance(0);
        const int row = rowIndex(view, "m");
        EXPECT_EQ(view->rows()[row].badgeTappable, c.tappable);
        // Clicked in the refused cases as well: the area is still there, and the point is that no
        // picker opens.
        click(view, "m", Hit::badge);
        h.time.advance(0);
        EXPECT_EQ(navigator->findChild<ConversationRolePickerDialog*>() != nullptr, c.tappable);
        if (c.tappable) {
            navigator->pop();
            h.time.advance(0);
        }
        closeTop();
        ASSERT_TRUE(waitForGone<MembersSideSheet>());
    }
}

// Plays two rounds: first the picker is closed by its cross, then a role is chosen and confirmed.
// The request counter shows at which moment the change is really sent.
TEST_F(MemberSheetsTest, ARoleChangeAsksTwiceAndSendsOnceWhileTheCrossChangesNothing) {
    permissions = {"user_role_assign"};
    members["roles"] = {sheetRow("u1", "Aye", "owner"), sheetRow("m", "Mo", "participant")};
    int changes = 0;
    h.backend.on("POST", "/conversation/roles/members/{p}/change-role",
                 [&](const FakeHttpRequest& request) {
                     ++changes;
                     EXPECT_EQ(request.param("p"), "p-m");
                     return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
                 });
    MembersSideSheet* sheet = openMembers("roles");
    MemberSheetRowsView* view = rowsOf(qobject_cast<MemberSheetTab*>(sheet->page(0)));
    // Four rows are two headers with one person under each: Owner, Aye, Participant, Mo. Index 3
    // is therefore Mo, and the wait goes on until the badge can be tapped.
    ASSERT_TRUE(until([&] { return view->rows().size() == 4 && view->rows()[3].badgeTappable; }));

    click(view, "m", Hit::badge);
    auto* picker = waitForShown<ConversationRolePickerDialog>();
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<ConversationRolePickerDialog>());
    // The cross has to end the whole flow; a second question here would mean that closing was
    // taken as a choice.
    EXPECT_EQ(navigator->findChild<CommonConfirmDialog*>(), nullptr);

    click(view, "m", Hit::badge);
    picker = waitForShown<ConversationRolePickerDialog>();
    // The description may still be empty when the picker appears. It starts from Mo's present
    // role, which is named although the served list holds just admin and observer.
    ASSERT_TRUE(until([&] { return !picker->descriptionText().isEmpty(); }));
    EXPECT_EQ(picker->descriptionText(),
              "Are you sure to change Mo to Participant. Some of permission will be change.");
    picker->choose("observer");
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    auto* confirm = waitForShown<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Are you sure to change?");
    EXPECT_EQ(confirm->messageLabel()->text(),
              "Are you sure to change Mo to Observer. Some of permission will be change.");
    // Choosing and pressing the picker's button is only the first question; nothing may be sent
    // until the second one is answered.
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return changes == 1; }));
    // Half a second of fake time gives a doubled send the chance to show up before the final
    // count.
    h.time.advance(500);
    EXPECT_EQ(changes, 1);
}

// Leaving the base conversation means leaving the company, so the same remove button must call the
// company's block route there and not the conversation's ban route. Both are counted to show which
// one was used.
TEST_F(MemberSheetsTest, InTheBaseConversationRemoveBlocksTheMemberFromTheCompany) {
    permissions = {"remove_user"};
    // One's own role is a plain participant, so the remove button comes from the permission alone.
    // The row "o" has an ordinary system role, which shows that being the conversation's owner is
    // enough to hide the button.
    members["base"] = {sheetRow("u1", "Aye", "participant"), sheetRow("m", "Mo", "participant"),
                       sheetRow("o", "Own", "owner", "staff")};
    int blocks = 0;
    int bans = 0;
    h.backend.on("POST", "/company/block-member/{id}", [&](const FakeHttpRequest& request) {
        ++blocks;
        EXPECT_EQ(request.param("id"), "m");
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    h.backend.on("POST", "/conversation/base/members/{p}/ban", [&](const FakeHttpRequest&) {
        ++bans;
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    GroupInfoSideSheet* sheet = openGroupInfo({.avatarLetter = "G",
                                               .conversationId = "7",
                                               .name = "General",
                                               .slug = "base",
                                               .isBaseConversation = true});
    MemberSheetRowsView* view = rowsOf(qobject_cast<MemberSheetTab*>(sheet->page(0)));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(until([&] { return rowIndex(view, "m") >= 0; }));
    EXPECT_TRUE(view->rows()[rowIndex(view, "m")].showRemove);
    EXPECT_FALSE(view->rows()[rowIndex(view, "o")].showRemove) << "never for an owner";
    // Removing and assigning roles are separate rights: holding `remove_user` must not make the
    // badge tappable.
    EXPECT_FALSE(view->rows()[rowIndex(view, "m")].badgeTappable);
    click(view, "m", Hit::remove);
    auto* confirm = waitForShown<CommonConfirmDialog>();
    EXPECT_EQ(confirm->messageLabel()->text(), "Are you sure you want to remove Mo?");
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return blocks == 1; }));
    EXPECT_EQ(bans, 0);

    permissions.clear();
    // The same people under a new slug, so the second sheet starts without anything cached for
    // "base" and differs in the missing permission alone.
    members["base2"] = members["base"];
    closeTop();
    ASSERT_TRUE(waitForGone<GroupInfoSideSheet>());
    sheet = openGroupInfo(
        {.avatarLetter = "G", .name = "General", .slug = "base2", .isBaseConversation = true});
    view = rowsOf(qobject_cast<MemberSheetTab*>(sheet->page(0)));
    ASSERT_TRUE(until([&] { return rowIndex(view, "m") >= 0; }));
    EXPECT_FALSE(view->rows()[rowIndex(view, "m")].showRemove) << "without remove_user";
}

// The member and banned tabs filter rows they already have, so they can react at once. The add tab
// asks the server and therefore waits until typing stops.
TEST_F(MemberSheetsTest, ListTabsFilterAtEachKeystrokeWhileTheAddTabWaitsForThePause) {
    members["find"] = {sheetRow("u1", "Aye", "owner"), sheetRow("m", "Mo Mo", "participant"),
                       sheetRow("k", "Kyaw", "participant"),
                       sheetRow("x", "Moe Gone", "participant", "staff", "banned")};
    MembersSideSheet* sheet = openMembers("find");
    auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(0));
    MemberSheetRowsView* view = rowsOf(tab);
    // Three active people under two headers make five rows. Moe Gone is banned and belongs to the
    // tab at index 3.
    ASSERT_TRUE(until([&] { return view->rows().size() == 5; }));
    auto* banned = qobject_cast<MemberSheetTab*>(sheet->page(3));
    auto* add = qobject_cast<AddMemberTab*>(sheet->page(1));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(until([&] { return rowsOf(banned) != nullptr; }));
    // Lets the opening requests and any running debounce finish before typing, so they do not mix
    // with the search that follows.
    h.time.advance(1000);
    // Counts requests with exactly this search text, so a request for a half-typed "M" would not
    // be taken for "MO".
    const auto searchedFor = [&](const QString& text) {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/company/member-list")) {
            count += request.query.queryItemValue("search") == text ? 1 : 0;
        }
        return count;
    };

    // No time passes between typing and the two checks below. Lower-cased, "mo" matches "Mo Mo" in
    // one tab and "Moe Gone" in the other, while Kyaw and Aye drop out.
    QTest::keyClicks(sheet->searchField()->lineEdit(), "MO");
    EXPECT_EQ(titles(tab->rowsView()->rows(), Kind::member), QStringList({"Mo Mo"}))
        << "the raw text, lower-cased, before any pause";
    EXPECT_EQ(titles(banned->rowsView()->rows(), Kind::banned), QStringList({"Moe Gone"}));
    EXPECT_EQ(searchedFor("MO"), 0);
    // Exactly the debounce time goes by, after which one request leaves with the text as typed,
    // still in capitals.
    h.time.advance(MemberSheetSearchNotifier::debounceMs);
    ASSERT_TRUE(until([&] { return searchedFor("MO") == 1; }));

    // Added to what is already there, the text becomes "MOzz", which matches nobody, so the tab
    // swaps its rows for the empty view.
    QTest::keyClicks(sheet->searchField()->lineEdit(), "zz");
    ASSERT_NE(tab->emptyView(), nullptr);
    EXPECT_EQ(qobject_cast<MemberEmptyView*>(tab->emptyView())->subtitle(),
              "Try a different search term");
}

// Calls the row builder directly, without a sheet or a backend, as the rows depend only on the
// arguments passed in.
TEST_F(MemberSheetsTest, PendingRowsFollowTheDividerAndActingRules) {
    const auto pendingMember = [](const QString& id) {
        ConversationMember member;
        member.id = id;
        member.name = "Pending " + id;
        member.email = id + "@example.com";
        return member;
    };
    const auto invitation = [](const QString& id, const QString& by) {
        ExternalInvitation invite;
        invite.id = id;
        invite.email = id + "@partner.example";
        invite.invitedById = by;
        return invite;
    };
    const struct {
        const char* name;
        int members;
        int invitations;
        bool divider;
    } dividers[] = {{"both lists", 2, 1, true},
                    {"members only", 2, 0, false},
                    {"invitations only", 0, 2, false},
                    {"neither", 0, 0, false}};
    for (const auto& c : dividers) {
        PendingTabData data;
        for (int i = 0; i < c.members; ++i) {
            data.members.append(pendingMember(QString::number(i)));
        }
        for (int i = 0; i < c.invitations; ++i) {
            data.externalInvitations.append(invitation("x" + QString::number(i), "u1"));
        }
        const QList<MemberSheetRow> rows = PendingMemberTab::buildRows(
            data, {}, {.canManage = true, .isExternalHere = false}, {}, "External User");
        int dividerCount = 0;
        for (const MemberSheetRow& row : rows) {
            dividerCount += row.kind == Kind::divider ? 1 : 0;
        }
        // A divider separates two lists, so it appears when both have rows. The total shows that
        // nothing else is added: two members, one invitation and the divider make 4.
        EXPECT_EQ(dividerCount, c.divider ? 1 : 0) << c.name;
        EXPECT_EQ(rows.size(), c.members + c.invitations + dividerCount) << c.name;
    }

    // An outside user who manages the conversation acts only on the invitations they sent.
    PendingTabData data;
    data.members = {pendingMember("p")};
    // Three senders: oneself, someone else and nobody known. An empty sender must not count as
    // one's own, and the pending member "p" is out of reach for an outside user even with the
    // right to manage.
    data.externalInvitations = {invitation("mine", "u1"), invitation("theirs", "u2"),
                                invitation("unknown", "")};
    const QList<MemberSheetRow> rows = PendingMemberTab::buildRows(
        data, {}, {.canManage = true, .isExternalHere = true, .selfId = QStringLiteral("u1")}, {},
        "External User");
    QHash<QString, bool> acts;
    for (const MemberSheetRow& row : rows) {
        if (row.kind == Kind::pending) {
            acts.insert(row.id, row.canAct);
        }
    }
    EXPECT_EQ(acts, (QHash<QString, bool>{
                        {"p", false}, {"mine", true}, {"theirs", false}, {"unknown", false}}));
    // Invitations follow the members, so the last row is one of them and carries the label that
    // was passed in.
    EXPECT_EQ(rows.last().subtitle, "External User");
}

// Checks the pending tab on a real sheet: what it draws, and that resending needs both the right
// to manage and an address.
TEST_F(MemberSheetsTest, ThePendingTabPaintsThePillAndResendsOnlyWhereItCan) {
    members["wait"] = {sheetRow("u1", "Aye", "owner"),
                       sheetRow("p", "Pending Pa", "participant", "staff", "pending"),
                       sheetRow("q", "No Mail", "participant", "staff", "pending")};
    // Replaces the row made above, because the helper fills in an address for everyone and this
    // case needs an empty one.
    members["wait"][2] = QJsonObject{{"id", "q"},         {"participant_id", "p-q"},
                                     {"name", "No Mail"}, {"conversation_role", "participant"},
                                     {"email", ""},       {"status", "pending"}};
    int resends = 0;
    h.backend.on("POST", "/conversation/wait/resend-invitation", [&](const FakeHttpRequest&) {
        ++resends;
        return FakeHttpReply::json(200, QJsonObject{{"message", "ok"}});
    });
    MembersSideSheet* sheet = openMembers("wait");
    // The right to manage decides `canAct`, so it has to be known before the tab's rows are
    // judged.
    ASSERT_TRUE(
        until([&] { return container->read(canManageConversationMembersProvider("wait")); }));
    // Index 4 is "Pending Members", the last of the five tabs.
    sheet->tabController()->setIndex(4);
    auto* tab = qobject_cast<MemberSheetTab*>(sheet->page(4));
    MemberSheetRowsView* view = rowsOf(tab);
    ASSERT_NE(view, nullptr);
    // Two pending members and no invitations give two rows without a divider, so row 0 is a
    // person.
    ASSERT_TRUE(until([&] { return view->rows().size() == 2 && view->rows()[0].canAct; }));

    // The view is drawn into a device that records its texts, so the word on the pill can be
    // counted: one for each of the two rows.
    RecordingPaintDevice device(view->viewport()->size());
    view->viewport()->render(&device);
    EXPECT_EQ(device.texts().count("PENDING"), 2);

    // The resend area is present on this row too, so the click lands; the empty address is what
    // must stop the request.
    click(view, "q", Hit::resend);
    h.time.advance(100);
    EXPECT_EQ(resends, 0) << "a member row without an address does nothing";
    click(view, "p", Hit::resend);
    ASSERT_TRUE(until([&] { return resends == 1; }));
    ASSERT_TRUE(until([&] {
        return toasts.texts(ToastKind::success).contains("Invitation resent successfully");
    }));
}

// The tabs listen to the same failure, and it must still give one dialog. The ban is refused in
// the same way twice, so the second round shows that an equal error is reported again.
TEST_F(MemberSheetsTest, EachNewFailureShowsOneSorryDialogAndOkClearsIt) {
    members["fail"] = {sheetRow("u1", "Aye", "owner"), sheetRow("m", "Mo", "participant")};
    permissions = {"remove_user"};
    h.backend.onJson("POST", "/conversation/fail/members/{p}/ban", 422,
                     QJsonObject{{"message", "cannot_ban_member"}});
    MembersSideSheet* sheet = openMembers("fail");
    // Every list tab is built and listening; only the one on screen speaks.
    sheet->page(3);
    sheet->page(4);
    MemberSheetRowsView* view = rowsOf(qobject_cast<MemberSheetTab*>(sheet->page(0)));
    ASSERT_TRUE(until(
        [&] { return rowIndex(view, "m") >= 0 && view->rows()[rowIndex(view, "m")].showRemove; }));
    // The second round depends on OK having cleared the error in the first: a state that kept it
    // would not change when the same message came back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        click(view, "m", Hit::remove);
        QTest::mouseClick(waitForShown<CommonConfirmDialog>()->confirmButton(), Qt::LeftButton);
        CommonInfoDialog* sorry = waitForShown<CommonInfoDialog>("memberSheetFailure");
        ASSERT_NE(sorry, nullptr);
        h.time.advance(0);
        // Counted through the whole navigator, so a dialog opened by one of the hidden tabs would
        // be found as well.
        EXPECT_EQ(navigator->findChildren<CommonInfoDialog*>().size(), 1);
        EXPECT_EQ(sorry->titleLabel()->text(), "Sorry!");
        // The error stays in the state while the dialog is open; pressing OK is what removes it,
        // as the check after the click shows.
        EXPECT_TRUE(container->read(memberActionsProvider("fail")).state().error.has_value());
        QTest::mouseClick(sorry->okButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForGone<CommonInfoDialog>());
        EXPECT_FALSE(container->read(memberActionsProvider("fail")).state().error.has_value());
        view = qobject_cast<MemberSheetTab*>(sheet->page(0))->rowsView();
        // The view is looked up on each pass and may be null for a while, so the next round does
        // not click on a pointer from before the failure.
        ASSERT_TRUE(until([&] {
            view = qobject_cast<MemberSheetTab*>(sheet->page(0))->rowsView();
            return view && rowIndex(view, "m") >= 0;
        }));
    }
}

// --- group info ---

TEST_F(MemberSheetsTest, GroupInfoOffersTabsAndButtonsByRights) {
    // Each right is a column of its own, because they do not go together: an admin of the base
    // conversation gets the camera and the padlock but not the rename button.
    const struct {
        const char* name;
        const char* ownRole;
        bool base;
        bool confidential;
        int tabs;
        bool edit;
        bool camera;
        bool padlock;
        bool pill;
    } cases[] = {
        {"an owner of a group", "owner", false, false, 5, true, true, true, false},
        {"an admin of the base conversation", "admin", true, false, 4, false, true, true, false},
        {"a plain member", "participant", false, false, 5, false, false, false, false},
        {"a plain member of a secret group", "participant", false, true, 5, false, false, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slug = QStringLiteral("info-") + QString::number(&c - cases);
        members[slug] = {sheetRow("u1", "Aye", c.ownRole), sheetRow("m", "Mo", "participant")};
        // Activated before the sheet opens, so the sheet finds the conversation secret from its
        // first build.
        if (c.confidential) {
            container->read(conversationConfidentialityProvider).activate(slug);
        }
        GroupInfoSideSheet* sheet = openGroupInfo(
            {.avatarLetter = "T", .name = "Team", .slug = slug, .isBaseConversation = c.base});
        // One's own role is read from the active member list, so the buttons cannot be judged
        // until that list has a value.
        ASSERT_TRUE(until([&] {
            return container
                ->read(
                    conversationMembersProvider(ConversationMembersKey{slug, MemberStatus::active}))
                .state()
                .hasValue();
        }));
        h.time.advance(0);
        EXPECT_EQ(sheet->tabController()->length(), c.tabs);
        // Five tabs scroll. The base conversation has no "Add Members" tab, and the remaining four
        // do not scroll.
        EXPECT_EQ(sheet->tabBar()->options().isScrollable, c.tabs == 5);
        EXPECT_EQ(sheet->tabBar()->labels().contains("Add Members"), !c.base);
        // A null pointer means that the button was not built at all, which is stronger than being
        // hidden or disabled.
        EXPECT_EQ(sheet->editButton() != nullptr, c.edit);
        EXPECT_EQ(sheet->cameraButton() != nullptr, c.camera);
        EXPECT_EQ(sheet->padlockButton() != nullptr, c.padlock);
        EXPECT_EQ(sheet->secretPill() != nullptr, c.pill);
        if (c.pill) {
            EXPECT_EQ(sheet->secretPill()->text(), "Secret");
        }
        closeTop();
        ASSERT_TRUE(waitForGone<GroupInfoSideSheet>());
    }
}

// A picture address comes from data, so a path or a file address must turn into an https address,
// and an empty one into the letter.
TEST_F(MemberSheetsTest, ABannerPictureIsNeverReadFromALocalFile) {
    const struct {
        const char* picture;
        bool letter;
        const char* prefix;
    } cases[] = {
        {"/storage/g.png", false, "https://"},
        {"file:///etc/hosts", false, "https://"},
        {"https://cdn.example/g.png", false, "https://cdn.example/g.png"},
        {"", true, ""},
    };
    // Read from the environment when an address is resolved. It is set for the loop and removed
    // afterwards, both for the last check and so that later tests in the process do not see it.
    qputenv("CONTENT_HOST", "content.example");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        GroupInfoBanner banner(*container, "G");
        banner.setPicture(QString::fromLatin1(c.picture));
        EXPECT_EQ(banner.showsLetter(), c.letter);
        if (!c.letter) {
            // A full https address is kept as it is, so its prefix is the whole address. For the
            // first two cases it is enough that the result is https and neither a file address nor
            // a bare path.
            EXPECT_TRUE(banner.pictureUrl().startsWith(QLatin1String(c.prefix)));
            EXPECT_FALSE(banner.pictureUrl().startsWith("file:"));
            EXPECT_FALSE(banner.pictureUrl().startsWith("/"));
        }
    }
    qunsetenv("CONTENT_HOST");
    GroupInfoBanner bare(*container, "G");
    bare.setPicture(QStringLiteral("/storage/g.png"));
    EXPECT_TRUE(bare.showsLetter()) << "no content host: no address, the letter";
}

// Follows a new picture through its three steps: pick the image, upload it, then link the upload
// to the conversation. The result has to live in the provider, since the sheet that started it is
// closed before the last checks.
TEST_F(MemberSheetsTest, APictureChangeLinksTheUploadAndOutlivesTheSheet) {
    members["pic"] = {sheetRow("u1", "Aye", "owner")};
    QList<QJsonObject> bodies;
    h.backend.on("POST", "/conversation/pic", [&](const FakeHttpRequest& request) {
        bodies.append(request.jsonObject());
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonObject{{"id", "9"},
                                                  {"slug", "pic"},
                                                  {"name", "Team"},
                                                  {"photo", "https://cdn.example/new.png"}}}});
    });
    // Set before the change starts, because the picker answers with whatever it holds at that
    // moment.
    picker->picture = PickedImage{dirs.temp() + "/g.png", 10};
    GroupInfoSideSheet* sheet = openGroupInfo({.avatarLetter = "T",
                                               .conversationId = "9",
                                               .name = "Team",
                                               .photo = "https://cdn.example/old.png",
                                               .slug = "pic"});
    // The camera appears once the member list shows "Aye" as owner.
    ASSERT_TRUE(until([&] { return sheet->cameraButton() != nullptr; }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->cameraButton())->text(QAccessible::Name),
              "Change group photo");
    const int signalBefore = container->read(conversationListRefreshSignalProvider).state();
    // Kept until the end of the test while the wait below looks at the provider, which is where
    // the sheet and other listeners learn of the success.
    TaskResult<void> change(sheet->changePicture());
    ASSERT_TRUE(until(
        [&] { return container->read(groupInfoProvider("pic")).state().lastPhotoUploadSuccess; }));
    // In the order the picker stores them: quality 80, then a width and a height of at most 1024.
    EXPECT_EQ(picker->asked, QList<int>({80, 1024, 1024}));
    ASSERT_EQ(uploads->payloads.size(), 1);
    EXPECT_EQ(uploads->payloads[0], QJsonObject({{"conversation_id", "9"}}));
    EXPECT_EQ(uploads->types[0], FileUploadType::conversationProfile);
    ASSERT_EQ(bodies.size(), 1);
    // "up-1" is the id that the scripted upload answered with, so the link request really uses the
    // result of the upload.
    EXPECT_EQ(bodies[0], QJsonObject({{"upload_id", "up-1"}}));
    // One step, not more: each step of this signal asks the conversation list to refresh.
    EXPECT_EQ(container->read(conversationListRefreshSignalProvider).state(), signalBefore + 1);
    EXPECT_TRUE(toasts.texts(ToastKind::success).contains("Group photo updated successfully"));
    // The banner takes the address from the server's reply, not the local file that was picked.
    EXPECT_EQ(sheet->banner()->pictureUrl(), "https://cdn.example/new.png");

    closeTop();
    ASSERT_TRUE(waitForGone<GroupInfoSideSheet>());
    // Opened again with the old photo and another name, as a list that has not refreshed yet would
    // do. The values stored for the slug must win over these arguments.
    sheet = openGroupInfo({.avatarLetter = "T",
                           .conversationId = "9",
                           .name = "Old Name From The List",
                           .photo = "https://cdn.example/old.png",
                           .slug = "pic"});
    EXPECT_EQ(sheet->banner()->pictureUrl(), "https://cdn.example/new.png");
    EXPECT_EQ(sheet->shownName(), "Team") << "the stored name outlives another one passed in";
}

// Calls the notifier directly, with the sheet open on the same slug so that its camera button can
// be watched. The first part fails in the upload, the second in the link request.
TEST_F(MemberSheetsTest, EveryFailedPictureChangeToastsAndASecondWhileOneRunsIsRefused) {
    members["bad"] = {sheetRow("u1", "Aye", "owner")};
    uploads->failWith = QStringLiteral("upload_failed");
    GroupInfoNotifier& info = container->read(groupInfoProvider("bad"));
    GroupInfoSideSheet* sheet = openGroupInfo({.avatarLetter = "B", .name = "Bad", .slug = "bad"});
    ASSERT_NE(sheet, nullptr);
    // The camera shows once the member list says this person may edit.
    ASSERT_TRUE(until([&] { return sheet->cameraButton() != nullptr; }));
    // The two failures are identical, and the toast count must still grow to 1 and then 2: an
    // error equal to the last one may not be swallowed.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const Result<UploadedFile> result =
            awaitCall(info.uploadPhoto(dirs.temp() + "/x.png", "1"));
        EXPECT_TRUE(result.isFailure());
        // A person's second try comes after the first toast has gone.
        QCoreApplication::processEvents();
        h.time.advance(3000);
        QCoreApplication::processEvents();
        EXPECT_EQ(toasts.texts(ToastKind::error).count("Failed to update group photo"), attempt);
    }
    EXPECT_EQ(info.state().photoError, "upload_failed");

    // While one runs, a second answers at once and changes nothing.
    uploads->failWith.reset();
    // The upload now succeeds at once, so holding the link request keeps the first change in
    // progress for as long as the test needs.
    h.backend.onDeferred(
        "POST", "/conversation/bad",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    TaskResult<Result<UploadedFile>> first(info.uploadPhoto(dirs.temp() + "/x.png", "1"));
    ASSERT_TRUE(until([&] { return held != nullptr; }));
    // A copy taken while the first change runs. Comparing it after the refused call shows that the
    // refusal left the loading flags and the error as they were.
    const GroupInfoState running = info.state();
    const Result<UploadedFile> second = awaitCall(info.uploadPhoto(dirs.temp() + "/y.png", "1"));
    EXPECT_EQ(second.error(), "upload already in progress");
    EXPECT_EQ(info.state(), running);
    EXPECT_TRUE(sheet->cameraButton()->isBusy());
    // Failing at the link step shows that this step reports its own message and also ends the busy
    // state, without which no further change could start.
    held->send(FakeHttpReply::json(500, QJsonObject{{"message", "Link failed"}}));
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    EXPECT_EQ(first.get().error(), "Link failed");
    EXPECT_FALSE(sheet->cameraButton()->isBusy());
}

// Checks when the button can be pressed, what name is sent, and that a failure keeps the typed
// text so the person can try again.
TEST_F(MemberSheetsTest, TheRenameButtonFollowsTheTypedNameAndRetriesAfterAFailure) {
    members["ren"] = {sheetRow("u1", "Aye", "owner")};
    int status = 500;
    QList<QJsonObject> bodies;
    h.backend.onDeferred("POST", "/conversation/ren",
                         [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                             bodies.append(request.jsonObject());
                             held = responder;
                         });
    TaskResult<void> shown(RenameGroupSideSheet::show(home, *container, "ren", "Team"));
    auto* sheet = waitForShown<RenameGroupSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), "Team");
    // Names are compared after trimming and with case: "  Team  " equals the present name and is
    // refused, "team" differs and is allowed. Blank text is refused. " Sales " comes last because
    // the rest of the test sends it.
    const struct {
        const char* typed;
        bool enabled;
    } cases[] = {{"Team", false}, {"   ", false}, {"  Team  ", false},
                 {"team", true},  {"", false},    {" Sales ", true}};
    for (const auto& c : cases) {
        sheet->nameField()->lineEdit()->clear();
        QTest::keyClicks(sheet->nameField()->lineEdit(), c.typed);
        EXPECT_EQ(sheet->updateButton()->canPress(), c.enabled) << "'" << c.typed << "'";
    }
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return held != nullptr; }));
    EXPECT_FALSE(sheet->updateButton()->canPress()) << "while the rename runs";
    // Sent without the spaces around it, although the field keeps " Sales " as typed.
    EXPECT_EQ(bodies, QList<QJsonObject>({{{"name", "Sales"}}}));
    held->send(FakeHttpReply::json(status, QJsonObject{{"message", "Name taken"}}));
    // Cleared so that the wait after the second click sees the new request and not the answered
    // one.
    held = nullptr;
    ASSERT_TRUE(until(
        [&] { return toasts.texts(ToastKind::error).contains("Failed to update group name"); }));
    EXPECT_EQ(toasts.shown.back().description->text, "Name taken");
    EXPECT_EQ(sheet->nameField()->text(), " Sales ") << "the typed name stays";
    EXPECT_TRUE(sheet->updateButton()->canPress());

    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return held != nullptr; }));
    EXPECT_EQ(bodies.size(), 2) << "a retry sends again";
    // The reply carries a different name on purpose, to tell whether the stored name comes from
    // the request or from the server.
    held->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", "3"}, {"slug", "ren"}, {"name", "x"}}}}));
    ASSERT_TRUE(waitForGone<RenameGroupSideSheet>());
    EXPECT_TRUE(toasts.texts(ToastKind::success).contains("Group name updated successfully"));
    EXPECT_EQ(container->read(groupInfoProvider("ren")).state().currentName, "Sales")
        << "the name asked for, not the reply's";
}

// --- confidentiality ---

TEST_F(MemberSheetsTest, TheIntroductionPagesFollowTheirButtonsInBothWordings) {
    TaskResult<void> shown(ConfidentialityActivationSideSheet::show(home, *container, "intro"));
    auto* sheet = waitForShown<ConfidentialityActivationSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->pageTitle(), "Screenshots will be permanently restricted");
    EXPECT_EQ(sheet->backButton(), nullptr);
    ASSERT_NE(sheet->skipButton(), nullptr);
    QTest::mouseClick(sheet->skipButton(), Qt::LeftButton);
    h.time.advance(0);
    // Steps count from 0, so step 3 is the fourth and last page. Skip jumps there directly, and
    // Back then leads to step 2, not to the page one came from.
    EXPECT_EQ(sheet->step(), 3);
    EXPECT_EQ(sheet->pageTitle(), "Confirm Secret Chat Mode");
    EXPECT_EQ(sheet->nextButton(), nullptr);
    ASSERT_NE(sheet->activationSwitch(), nullptr);
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    h.time.advance(0);
    EXPECT_EQ(sheet->pageTitle(), "Watermarks appear throughout the chat");
    closeTop();
    ASSERT_TRUE(waitForGone<ConfidentialityActivationSideSheet>());

    // The state belongs to the conversation, so the sheet opened next for the same slug uses the
    // confirmed wording.
    container->read(conversationConfidentialityProvider).activate("intro");
    TaskResult<void> again(ConfidentialityActivationSideSheet::show(home, *container, "intro"));
    sheet = waitForShown<ConfidentialityActivationSideSheet>();
    EXPECT_EQ(sheet->step(), 0) << "every opening starts at page 1";
    EXPECT_EQ(sheet->pageTitle(), "Screenshots are permanently restricted");
    EXPECT_EQ(sheet->skipButton(), nullptr);
    const QStringList confirmed = {"Images and files can no longer be downloaded",
                                   "Watermarks are already applied throughout the chat",
                                   "Secret Chat Mode is confirmed"};
    // Three presses lead from step 0 to step 3, and the title is checked after each one.
    for (const QString& title : confirmed) {
        QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
        h.time.advance(0);
        EXPECT_EQ(sheet->pageTitle(), title);
    }
    EXPECT_EQ(sheet->activationRow(), nullptr);
}

// Covers a refusal, an acceptance and a sheet closed during the request. The confidential state is
// kept by the container, so it must arrive even when no sheet is left to show it.
TEST_F(MemberSheetsTest, TheSwitchAsksFirstAndAClosedSheetStillBecomesConfidentialSilently) {
    int requests = 0;
    FakeHttpResponder* activation = nullptr;
    h.backend.onDeferred("POST", "/conversation/act/confidential",
                         [&](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             ++requests;
                             activation = responder;
                         });
    container->read(confidentialityIntroStepProvider("act"));
    TaskResult<void> shown(ConfidentialityActivationSideSheet::show(home, *container, "act"));
    auto* sheet = waitForShown<ConfidentialityActivationSideSheet>();
    QTest::mouseClick(sheet->skipButton(), Qt::LeftButton);
    h.time.advance(0);

    QTest::mouseClick(sheet->activationSwitch()->track(), Qt::LeftButton);
    auto* confirm = waitForShown<CommonConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(),
              "Are you sure you want to permanently enable Confidentiality?");
    // There is no cancel button, so the cross is the way to decline that the test uses.
    EXPECT_EQ(confirm->cancelButton(), nullptr);
    EXPECT_FALSE(sheet->activationSwitch()->value()) << "never on by itself";
    QTest::mouseClick(confirm->closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitForGone<CommonConfirmDialog>());
    // Gives a request sent by mistake the time to arrive before the count is checked.
    h.time.advance(100);
    EXPECT_EQ(requests, 0);
    ASSERT_NE(sheet->activationSwitch(), nullptr);
    EXPECT_FALSE(sheet->activationSwitch()->value());

    QTest::mouseClick(sheet->activationSwitch()->track(), Qt::LeftButton);
    QTest::mouseClick(waitForShown<CommonConfirmDialog>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] { return activation != nullptr; }));
    // The progress sign replaces waiting by guesswork: once it is there, the sheet has entered its
    // loading state and can be closed in the middle of it.
    ASSERT_TRUE(until([&] { return sheet->activationProgress() != nullptr; }));
    // Counted before the sheet closes, so a toast shown after the reply would make the difference.
    // The reply is sent only when the sheet is gone.
    const std::size_t toastsBefore = toasts.shown.size();
    closeTop();
    ASSERT_TRUE(waitForGone<ConfidentialityActivationSideSheet>());
    activation->send(FakeHttpReply::json(200, QJsonObject{{"message", "ok"}}));
    // Waits for the state itself, which shows that the reply was handled; the missing toast is
    // then not just a reply that had yet to arrive.
    ASSERT_TRUE(until([&] { return container->read(isConversationConfidentialProvider("act")); }));
    h.time.advance(100);
    EXPECT_EQ(toasts.shown.size(), toastsBefore) << "nothing shown once closed";
    EXPECT_EQ(requests, 1);
}

// A refusal by the server must leave the switch off and ready for another try, with the server's
// own reason in the toast.
TEST_F(MemberSheetsTest, AFailedActivationToastsItsReasonAndOffersTheSwitchAgain) {
    h.backend.onJson("POST", "/conversation/no/confidential", 403,
                     QJsonObject{{"message", "Only owners may do that."}});
    TaskResult<void> shown(ConfidentialityActivationSideSheet::show(home, *container, "no"));
    auto* sheet = waitForShown<ConfidentialityActivationSideSheet>();
    QTest::mouseClick(sheet->skipButton(), Qt::LeftButton);
    h.time.advance(0);
    QTest::mouseClick(sheet->activationSwitch()->track(), Qt::LeftButton);
    QTest::mouseClick(waitForShown<CommonConfirmDialog>()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(until([&] {
        return toasts.texts(ToastKind::error).contains("Failed to activate Confidentiality");
    }));
    EXPECT_EQ(toasts.shown.back().description->text, "Only owners may do that.");
    // The switch may be away while the request runs, so the test waits for it to return before
    // reading its value.
    ASSERT_TRUE(until([&] { return sheet->activationSwitch() != nullptr; }));
    EXPECT_FALSE(sheet->activationSwitch()->value());
}

// The glow is kept between paints and tied to the size it was made for. Five paints at 72 x 26
// share one rendering, and a width of 80 needs a second.
TEST(SecretRingPainterTest, TheGlowIsRenderedOnceAndReused) {
    SecretRingPainter ring;
    // The premultiplied format is the one QPainter handles best for blending; clearing it first
    // gives the image defined pixels, since a new QImage starts uninitialised.
    QImage target(100, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    for (int i = 0; i < 5; ++i) {
        ring.paint(painter, QSizeF(72, 26), 1.0);
    }
    EXPECT_EQ(ring.renders(), 1);
    ring.paint(painter, QSizeF(80, 26), 1.0);
    EXPECT_EQ(ring.renders(), 2) << "a new size renders again";
}

} // namespace

// The archive and restore confirmation: its count on virtual time, the lists it changes,
// a sheet closed mid-request, the restore from the archive, and who may archive.
#include "archive_fixture.h"

#include "common_widget/common_button.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"
#include "features/conversation/presentation/archive/providers/archived_conversations_notifier.h"
#include "features/conversation/presentation/archive/providers/selected_archived_id_notifier.h"
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"

#include "framework/navigation/navigator.h"

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

namespace {

// A key with no company in its first part, as for a user who belongs to none.
const ConversationListKey kClientList{QString(), ConversationListType::client};

} // namespace

// Opens the confirmation sheet and works its tick box and button on virtual time. The answer
// arrives in a shared optional: empty while the sheet is open, then true after a completed request
// or false after closing.
class ArchiveConfirmTest : public ArchiveTest {
protected:
    // Opens the sheet as the row swipe does; `answer` gets its result when it closes.
    ArchiveConfirmSideSheet* open(const Conversation& conversation, bool isRestore,
                                  std::shared_ptr<std::optional<bool>> answer) {
        // The lambda captures nothing on purpose: captures would live in a temporary that is gone
        // once this statement ends, while parameters are copied into the coroutine frame. The
        // coroutine starts at once and outlives `asking`, since dropping a QCoro task does not
        // cancel it. That is why `answer` is shared and not a local of this method.
        QCoro::Task<void> asking =
            [](QWidget* context, ProviderContainer& c, Conversation conversation, bool restore,
               std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
            QCoro::Task<bool> sheet =
                ArchiveConfirmSideSheet::show(context, c, conversation, restore);
            const bool done = co_await sheet;
            *out = done;
        }(host(), *container, conversation, isRestore, std::move(answer));
        // The sheet is looked up under the navigator, because show() hands back a task and no
        // widget. The result is null when none turns up before the wait ends.
        ArchiveConfirmSideSheet* sheet = nullptr;
        until([&] {
            sheet = navigator->findChild<ArchiveConfirmSideSheet*>();
            return sheet && sheet->isVisible();
        });
        return sheet;
    }
    // The id also shapes the request path: "c1" gets the slug "slug-c1", which the replies of the
    // fake backend are registered under.
    static Conversation row(const char* id) {
        return ConversationModel::fromJson(archivedRow(QString::fromLatin1(id), "Team"));
    }
    // Ticks the box and lets the three seconds pass.
    void confirm(ArchiveConfirmSideSheet& sheet) {
        // The tick starts the count, so it comes before the time moves. The box must be clear
        // beforehand: a click on a ticked one would untick it and leave the button closed.
        sheet.confirmBox()->click();
        h.time.advance(3000);
    }
};

TEST_F(ArchiveConfirmTest, TheButtonWorksThreeSecondsAfterTheTickAndAnUntickStartsOver) {
    openWindow(QSize(1280, 800));
    auto answer = std::make_shared<std::optional<bool>>();
    ArchiveConfirmSideSheet* sheet = open(row("c1"), false, answer);
    ASSERT_NE(sheet, nullptr);
    CommonButton& action = *sheet->actionButton();
    // The steps run in order on one sheet, so every row builds on the state the rows above left.
    // Two ticked seconds pass before the untick and three after it. Had the first two counted, the
    // button would have opened one second after the new tick; instead it still shows "(1s)" two
    // seconds in.
    const struct {
        const char* step;
        std::function<void()> act;
        QString label;
        bool enabled;
    } steps[] = {
        {"opened", [] {}, "Archived (3s)", false},
        {"ticked", [&] { sheet->confirmBox()->click(); }, "Archived (3s)", false},
        {"1 s", [&] { h.time.advance(1000); }, "Archived (2s)", false},
        {"2 s", [&] { h.time.advance(1000); }, "Archived (1s)", false},
        {"unticked with 1 s left", [&] { sheet->confirmBox()->click(); }, "Archived (3s)", false},
        {"ticked again", [&] { sheet->confirmBox()->click(); }, "Archived (3s)", false},
        {"2 s more", [&] { h.time.advance(2000); }, "Archived (1s)", false},
        {"3 s after the new tick", [&] { h.time.advance(1000); }, "Archived", true},
        {"long after", [&] { h.time.advance(5000); }, "Archived", true},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(action.text(), s.label) << s.step;
        EXPECT_EQ(action.canPress(), s.enabled) << s.step;
    }
    // Ticking and waiting send nothing; the request belongs to the button.
    EXPECT_EQ(requests(QStringLiteral("/conversation/slug-c1/archive")), 0);
    sheet->closeButton()->click();
    ASSERT_TRUE(until([&] { return answer->has_value(); }));
    // The first star goes through the shared pointer, the second through the optional. Closing
    // with the button counts as a "no".
    EXPECT_FALSE(**answer);
}

TEST_F(ArchiveConfirmTest, ArchivingWithoutACompanyPutsTheRowOnTopAndLeavesOnlyTheClientList) {
    // Turns the archived row into a listed one: day 0 leaves out the archive time and archiver,
    // and insert() overwrites the flag that is already there.
    const auto listed = [](const char* id, const char* name) {
        QJsonObject row = archivedRow(QString::fromLatin1(id), QString::fromLatin1(name), 0);
        row.insert("is_archived", false);
        row.insert("is_external_enabled", true);
        return row;
    };
    serveLists(QJsonArray(), QJsonArray{listed("c1", "Client chat"), listed("c2", "Other client")});
    finish(container->read(conversationListProvider(kClientList)).loadConversations());
    // Both rows must be loaded first, or finding c1 missing at the end would prove nothing.
    ASSERT_EQ(container->read(conversationListProvider(kClientList)).state().conversations.size(),
              2);
    // An entry already in the archive makes the order visible: "c1" before "older" shows that the
    // new row goes on top.
    container->read(archivedConversationsProvider).addLocal(row("older"));
    h.backend.onJson("POST", "/conversation/slug-c1/archive", 200,
                     QJsonObject{{"data", archivedRow("c1", "Client chat", 2)}});

    openWindow(QSize(420, 800));
    auto answer = std::make_shared<std::optional<bool>>();
    ArchiveConfirmSideSheet* sheet = open(row("c1"), false, answer);
    ASSERT_NE(sheet, nullptr);
    confirm(*sheet);
    click(sheet->actionButton());
    ASSERT_TRUE(until([&] { return answer->has_value(); }));
    EXPECT_TRUE(**answer);
    EXPECT_EQ(archivedIds(), (QStringList{"c1", "older"}));
    EXPECT_TRUE(
        container->read(archivedConversationsProvider).state().conversations.first().archivedAt)
        << "the server's answer is what is listed";
    QStringList left;
    for (const Conversation& c :
         container->read(conversationListProvider(kClientList)).state().conversations) {
        left << c.id;
    }
    EXPECT_EQ(left, QStringList{"c2"});
    // Asks whether the provider is there at all, which is stricter than finding its list empty.
    EXPECT_FALSE(
        container->exists(conversationListProvider({QString(), ConversationListType::chat})))
        << "no company: the chat and report lists are not touched";
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Chat archived"});
}

TEST_F(ArchiveConfirmTest, AFailureStaysOpenAndASheetClosedMidRequestChangesNothing) {
    h.backend.onJson("POST", "/conversation/slug-c1/archive", 500,
                     QJsonObject{{"message", "Archiving is closed for this chat."}});
    openWindow(QSize(1280, 800));
    auto answer = std::make_shared<std::optional<bool>>();
    ArchiveConfirmSideSheet* sheet = open(row("c1"), false, answer);
    confirm(*sheet);
    click(sheet->actionButton());
    ASSERT_TRUE(until([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    // The server's own message is shown word for word, not a general failure text.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Archiving is closed for this chat."});
    EXPECT_FALSE(answer->has_value()) << "the sheet stays open";
    EXPECT_TRUE(sheet->actionButton()->canPress()) << "ticked and at 0: the user may try again";

    // From here the request is parked at the backend, which lets the sheet close while it is
    // pending. It has to be set before the second click.
    hold("POST", "/conversation/slug-c1/archive");
    click(sheet->actionButton());
    // Waits until the request has arrived; closing sooner would test a sheet that had not asked
    // anything yet.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    sheet->closeButton()->click();
    ASSERT_TRUE(until([&] { return answer->has_value(); }));
    EXPECT_FALSE(**answer);
    release(0, 200, QJsonObject{{"data", archivedRow("c1", "Team")}});
    // The late success has to be worked through before the checks below. They expect nothing to
    // happen, so they would pass just as well on a reply still under way.
    drainEvents();
    h.time.advance(0);
    EXPECT_TRUE(archivedIds().isEmpty()) << "the socket event brings the list up to date instead";
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
}

TEST_F(ArchiveConfirmTest, RestoringTheChosenRowShowsTheFirstRemainingOne) {
    serveNoMessages();
    serveArchived({archivedPage({archivedRow("a1", "Alpha"), archivedRow("a2", "Beta")}, 1, 1)});
    h.backend.onJson("POST", "/conversation/slug-a2/unarchive", 200,
                     QJsonObject{{"data", archivedRow("a2", "Beta")}});
    auto* section = new ArchivedChatSection(*container);
    openWindow(QSize(1280, 800), section);
    ASSERT_TRUE(until([&] { return section->listView()->shownNames().size() == 2; }));
    // Rows count from 0, so this picks "a2", the second one. Choosing the first would hide the
    // change, as the detail goes to the first row afterwards.
    section->listView()->tapRow(1);
    ASSERT_EQ(section->detail()->conversation().id, "a2");
    // Read before the restore, since the test checks for one step up and not for a fixed value.
    const int refreshSignal = container->read(conversationListSilentRefreshSignalProvider).state();

    section->detail()->restoreButton()->click();
    ArchiveConfirmSideSheet* sheet = nullptr;
    ASSERT_TRUE(until([&] {
        sheet = navigator->findChild<ArchiveConfirmSideSheet*>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(sheet->actionButton()->text(), "Restore (3s)");
    confirm(*sheet);
    click(sheet->actionButton());
    ASSERT_TRUE(until([&] { return section->listView()->shownNames().size() == 1; }));
    // The list shrinks and the choice is cleared as separate steps, so both are awaited. With no
    // chosen id left, the detail shows the first remaining row, "a1".
    ASSERT_TRUE(until([&] { return !container->read(selectedArchivedIdProvider).state(); }));
    EXPECT_EQ(section->detail()->conversation().id, "a1");
    EXPECT_EQ(container->read(conversationListSilentRefreshSignalProvider).state(),
              refreshSignal + 1)
        << "the conversation lists reload quietly to show it again";
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Chat unarchived"});
}

TEST(ArchivePermission, OwnersArchiveAnyConversationOthersOnlyTheirOwn) {
    // A session that is settled from the start: a given id becomes the signed-in user, an empty
    // one leaves the state without a user.
    class FixedSession final : public SessionNotifier {
    public:
        explicit FixedSession(QString id) : id_(std::move(id)) {}

    protected:
        SessionState build(Ref&) override {
            SessionState state;
            if (!id_.isEmpty()) {
                state.user = User{.id = id_, .name = QStringLiteral("Aye")};
            }
            return state;
        }

    private:
        QString id_;
    };
    // An owner may archive even with no user or creator known. Anyone else needs an id equal to
    // the creator's, and two empty ids do not count as equal: the row {false, "", ""} is refused.
    const struct {
        bool owner;
        const char* userId;
        const char* creatorId;
        bool allowed;
    } cases[] = {
        {true, "u1", "u2", true},   {true, "", "", true},   {false, "u1", "u1", true},
        {false, "u1", "u2", false}, {false, "", "", false}, {false, "u1", "", false},
        {false, "", "u1", false},
    };
    for (const auto& c : cases) {
        const QString user = QString::fromLatin1(c.userId);
        // Every case gets its own container, so no permission computed for the case before can be
        // reused. The factory captures `user` by value and builds the session from that copy.
        ProviderContainer container({isCurrentCompanyOwnerProvider.overrideWithValue(c.owner),
                                     sessionProvider.overrideWith(
                                         [user] { return std::make_unique<FixedSession>(user); })});
        EXPECT_EQ(container.read(canArchiveConversationProvider(QString::fromLatin1(c.creatorId))),
                  c.allowed)
            << "owner " << c.owner << " user '" << c.userId << "' creator '" << c.creatorId << "'";
    }
}

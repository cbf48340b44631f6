/*
 * Checks the sync pill, the unpin confirmation, and the pinned banner with its side sheet against
 * scripted server replies. The pill's choice of state is tested as a plain function; the other
 * tests run in ChatSectionTest's window. Where a dialog or sheet answers through a coroutine, a
 * small lambda coroutine stores the answer in a shared optional, so the test body can go on to
 * click and then wait for the value. Replies are registered before the widget or provider that
 * asks for them exists.
 */
#include "chat_section_fixture.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/sheets/chat_sync_indicator.h"
#include "features/conversation/presentation/chat/sheets/confirm_unpin_message.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_banner.h"
#include "features/conversation/presentation/chat/sheets/pinned_message_item.h"
#include "features/conversation/presentation/chat/sheets/pinned_messages_side_sheet.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

const QString kSheetSlug = QStringLiteral("sheet-chat");
const QSize kSheetWindow(1280, 800);

// Page 1 of 1, so the reply announces nothing further to load; two rows give a total of 2.
QJsonObject pinnedListPage(const QJsonArray& rows) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", 1},
                                            {"per_page", 30},
                                            {"total", int(rows.size())}}}};
}

QStringList dialogTexts(const CommonConfirmDialog& dialog) {
    // The order is title, message, cancel, confirm. A dialog without a cancel button gives three
    // texts instead of four, so comparing the list also checks that the button is there.
    QStringList texts{dialog.titleLabel()->text(), dialog.messageLabel()->text()};
    if (dialog.cancelButton()) {
        texts << dialog.cancelButton()->text();
    }
    texts << dialog.confirmButton()->text();
    return texts;
}

} // namespace

TEST(ChatSyncIndicatorShown, FollowsTheSyncStatusAndHidesInAJumpedWindow) {
    struct Case {
        ChatMode mode;
        MessageSyncStatus status;
        ChatSyncIndicator::Shown shown;
    };
    // The mode outranks the status: `failed` shows as failed in tail mode but as nothing in jumped
    // mode.
    for (const Case& c :
         {Case{ChatMode::tail, MessageSyncStatus::idle, ChatSyncIndicator::Shown::nothing},
          Case{ChatMode::tail, MessageSyncStatus::syncing, ChatSyncIndicator::Shown::syncing},
          Case{ChatMode::tail, MessageSyncStatus::failed, ChatSyncIndicator::Shown::failed},
          Case{ChatMode::jumped, MessageSyncStatus::syncing, ChatSyncIndicator::Shown::nothing},
          Case{ChatMode::jumped, MessageSyncStatus::failed, ChatSyncIndicator::Shown::nothing}}) {
        MessageState state;
        state.mode = c.mode;
        state.syncStatus = c.status;
        EXPECT_EQ(ChatSyncIndicator::shownFor(state), c.shown)
            << int(c.mode) << " " << int(c.status);
    }
}

TEST_F(ChatSectionTest, TheSyncPillShowsSyncingThenRetryAndATapSyncsAgain) {
    seedCache(kSheetSlug, rowRange(1, 5));
    // The cache is seeded with rowRange(1, 5) while this reply carries 10, and that difference is
    // what sets a sync going.
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(true, 10));
    // Keeps the sync request unanswered, so the syncing state lasts until the test has looked at
    // it. With an immediate reply it could pass unseen.
    hold("GET", "/message/sync");
    openWindow(kSheetWindow);
    auto* pill = new ChatSyncIndicator(*container, kSheetSlug, host());
    EXPECT_FALSE(pill->isVisible());

    ASSERT_TRUE(until([&] { return pill->shown() == ChatSyncIndicator::Shown::syncing; }));
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->text(), QStringLiteral("Syncing..."));
    // The pill can show syncing before the request has reached the backend, and release(0, ...)
    // below needs a held request to answer.
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    release(0, 500, QJsonObject{{"message", "down"}});
    ASSERT_TRUE(until([&] { return pill->shown() == ChatSyncIndicator::Shown::failed; }));
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->text(), QStringLiteral("Tap to retry"));
    EXPECT_EQ(pill->accessibleName(), QStringLiteral("Tap to retry"));
    EXPECT_EQ(pill->cursor().shape(), Qt::PointingHandCursor);

    // Replaced before the tap, so that the retry's check finds nothing left to fetch and the pill
    // can go back to nothing.
    h.backend.onJson("GET", "/message/check", 200, chatCheckReply(false, 5));
    // Earlier checks are already in the count, so the tap is measured against it: exactly one more
    // request is expected.
    const int before = requests("/message/check");
    click(pill);
    // Waits for both, since the request's arrival does not mean that its reply has been applied
    // yet.
    ASSERT_TRUE(until([&] {
        return requests("/message/check") == before + 1 &&
               pill->shown() == ChatSyncIndicator::Shown::nothing;
    }));
    EXPECT_FALSE(pill->isVisible());
    EXPECT_TRUE(pill->text().isEmpty());
}

// One outcome of the dialog. With `confirm` true and `status` 422, for example, the server's text
// is toasted, the call yields false and both messages stay pinned.
struct UnpinCase {
    const char* name;
    bool confirm;
    int status; // of the server's unpin reply; 0: no request expected
    QStringList toasts;
    bool unpinned;
};

class ConfirmUnpinTest : public ChatSectionTest, public testing::WithParamInterface<UnpinCase> {};

TEST_P(ConfirmUnpinTest, AsksWithItsTextsAndToastsTheOutcome) {
    const UnpinCase& c = GetParam();
    h.backend.onJson("GET", "/message/pinned-list", 200,
                     pinnedListPage(QJsonArray{chatRow("p1", 1), chatRow("p2", 2)}));
    // Status 0 still registers a reply, so a request sent after a cancel would be answered and
    // then show up in the request count below.
    h.backend.onJson("POST", "/message/p1/unpin", c.status ? c.status : 200,
                     c.status == 200 ? QJsonObject{{"data", chatRow("p1", 1)}}
                                     : QJsonObject{{"message", "You cannot unpin this message"}});
    openWindow(kSheetWindow);
    // The pinned list is open, as the sheet keeps it.
    ProviderSubscription keep =
        container->listen(pinnedMessagesProvider(kSheetSlug), [](const PinnedMessagesState&) {});
    PinnedMessagesNotifier& pins = container->read(pinnedMessagesProvider(kSheetSlug));
    // Both pins must be loaded first; otherwise the size checked at the end could reflect an
    // unfinished load and not the unpin.
    ASSERT_TRUE(until([&] { return pins.state().messages.size() == 2; }));

    // Empty while the dialog is open, then true or false. It is shared so that the coroutine can
    // still write to it if a failed ASSERT ends the test body early.
    auto outcome = std::make_shared<std::optional<bool>>();
    // The lambda captures nothing and takes everything as parameters: those are copied into the
    // coroutine's frame, whereas captures would die with the temporary lambda at the end of this
    // statement. The task starts at once and runs until its first suspension.
    QCoro::Task<void> asking = [](QWidget* context, ProviderContainer& reader,
                                  std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
        QCoro::Task<bool> unpinning =
            confirmUnpinMessage(context, kSheetSlug, QStringLiteral("p1"), reader);
        const bool done = co_await unpinning;
        *out = done;
    }(host(), *container, outcome);
    CommonConfirmDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogTexts(*dialog),
              (QStringList{"Are you sure to unpin message?", "", "Cancel", "Confirm"}));
    click(c.confirm ? static_cast<QWidget*>(dialog->confirmButton())
                    : static_cast<QWidget*>(dialog->cancelButton()));
    // The click only starts the work; the toasts, the request count and the list are settled once
    // the coroutine has stored its result.
    ASSERT_TRUE(until([&] { return outcome->has_value(); }));

    EXPECT_EQ(**outcome, c.unpinned);
    EXPECT_EQ(requests("/message/p1/unpin"), c.status ? 1 : 0);
    EXPECT_EQ(toasts.texts(), c.toasts);
    EXPECT_EQ(pins.state().messages.size(), c.unpinned ? 1 : 2);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConfirmUnpinTest,
    testing::Values(
        UnpinCase{"CancelAsksNothingOfTheServer", false, 0, {}, false},
        UnpinCase{"ConfirmedAndUnpinned", true, 200, {"Message unpinned"}, true},
        UnpinCase{
            "RefusedShowsTheServersText", true, 422, {"You cannot unpin this message"}, false}),
    [](const testing::TestParamInfo<UnpinCase>& info) { return info.param.name; });

TEST_F(ChatSectionTest, ThePinnedBannerAndSheetListThePinsAndTheSheetClosesWithTheChosenId) {
    // The order matters: p2 comes first and is the one the banner previews, while p1 is item 1 of
    // the sheet.
    h.backend.onJson("GET", "/message/pinned-list", 200,
                     pinnedListPage(QJsonArray{chatRow("p2", 2), chatRow("p1", 1)}));
    int taps = 0;
    openWindow(kSheetWindow);
    auto* banner = new PinnedMessageBanner(
        *container, kSheetSlug, [&] { ++taps; }, host());
    EXPECT_FALSE(banner->isVisible()) << "nothing pinned yet";
    ASSERT_TRUE(until([&] { return banner->isVisible(); }));
    EXPECT_EQ(banner->titleText(), QStringLiteral("Pinned Message"));
    EXPECT_EQ(banner->previewText(), QStringLiteral("Text p2"));
    EXPECT_EQ(banner->countText(), QStringLiteral("2 pinned"));
    click(banner);
    EXPECT_EQ(taps, 1);

    // The outer optional says whether the sheet has closed, the inner one whether it closed with
    // an id. A single optional could not tell a sheet still open from one closed without a choice.
    auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
    QCoro::Task<void> showing =
        [](QWidget* context, ProviderContainer& reader,
           std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QString>> sheet =
            showPinnedMessagesSideSheet(context, reader, kSheetSlug);
        const std::optional<QString> id = co_await sheet;
        *out = id;
    }(banner, *container, chosen);
    PinnedMessagesSideSheet* sheet = nullptr;
    // Waits for the two items and not just for the sheet, because items()[1] is read right after.
    ASSERT_TRUE(until([&] {
        sheet = navigator->findChild<PinnedMessagesSideSheet*>();
        return sheet && sheet->items().size() == 2;
    }));
    EXPECT_EQ(sheet->items()[1]->message().id, QStringLiteral("p1"));
    click(sheet->items()[1]->jumpButton());
    ASSERT_TRUE(until([&] { return chosen->has_value(); }));
    // Compares the inner optional with the id, so a sheet closed without a choice fails here too.
    EXPECT_EQ(**chosen, QStringLiteral("p1"));
}

/*
 * Checks the surfaces that open around a message or from the chat header: the action sheet, the
 * list of reactors, the buzz picker, the selection bar and the header buttons. The plain tests
 * build a widget or a geometry value directly and read its labels, sizes and recorded callbacks.
 * The fixture tests start from the handlers or header that ChatMessageActions provides and wait
 * for the surface to appear under the navigator. Closed widgets are deleted late, so tests that
 * open the same kind of surface twice flush those deletions first, or the next search could find
 * the old one.
 */
#include "chat_actions_fixture.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet.h"
#include "features/conversation/presentation/chat/widgets/buzz_recipient_picker.h"
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/chat/widgets/message_reactors_view.h"
#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(MessageActionSheet, ShowsOneRowPerGivenActionInTheFixedOrder) {
    QWidget host;
    QStringList ran;
    // Makes a callback that writes its name into ran. The shared list is what lets the test check
    // the order in which callbacks ran, across both sheets.
    auto note = [&](const char* name) { return [&ran, name] { ran << QLatin1String(name); }; };

    MessageActionSheetActions few;
    // Pin is assigned before reply, yet the labels come out as Reply, Pin: the order belongs to
    // the sheet, not to the caller. The empty third argument of the sheet is the delete callback,
    // so there is no Delete row either.
    few.onPin = note("pin");
    few.onReply = note("reply");
    MessageActionSheetBody replyAndPin(QPoint(), false, {}, few, note("close"), &host);
    EXPECT_EQ(replyAndPin.rowLabels(), (QStringList{"Reply", "Pin"}));
    EXPECT_FALSE(replyAndPin.hasQuickReactions());

    MessageActionSheetActions all;
    all.onQuickReact = [&](const QString& emoji) { ran << emoji; };
    all.onRetry = note("retry");
    // The picker receives the point the sheet was opened with. The full sheet below is built at
    // (120, 40), so the entry in ran reads "react@120".
    all.onEmojiPickerTap = [&](QPoint at) { ran << QStringLiteral("react@%1").arg(at.x()); };
    // A braced list needs one common type, so it can hold just the actions that take no arguments.
    // The quick reaction and the emoji picker take a parameter and are set separately above. These
    // thirteen, with Retry, React and Delete, make the sixteen labels expected below. The quick
    // reaction adds a strip instead of a row.
    for (auto member :
         {&MessageActionSheetActions::onReply, &MessageActionSheetActions::onBuzz,
          &MessageActionSheetActions::onComment, &MessageActionSheetActions::onForward,
          &MessageActionSheetActions::onPin, &MessageActionSheetActions::onShareInfo,
          &MessageActionSheetActions::onTranslate, &MessageActionSheetActions::onViewDetail,
          &MessageActionSheetActions::onEdit, &MessageActionSheetActions::onSelect,
          &MessageActionSheetActions::onEditHistory, &MessageActionSheetActions::onCopy,
          &MessageActionSheetActions::onExportMarkdown}) {
        all.*member = [] {};
    }
    // The second argument marks the message as pinned, which turns the label Pin into Unpin.
    MessageActionSheetBody full(QPoint(120, 40), true, note("delete"), all, note("close"), &host);
    EXPECT_EQ(full.rowLabels(),
              (QStringList{"Retry", "React", "Reply", "Buzz", "Comment", "Forward", "Unpin",
                           "Share Information", "Translate", "View Detail", "Edit", "Select",
                           "Edit History", "Copy", "Export Markdown", "Delete"}));
    EXPECT_TRUE(full.hasQuickReactions());

    // Each entry closes the sheet before it runs.
    ASSERT_TRUE(full.activate(MessageSheetRow::react));
    ASSERT_TRUE(full.activateQuickReaction(QStringLiteral("👍")));
    ASSERT_TRUE(full.activate(MessageSheetRow::delete_));
    // A row that is not on the sheet makes activate() return false and runs nothing. Its close
    // callback would have added a seventh entry to ran, and the list below has six.
    EXPECT_FALSE(replyAndPin.activate(MessageSheetRow::delete_));
    EXPECT_EQ(ran, (QStringList{"close", "react@120", "close", "👍", "close", "delete"}));
}

TEST(MessageActionSheet, ShowsTheStripAndDividersOnlyAroundTheGivenRows) {
    const struct {
        const char* name;
        bool quickReact;
        bool pinned;
        QStringList given; // of "reply", "pin", "copy"
        bool withDelete;
        QStringList labels;
        // One divider stands between neighbours, and the strip counts as a neighbour too. Strip,
        // Reply, Copy and Delete are four parts with three gaps, Reply and Unpin have one gap, and
        // Delete alone has none.
        int dividers;
    } cases[] = {
        {"delete alone", false, false, {}, true, {"Delete"}, 0},
        {"strip and three rows",
         true,
         false,
         {"reply", "copy"},
         true,
         {"Reply", "Copy", "Delete"},
         3},
        {"pinned, no delete", false, true, {"pin", "reply"}, false, {"Reply", "Unpin"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        QStringList ran;
        MessageActionSheetActions actions;
        if (c.quickReact) {
            actions.onQuickReact = [&](const QString& emoji) { ran << emoji; };
        }
        if (c.given.contains("reply")) {
            actions.onReply = [&] { ran << "reply"; };
        }
        if (c.given.contains("pin")) {
            actions.onPin = [&] { ran << "pin"; };
        }
        if (c.given.contains("copy")) {
            actions.onCopy = [&] { ran << "copy"; };
        }
        std::function<void()> onDelete;
        if (c.withDelete) {
            onDelete = [&] { ran << "delete"; };
        }
        auto* sheet = new MessageActionSheetBody(
            QPoint(), c.pinned, onDelete, actions, [&] { ran << "close"; }, &host);
        QStringList shown;
        // The rows are read back from the real buttons by object name, so this checks what is
        // built and not just what rowLabels() reports.
        for (QPushButton* row : sheet->findChildren<QPushButton*>("sheetRow")) {
            shown << row->text();
        }
        EXPECT_EQ(shown, c.labels);
        EXPECT_EQ(sheet->findChildren<QWidget*>("sheetDivider").size(), c.dividers);
        const QList<QPushButton*> strip = sheet->findChildren<QPushButton*>("quickReaction");
        EXPECT_EQ(strip.size(), c.quickReact ? 6 : 0);

        // A tap closes the sheet first, then acts.
        sheet->findChildren<QPushButton*>("sheetRow").constLast()->click();
        // The last row is Delete whenever a delete callback was given. In the remaining case it is
        // Unpin, whose callback records "pin".
        EXPECT_EQ(ran, (QStringList{"close", c.withDelete ? "delete" : "pin"}));
        if (c.quickReact) {
            ran.clear();
            // Index 1 is the second of the six quick reactions, the heart. The list is cleared
            // first, so the result holds this tap alone.
            strip.at(1)->click();
            EXPECT_EQ(ran, (QStringList{"close", QStringLiteral("❤️")}));
        }
    }
}

TEST(ReactorsPopupGeometry, StaysOnScreenBesideTheAnchor) {
    struct Case {
        QSize screen;
        QPoint anchor;
        bool above;
        int maxHeight;
        // The popup is 320 wide and centred on the anchor, but keeps 8 from either side. For x =
        // 640 that gives 640 - 160 = 480. For x = 100 it would be -60 and becomes 8, and for x =
        // 1270 it would be 1110 and becomes 1280 - 320 - 8 = 952. On the screen 300 wide both
        // limits cannot hold, and the left one wins.
        int left;
        // Top edge below the anchor, or distance of the bottom edge from the screen bottom.
        int edge;
    };
    // The popup goes above when the anchor lies past half the screen height, with a gap of 8 on
    // either side of the anchor. An anchor at y = 300 puts the top edge at 308. An anchor at 950
    // on a height of 1000 puts the bottom edge at 942, which is 58 from the bottom. At exactly 500
    // it still opens below.
    const Case cases[] = {
        {{1280, 1000}, {640, 300}, false, 380, 480, 308},
        {{1280, 1000}, {640, 950}, true, 380, 480, 58},
        {{1280, 250}, {640, 120}, false, 140, 480, 128},
        {{1280, 800}, {100, 300}, false, 380, 8, 308},
        {{1280, 800}, {1270, 300}, false, 380, 952, 308},
        {{300, 800}, {150, 300}, false, 380, 8, 308},     // narrower than the popup
        {{1280, 1000}, {640, 500}, false, 380, 480, 508}, // exactly half: below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3,%4")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .arg(c.anchor.x())
                         .arg(c.anchor.y())
                         .toStdString());
        const ReactorsPopupGeometry g = ReactorsPopupGeometry::forAnchor(c.screen, c.anchor);
        EXPECT_EQ(g.above, c.above);
        EXPECT_EQ(g.maxHeight, c.maxHeight);
        EXPECT_EQ(g.left, c.left);
        // The requested 1000 exceeds the largest maxHeight in the table, 380, so the height that
        // comes back is the limit itself.
        const QRect shown = g.rectFor(1000);
        EXPECT_EQ(shown.height(), c.maxHeight);
        EXPECT_EQ(shown.width(), 320);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so
        // 1 is added to get the real edge.
        EXPECT_EQ(c.above ? c.screen.height() - (shown.bottom() + 1) : shown.top(), c.edge);
    }
}

TEST(ReactorsBody, FiltersByTheChosenEmoji) {
    // Two thumbs and one heart. The chips start with the total and then show one count for each
    // emoji, and the names under a filter keep the order of this list.
    const QList<MessageReactor> reactors = {
        {"Aye", "👍", true, {}}, {"Bo", "❤️", false, {}}, {"Cy", "👍", false, {}}};
    ReactorsBody body(reactors);
    EXPECT_EQ(body.title(), "Reactions 3");
    EXPECT_EQ(body.chipLabels(), (QStringList{"All 3", "👍 2", "❤️ 1"}));
    body.setFilter(QStringLiteral("👍"));
    EXPECT_EQ(body.shownNames(), (QStringList{"Aye", "Cy"}));
    // An empty filter stands for the All chip and brings back the three names.
    body.setFilter(std::nullopt);
    EXPECT_EQ(body.shownNames().size(), 3);

    ReactorsBody single({{"Aye", "👍", true, {}}});
    EXPECT_TRUE(single.chipLabels().isEmpty()) << "one emoji needs no filter";
}

TEST_F(ChatActionsTest, ALongPressOnANarrowWindowOpensTheSheetWithTheMessagesActions) {
    setWindowWidth(700);
    ChatMessage others = message("m1", false, MessageStatus::delivered);
    others.isPinned = true;
    actions->bubbleParamsFor(others, true, rowContext())
        .onLongPress(QPoint(100, 200), QSize(80, 40));
    MessageActionSheetBody* sheet = waitForShown<MessageActionSheetBody>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->hasQuickReactions());
    // Someone else's message offers no Edit, Buzz or Delete, and isPinned makes the pin row read
    // Unpin.
    EXPECT_EQ(sheet->rowLabels(),
              (QStringList{"React", "Reply", "Forward", "Unpin", "Translate", "Select"}));
    // A QPointer turns null when its widget is deleted, so it can tell whether the sheet is gone
    // without touching freed memory.
    const QPointer<MessageActionSheetBody> first(sheet);
    sheet->activate(MessageSheetRow::reply);
    // Closing just schedules the deletion. Sending the deferred deletes by hand carries it out
    // now, and it also keeps the search further down from finding this first sheet again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the sheet closes before the action runs";
    EXPECT_EQ(container->read(replyToMessageProvider("team")).state()->id, "m1");

    ChatMessage failed = message("temp_1", true, MessageStatus::failed);
    actions->bubbleParamsFor(failed, true, rowContext())
        .onLongPress(QPoint(100, 200), QSize(80, 40));
    sheet = waitForShown<MessageActionSheetBody>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->hasQuickReactions());
    // These are the two handlers that the bubble of a failed message receives, so the sheet has
    // nothing else to list.
    EXPECT_EQ(sheet->rowLabels(), (QStringList{"Retry", "Delete"}));
}

TEST_F(ChatActionsTest, TheReactorsOfAMessageOpenBesideTheAnchorOnAWideWindow) {
    ChatMessage reacted = message("m1", false);
    MessageReaction thumbs;
    thumbs.userId = QStringLiteral("u2");
    thumbs.name = QStringLiteral("Bo");
    thumbs.type = QStringLiteral("👍");
    reacted.reactions = {thumbs};
    // The handler takes a global position, so the point is mapped from the window first, and the
    // result is mapped back before it is measured. The window is 800 high, so y = 600 lies in the
    // lower half and the popup opens above, ending at 600 - 8 = 592. Centring on x = 100 would
    // start at -60, which the margin turns into 8.
    const QPoint anchor = navigator->mapToGlobal(QPoint(100, 600));
    actions->bubbleParamsFor(reacted, true, rowContext()).onShowReactors(anchor);
    ReactorsSurface* surface = waitForShown<ReactorsSurface>();
    ASSERT_NE(surface, nullptr);
    // Lets pending layout events run before the position and size are read.
    drainEvents();
    const QRect placed(surface->mapTo(navigator.get(), QPoint()), surface->size());
    EXPECT_EQ(placed.left(), 8);
    EXPECT_EQ(placed.width(), 320);
    EXPECT_EQ(placed.bottom() + 1, 592) << "above the anchor in the lower half";
    EXPECT_EQ(surface->body()->shownNames(), QStringList{"Bo"});
}

TEST(ReactorsBody, OrdersEmojiByCountThenFirstPlaceAndNamesTheNameless) {
    const QString heart = QStringLiteral("❤️");
    const QString thumbs = QStringLiteral("👍");
    const QString surprised = QStringLiteral("😮");
    // The emoji are mixed on purpose, so that the counts have to be gathered across the list.
    // Thumbs and heart both reach 2, and thumbs comes first because Dee stands before Ann.
    ReactorsBody body({{"Dee", thumbs, true, {}},
                       {"Ann", heart, false, {}},
                       {"Bo", thumbs, false, {}},
                       {"Cy", heart, false, {}},
                       {"", surprised, false, {}}});
    // Equal counts keep the place of their first reactor.
    EXPECT_EQ(body.chipLabels(),
              (QStringList{"All 5", thumbs + " 2", heart + " 2", surprised + " 1"}));
    // The same counts with Ann's heart in front: now heart leads thumbs. This rules out an order
    // that depends on the emoji itself.
    ReactorsBody inOrder({{"Ann", heart, false, {}},
                          {"Bo", thumbs, false, {}},
                          {"Cy", heart, false, {}},
                          {"Dee", surprised, false, {}},
                          {"Eve", thumbs, false, {}}});
    EXPECT_EQ(inOrder.title(), "Reactions 5");
    EXPECT_EQ(inOrder.chipLabels(),
              (QStringList{"All 5", heart + " 2", thumbs + " 2", surprised + " 1"}));

    // Tapping the surprised chip lists the one nameless reactor.
    QList<QPushButton*> chips = body.findChildren<QPushButton*>("reactorChip");
    // The All chip plus one for each of the three emoji. The test stops here if the count differs,
    // because at(3) would be out of range.
    ASSERT_EQ(chips.size(), 4);
    chips.at(3)->click();
    // The reactor with the empty name is listed under a substitute text instead of a blank line.
    EXPECT_EQ(body.shownNames(), QStringList{"Unknown member"});
    // One chip at a time is checked, so choosing an emoji has to release All.
    EXPECT_TRUE(chips.at(3)->isChecked());
    EXPECT_FALSE(chips.at(0)->isChecked());
    chips.at(0)->click();
    EXPECT_EQ(body.shownNames(), (QStringList{"Dee", "Ann", "Bo", "Cy", "Unknown member"}));
    EXPECT_EQ(body.findChildren<QLabel*>("reactorYou").size(), 1) << "only the user is \"You\"";
}

TEST_F(ChatActionsTest, TheReactorsFilterStartsOverAtEachOpening) {
    setWindowWidth(700);
    ChatMessage reacted = message("m1", false);
    const QStringList emoji = {QStringLiteral("❤️"), QStringLiteral("😮")};
    // Builds Bo with a heart, Cy with the surprised face and Dee with a heart. The chips are
    // therefore All, heart with 2 and surprised with 1, and the chip at index 2 leads to Cy alone.
    for (int i = 0; i < 3; ++i) {
        MessageReaction reaction;
        reaction.id = QString::number(i + 1);
        reaction.userId = QStringLiteral("u%1").arg(i + 2);
        reaction.name = QStringList{"Bo", "Cy", "Dee"}.at(i);
        reaction.type = emoji.at(i == 1 ? 1 : 0);
        reacted.reactions.append(reaction);
    }
    // The first round ends with the surprised filter chosen. The second would start with Cy alone
    // if the choice outlived the surface.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        actions->bubbleParamsFor(reacted, true, rowContext()).onShowReactors(QPoint(100, 200));
        ReactorsSurface* surface = waitForShown<ReactorsSurface>();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->body()->shownNames(), (QStringList{"Bo", "Cy", "Dee"}))
            << "every opening starts on All";
        QList<QPushButton*> chips = surface->findChildren<QPushButton*>("reactorChip");
        ASSERT_EQ(chips.size(), 3);
        EXPECT_TRUE(chips.at(0)->isChecked());
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
        EXPECT_EQ(surface->body()->shownNames(), QStringList{"Cy"});
        const QPointer<ReactorsSurface> shown(surface);
        navigator->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next round searches for a surface by type, so it must not begin while the old one
        // still exists.
        ASSERT_TRUE(until([&] { return shown.isNull(); }));
    }
}

TEST_F(ChatActionsTest, TheBuzzPanelWaitsForAMemberAndRefusesToCloseWhileSending) {
    h.backend.on("GET", "/conversation/team/mentionable-users", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                                 QJsonObject{{"id", "u2"}, {"name", "Bo"}}}}});
    });
    // The same steps run for both forms of the picker: with a point it opens beside that point,
    // without one as a sheet at the bottom.
    const struct {
        const char* name;
        std::optional<QPoint> anchor;
    } forms[] = {{"anchored", QPoint(400, 300)}, {"bottom sheet", std::nullopt}};
    // Held requests add up over both rounds, so this counts those from earlier rounds. It is also
    // the index of the request to release: 0 in the first round, 1 in the second.
    int held = 0;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        hold("POST", "/message/m1/buzz");
        // Two layers of optional keep two cases apart. The outer one is empty while the picker is
        // still open, and the inner one is the picker's own result, which may itself be empty.
        auto answer = std::make_shared<std::optional<std::optional<bool>>>();
        // The coroutine gets its values as parameters and captures nothing. Captures live in the
        // lambda object, which is gone after this statement, while parameters are kept in the
        // coroutine's own frame until it finishes. The container is passed by reference and
        // outlives the test body.
        QCoro::Task<void> picking =
            [](std::optional<QPoint> at, QWidget* context, ProviderContainer& reader,
               std::shared_ptr<std::optional<std::optional<bool>>> out) -> QCoro::Task<void> {
            QCoro::Task<std::optional<bool>> shown = showBuzzRecipientPicker(
                at ? std::optional<QPoint>(context->mapToGlobal(*at)) : std::nullopt, context,
                reader, QStringLiteral("team"), QStringLiteral("m1"));
            const std::optional<bool> sent = co_await shown;
            *out = sent;
        }(form.anchor, host.page, *container, answer);
        BuzzRecipientPanel* panel = waitForShown<BuzzRecipientPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->buzzButton()->isEnabled()) << "nobody chosen yet";
        // A click on the disabled button must not send anything, so the number of held requests
        // stays the same.
        QTest::mouseClick(panel->buzzButton(), Qt::LeftButton);
        EXPECT_EQ(heldCount(), held);

        // The choice is written straight to the provider the panel reads, under the message id, so
        // no member row has to be found and clicked.
        container->read(buzzRecipientSelectionProvider(QStringLiteral("m1")))
            .set(QSet<QString>{QStringLiteral("u2")});
        ASSERT_TRUE(panel->buzzButton()->isEnabled());
        QTest::mouseClick(panel->buzzButton(), Qt::LeftButton);
        // With the request held, the sending state lasts until the test releases it and can be
        // examined at leisure.
        ASSERT_TRUE(until([&] { return heldCount() == held + 1; }));
        EXPECT_TRUE(panel->isSending());
        EXPECT_FALSE(panel->buzzButton()->isEnabled());
        EXPECT_NE(panel->buzzButton()->findChild<AppLoadingIndicator*>(), nullptr);
        EXPECT_TRUE(panel->buzzButton()->findChild<AppLoadingIndicator*>()->isVisible());

        // The back action (Escape) and a click beside it leave the panel up while it sends.
        QTest::keyClick(navigator.get(), Qt::Key_Escape);
        // maybePop() reports false because the panel refuses to close. The answer stays empty as
        // well, which shows that the picker's coroutine is still waiting.
        EXPECT_FALSE(awaitCall(navigator->maybePop()));
        drainEvents();
        EXPECT_FALSE(answer->has_value());
        EXPECT_NE(navigator->findChild<BuzzRecipientPanel*>(), nullptr);

        release(held, 200, QJsonObject{{"data", QJsonObject{{"message_id", "m1"}}}});
        ++held;
        ASSERT_TRUE(until([&] { return answer->has_value(); }));
        // The first star goes through the shared pointer and the second through the outer
        // optional, leaving the picker's result to compare with true.
        EXPECT_EQ(**answer, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(navigator->findChild<BuzzRecipientPanel*>(), nullptr);
        // Both rounds use message m1. Without this step the second one could start with u2 still
        // chosen, and its check for a disabled button would fail.
        h.time.advance(0); // the closed panel's chosen members are dropped
    }
}

TEST(MessageSelectionActionBarTest, AbsentActionsAndTheBusyBarTakeNoTaps) {
    QStringList ran;
    auto note = [&](const char* name) { return [&ran, name] { ran << QLatin1String(name); }; };
    MessageSelectionActionBar::Config onlyForward;
    onlyForward.selectedCount = 2;
    onlyForward.onForward = note("forward");
    onlyForward.onClose = note("close");
    MessageSelectionActionBar bar(onlyForward);
    bar.resize(700, 60);
    bar.show();
    EXPECT_EQ(bar.countLabel()->text(), "2 selected");
    // Delete and copy have no callback here. They keep their place in the bar but look dimmed, and
    // a click has to be ignored, because calling an empty std::function throws.
    for (QPushButton* absent : {bar.deleteButton(), bar.copyButton()}) {
        EXPECT_TRUE(absent->isVisible());
        EXPECT_TRUE(MessageSelectionActionBar::isDimmed(absent));
        QTest::mouseClick(absent, Qt::LeftButton);
    }
    EXPECT_FALSE(MessageSelectionActionBar::isDimmed(bar.forwardButton()));
    QTest::mouseClick(bar.forwardButton(), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"forward"});

    // The copy keeps the forward and close callbacks, so a click that does nothing can be put down
    // to isBusy alone.
    MessageSelectionActionBar::Config busy = onlyForward;
    busy.isBusy = true;
    bar.setConfig(busy);
    EXPECT_TRUE(bar.busyIndicator()->isVisible());
    EXPECT_FALSE(bar.forwardButton()->isVisible()) << "the spinner takes the actions' place";
    EXPECT_TRUE(MessageSelectionActionBar::isDimmed(bar.closeButton()));
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"forward"}) << "the cross is inert while busy";

    // Going back to the first config must undo the busy look and make the cross work again. Just
    // one "close" in the list shows that the earlier click was dropped and not postponed.
    bar.setConfig(onlyForward);
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"forward", "close"}));
}

// Builds header rows for a user who holds the invite permission, and reads back which buttons they
// show.
class HeaderActionsTest : public ChatActionsTest {
protected:
    void SetUp() override {
        // The override is added before the base SetUp runs, because the container is ready once
        // that returns and ChatMessageActions is built on it there.
        extraOverrides.push_back(currentPermissionsProvider.overrideWith(
            [](Ref&) { return QSet<QString>{QStringLiteral("invite_user")}; }));
        ChatActionsTest::SetUp();
    }
    // The names of the header's buttons that show, left to right.
    QStringList buttonsFor(const Conversation& conversation) {
        QWidget* row = actions->buildHeaderActions(conversation, host.page);
        row->show();
        QStringList names;
        QList<InkIconButton*> buttons = row->findChildren<InkIconButton*>();
        // findChildren() follows the widget tree, not the screen, so the buttons are sorted by
        // their x position measured within the row.
        std::sort(buttons.begin(), buttons.end(), [row](QWidget* a, QWidget* b) {
            return a->mapTo(row, QPoint()).x() < b->mapTo(row, QPoint()).x();
        });
        for (InkIconButton* button : buttons) {
            // Asks whether the button would show if the row did. This leaves out buttons that are
            // built but hidden, whatever the state of the windows around the row.
            if (button->isVisibleTo(row)) {
                names << button->objectName();
            }
        }
        // The row is a throwaway, removed so that repeated calls in one test do not pile up
        // headers on the page. The result holds plain strings and does not depend on it.
        delete row;
        return names;
    }
};

TEST_F(HeaderActionsTest, OffersSearchInviteAndMoreAsTheConversationAllows) {
    Conversation group;
    group.slug = QStringLiteral("team");
    group.name = QStringLiteral("Team");
    group.isBaseConversation = true;
    EXPECT_EQ(buttonsFor(group), (QStringList{"headerSearch", "headerInvite", "headerMore"}));

    // The user still has the invite permission, so the button goes away because of the
    // conversation alone.
    group.isBaseConversation = false;
    EXPECT_EQ(buttonsFor(group), (QStringList{"headerSearch", "headerMore"}));

    // A direct chat has no group information, and without a PBX no call buttons.
    Conversation direct = group;
    direct.type = QStringLiteral("private");
    EXPECT_EQ(buttonsFor(direct), QStringList{"headerSearch"});
}

// Adds a configured PBX on top of the invite permission. As in the parent class, the override has
// to be in the list before the parent's SetUp runs.
class PbxHeaderActionsTest : public HeaderActionsTest {
protected:
    void SetUp() override {
        extraOverrides.push_back(isWazoConfiguredProvider.overrideWithValue(true));
        HeaderActionsTest::SetUp();
    }
};

TEST_F(PbxHeaderActionsTest, ADirectChatGetsVoiceThenVideoRightAfterSearch) {
    Conversation direct;
    direct.slug = QStringLiteral("dm");
    direct.name = QStringLiteral("Aye");
    direct.type = QStringLiteral("private");
    EXPECT_EQ(buttonsFor(direct),
              (QStringList{"headerSearch", "voiceCallButton", "videoCallButton"}));

    // A copy of the direct chat with just the type changed. The call buttons disappear and More
    // returns, so a configured PBX is not enough by itself to offer calls.
    Conversation group = direct;
    group.type = QStringLiteral("group");
    EXPECT_EQ(buttonsFor(group), (QStringList{"headerSearch", "headerMore"}));
}

TEST_F(HeaderActionsTest, InviteOpensTheStepperForTheConversation) {
    Conversation base;
    base.slug = QStringLiteral("team");
    base.name = QStringLiteral("Team");
    // Makes the invite button show for this conversation. The flag below it is the one that
    // decides the step on which the sheet opens.
    base.isBaseConversation = true;
    base.isExternalEnabled = true;
    QWidget* row = actions->buildHeaderActions(base, host.page);
    row->findChild<InkIconButton*>(QStringLiteral("headerInvite"))->click();
    InviteMemberStepperSideSheet* sheet = waitForShown<InviteMemberStepperSideSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->step(), 3) << "a conversation open to outside users invites them";
}

TEST_F(HeaderActionsTest, MoreOpensTheGroupInformation) {
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", "Aye"}},
                                                     QJsonObject{{"id", "u2"}, {"name", "Bo"}}}}});
    // The type is left at its default, which the header treats as a group. The base flag is also
    // untouched, and the sheet's arguments must carry it on as false.
    Conversation group;
    group.slug = QStringLiteral("team");
    group.name = QStringLiteral("Team");
    QWidget* row = actions->buildHeaderActions(group, host.page);
    row->findChild<InkIconButton*>(QStringLiteral("headerMore"))->click();
    GroupInfoSideSheet* sheet = waitForShown<GroupInfoSideSheet>();
    ASSERT_NE(sheet, nullptr);
    // The stubbed answer lists members and no conversation name, so the name shown has to come
    // from the conversation given to the header.
    EXPECT_EQ(sheet->shownName(), "Team");
    EXPECT_EQ(sheet->args().slug, "team");
    EXPECT_FALSE(sheet->args().isBaseConversation);
}

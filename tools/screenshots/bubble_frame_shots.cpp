/*
 * Builds a short sample conversation in memory and saves its message bubbles in several themes and
 * languages. The messages pass from frameMessages() through frameParams() into real bubble
 * widgets, stacked by framesPage() in one scrolling page. That page stays up for the whole run
 * while theme and language change under it, so bubbles may be rebuilt and have to be looked up
 * again after a switch. The set of expanded message ids is shared with the app; it is emptied at
 * the start and put back at the end.
 */
#include "bubble_frame_shots.h"

#include "core/session/app_keys.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "shot_settle.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const QString kFramesSlug = QStringLiteral("bubble-frames");
// The viewer's own user id. It is the sender of the outgoing messages and also decides which
// reactions count as the viewer's, so the "7" among the reactions below must match it.
const QString kFramesMe = QStringLiteral("7");

SeenBy frameMember(const char* id, const char* name) {
    return SeenBy{QString::fromLatin1(id), QString::fromUtf8(name), std::nullopt, std::nullopt};
}

// The id joins user and emoji, so one person may react with several emoji and each reaction still
// has its own id.
MessageReaction frameReaction(const char* emoji, const char* userId, const char* name) {
    MessageReaction reaction;
    reaction.id = QStringLiteral("r-") + QString::fromLatin1(userId) + QString::fromUtf8(emoji);
    reaction.type = QString::fromUtf8(emoji);
    reaction.userId = QString::fromLatin1(userId);
    reaction.name = QString::fromUtf8(name);
    return reaction;
}

ChatMessage frameRow(const char* id, bool mine, int minute, const QString& text) {
    ChatMessage message;
    message.id = QString::fromLatin1(id);
    message.isMe = mine;
    message.senderId = mine ? kFramesMe : QStringLiteral("8");
    message.senderName = mine ? QStringLiteral("Aye Chan Moe") : QStringLiteral("Kyaw Zin Htet");
    message.content = text;
    message.status = MessageStatus::read;
    // Local time, not UTC, so the bubbles show the same clock time in whatever zone the pictures
    // are made: minute 4 is 10:04.
    message.createdAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0)).addSecs(minute * 60LL);
    message.timestamp = message.createdAt;
    return message;
}

QList<ChatMessage> frameMessages() {
    QList<ChatMessage> rows;
    QStringList lines;
    for (int i = 1; i <= 14; ++i) {
        lines << QStringLiteral("%1. Packing step %1 checked").arg(i);
    }
    ChatMessage steps = frameRow("f2", true, 0, lines.join(u'\n'));
    steps.seenBy = {frameMember("8", "Kyaw Zin Htet"), frameMember("9", "Hnin Wai Phyo")};
    // The second name is empty on purpose, to show how the card deals with a member who has none.
    steps.unseenBy = {frameMember("10", "Min Thant"), frameMember("11", "")};
    // The counts are larger than the lists: six have seen it but two are named, and five have not
    // but two are named. That leaves four and three people for whom there is only a number.
    steps.seenCount = 6;
    steps.unseenCount = 5;
    rows << steps;
    ChatMessage ticked = frameRow("f4", false, 2, QStringLiteral("Truck confirmed for 7 am."));
    // One tick from the viewer and two thumbs from others: grouped, that is 1 and 2, with only the
    // tick being the viewer's own. The total below has to stay at 3 to agree.
    ticked.reactions = {frameReaction("✅", "7", "Aye Chan Moe"),
                        frameReaction("👍", "9", "Hnin Wai Phyo"),
                        frameReaction("👍", "10", "Min Thant")};
    ticked.reactsCount = 3;
    rows << ticked;
    ChatMessage forwarded =
        frameRow("f3", false, 4, QStringLiteral("ဈေးနှုန်းစာရင်း အသစ်ကို ပို့ပေးလိုက်ပါပြီ။"));
    forwarded.wasForwarded = true;
    rows << forwarded;
    ChatMessage once = frameRow("f5", true, 6, QStringLiteral("The gate code is 4821."));
    // This message and the next carry the two self-delete values: 1 here, and 125 below, which is
    // 2 minutes 5 seconds and so not a whole number of minutes.
    once.autoDeleteSeconds = 1;
    once.seenBy = {frameMember("8", "Kyaw Zin Htet")};
    once.seenCount = 1;
    rows << once;
    ChatMessage window = frameRow("f6", false, 8, QStringLiteral("Draft salary sheet attached."));
    window.autoDeleteSeconds = 125;
    rows << window;
    QString longText;
    // The sentence is repeated until there are at least 800 characters and then cut, so the length
    // is exactly 800 even if the wording changes, and the text may stop in mid-word.
    while (longText.size() < 800) {
        longText += QStringLiteral("The warehouse count for December is done; the green tea "
                                   "boxes are short by twelve and the invoices follow. ");
    }
    longText.truncate(800);
    rows << frameRow("f1", false, 10, longText);
    return rows;
}

ChatReportMessageBubble::Params frameParams(const ChatMessage& message) {
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = kFramesSlug;
    const MessageReactionGroups groups = reactionGroupsFor(kFramesMe, message);
    params.reactionCounts = groups.emojiCounts;
    params.myReactions = groups.mine;
    // Only messages from others get the quick tick. The empty functions do nothing when called,
    // but they are set, so a bubble that tests for a handler finds one.
    if (!message.isMe) {
        params.onQuickTick = [] {};
    }
    params.onShowReactors = [](QPoint) {};
    return params;
}

// The bubbles of the sample conversation in a scrolling column, as the message list
// places them.
QWidget* framesPage(ProviderContainer& container) {
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("bubbleFramesPage"));
    // Makes the column follow the width of the view, so the bubbles lay themselves out for the
    // window as they would in a real list.
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(2);
    for (const ChatMessage& message : frameMessages()) {
        layout->addWidget(new ChatReportMessageBubble(container, frameParams(message), column));
    }
    layout->addStretch(1);
    page->setWidget(column);
    return page;
}

// The name carries the look: the base "rendering_bubble_frames" in dark and Myanmar ends in
// "_dark_my".
QString framesName(const char* base, AppThemeMode mode, bool myanmar) {
    return QString::fromLatin1(base) +
           (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

bool saveBubbleFrameShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    auto& expanded = container.read(expandedMessageIdsProvider);
    // A copy, not a reference: the set is changed several times below and the app's own value must
    // be restored at the end.
    const QSet<QString> keptExpanded = expanded.state();
    expanded.set({});
    QWidget* page = framesPage(container);
    navigator->push(new PageRoute(page));
    settleFor(300);
    bool ok = true;
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        // Theme and language change while the page is on screen, so the bubbles need time to
        // restyle and lay out again before the picture.
        settleFor(300);
        ok = save(window, framesName("rendering_bubble_frames", mode, myanmar)) && ok;
    }
    // The lower half of the conversation: the self-delete chips and the long message.
    auto* scroll = qobject_cast<QScrollArea*>(page);
    for (const auto& [mode, myanmar] :
         {std::pair{AppThemeMode::light, false}, std::pair{AppThemeMode::dark, true}}) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(300);
        // The maximum is read only after the new look has settled, because another language
        // changes the text heights and with them the scroll range.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settleFor(200);
        ok = save(window, framesName("rendering_bubble_expiry", mode, myanmar)) && ok;
        scroll->verticalScrollBar()->setValue(0);
    }
    // The 14-line message opened, and the seen-by card of it pinned by a tap.
    const std::pair<AppThemeMode, bool> cardLooks[] = {{AppThemeMode::light, false},
                                                       {AppThemeMode::dark, true}};
    for (const auto& [mode, myanmar] : cardLooks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        // Set anew in each pass, since a completed pass ends by clearing it.
        expanded.set({QStringLiteral("f2")});
        settleFor(300);
        ChatReportMessageBubble* sample = nullptr;
        for (auto* bubble : page->findChildren<ChatReportMessageBubble*>()) {
            // A theme or language switch rebuilt the bubble; the old one may linger hidden.
            if (bubble->params().message.id == QStringLiteral("f2") && bubble->isVisible() &&
                bubble->seenByReceipt()) {
                sample = bubble;
            }
        }
        // Without a receipt there is nothing to tap, so this look counts as failed and the next
        // one is still tried. The expanded set needs no clearing here: the next pass sets it
        // again, and the kept value returns at the end.
        if (!sample) {
            std::fprintf(stderr, "no seen-by receipt on the sample message\n");
            ok = false;
            continue;
        }
        // The pointer rests on the receipt and taps it, as a person does on a desktop window.
        SeenByReceipt* receipt = sample->seenByReceipt();
        QWidget* host = sample->rowLayout()->footerHost();
        // The receipt is not a widget of its own but an area inside the footer host, so its centre
        // is in the host's coordinates and must be mapped before the real pointer can be moved
        // there.
        const QPointF middle = QRectF(receipt->rect).center();
        QCursor::setPos(host->mapToGlobal(middle.toPoint()));
        // Sent by hand so that the host learns of the hover without waiting for the window system.
        // The old position of (-1, -1) lies outside the host, as if the pointer had just come in.
        QHoverEvent rest(QEvent::HoverMove, middle, middle, QPointF(-1, -1));
        QApplication::sendEvent(host, &rest);
        receipt->press();
        SeenByTooltip* card = sample->seenByCard();
        settleFor(300);
        // Tested after the wait, since the card needs time to appear. Saving without this test
        // would give a picture with no card and no sign of failure.
        if (!card || !card->isShown()) {
            std::fprintf(stderr, "the seen-by card did not open\n");
            ok = false;
            continue;
        }
        ok = save(window, framesName("rendering_bubble_seen_by", mode, myanmar)) && ok;
        // The tap pinned the card, so it is closed explicitly before the next look is applied.
        card->hardHide();
        expanded.set({});
    }
    navigator->pop();
    // The page is gone by now, so restoring the set does not disturb the sample bubbles. Light and
    // English are then set whatever was in use before.
    expanded.set(keptExpanded);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    settleFor(200);
    return ok;
}

/*
 * Drives the composer of the open chat page through seven states and builds a separate busy one
 * for the eighth, in four looks, 32 pictures in all. Text goes in through the text controller or
 * as raw content, while banners and spelling suggestions are opened through providers; the code
 * then waits for the widgets to follow. The composer is reset between states, except that the edit
 * is kept for the dismiss question after it. A state that is not reached in time is reported and
 * not saved, and the run goes on to the next.
 */
#include "composer_shots.h"

#include "shot_settle.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "core/network/connectivity_providers.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/conversation/presentation/widgets/chat_page/editing_preview_widget.h"
#include "features/conversation/presentation/widgets/chat_page/reply_preview_widget.h"
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The parts are state, theme and language: "chips" in the light theme and English gives
// "composer_chips_light_en".
QString composerShotName(const char* what, AppThemeMode mode, bool myanmar) {
    return QStringLiteral("composer_%1_%2_%3")
        .arg(QLatin1String(what), mode == AppThemeMode::dark ? "dark" : "light",
             myanmar ? "my" : "en");
}

// A message of the team chat, for the reply and edit banners.
ChatMessage composerSampleMessage(const char* id, const char* senderId, const char* sender,
                                  const QString& text, bool mine) {
    ChatMessage message;
    message.id = QString::fromLatin1(id);
    message.conversationId = QStringLiteral("c-team");
    message.senderId = QString::fromLatin1(senderId);
    message.senderName = QString::fromLatin1(sender);
    message.content = text;
    message.isMe = mine;
    // An own message counts as read and one from somebody else as delivered, so one flag settles
    // both the side and the status.
    message.status = mine ? MessageStatus::read : MessageStatus::delivered;
    // A fixed moment in UTC, not the current time, so the sample is the same on each run.
    message.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 22), Qt::UTC);
    message.timestamp = message.createdAt;
    return message;
}

// Formatted text for the expanded editor, as a stored delta.
QString composerRichSample() {
    // In a delta the format of a line sits on the newline that ends it: header 2 on the first "\n"
    // makes "Friday shipment" a heading. The newline inside ".\nConfirm the truck" carries no
    // format, so it closes the sentence about the trucks as plain text and the bullet applies to
    // the line after it.
    const QJsonArray ops{
        QJsonObject{{"insert", "Friday shipment"}, {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"header", 2}}}},
        QJsonObject{{"insert", "Trucks leave at "}},
        QJsonObject{{"insert", "7 am"}, {"attributes", QJsonObject{{"italic", true}}}},
        QJsonObject{{"insert", " from the "}},
        QJsonObject{{"insert", "north gate"}, {"attributes", QJsonObject{{"underline", true}}}},
        QJsonObject{{"insert", ".\nConfirm the truck with Ayeyar"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
        QJsonObject{{"insert", "Pack 40 boxes of green tea"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
        QJsonObject{{"insert", "Send the invoices before noon"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "ordered"}}}}};
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The @[name](id) part is what becomes the member chip, and "shipmnet" is the word the spell check
// has to mark. Both matter: with the word spelled right, seedWithSpelling would run out of time
// and the "chips" and "reply_and_spelling" pictures would be missing.
const QString kComposerChipText =
    QStringLiteral("Thanks @[Kyaw Zin Htet](8), the shipmnet leaves on Friday");

// Types `text` into the one-line field with the caret at its end, as a keyboard would.
void typeIntoComposer(MessageInputWidget& composer, const QString& text) {
    composer.field()->setFocus();
    composer.textController()->setText(text);
    // A selection whose two ends are equal is a bare caret: after "@" it stands at 1. It is set
    // after the text, since that position does not exist in an empty field.
    composer.textController()->setSelection(int(text.size()), int(text.size()));
}

// Seeds the field and lets the spell check mark its words.
bool seedWithSpelling(MessageInputWidget& composer, const QString& raw) {
    composer.seedContentFromRaw(raw);
    // The check is run again at each poll, and the wait ends with the first run that marks a word.
    // The result is false if none is marked within the limit.
    return settleUntil(
        [&composer] {
            composer.runSpellCheck();
            return !composer.misspelledRanges().isEmpty();
        },
        3000);
}

// The composer back to empty and one line, with no banner or list open.
void resetComposer(ProviderContainer& container, ChatDetailPage& page,
                   MessageInputWidget& composer) {
    // The monitor's probe of the tool's first address must not show the page offline.
    container.read(checkHasInternetProvider).set(true);
    // The edit is one value for the whole app, the reply is kept by the chat's slug and the
    // suggestions by the composer's key, so each is cleared through its own provider.
    container.read(editingMessageProvider).set(std::nullopt);
    container.read(replyToMessageProvider(page.args().slug)).set(std::nullopt);
    container.read(spellSuggestionNotifierProvider(composer.composerKey())).close();
    // The expanded editor is closed before the text is cleared, so the next state starts from the
    // one-line field.
    if (composer.isExpanded()) {
        composer.collapse();
    }
    composer.textController()->clear();
    // Checked again on the empty text, so that no marks of the old words reach the next picture.
    composer.runSpellCheck();
    settleFor(200);
}

// A busy composer as the assistant chats show it, with the stop button where send stands.
QWidget* busyComposerHost(ProviderContainer& container) {
    // Has no parent, as the route takes it. The rich text controller and the composer are both
    // children of the host, so the controller lives as long as the composer that uses it.
    auto* host = new QWidget;
    host->setAutoFillBackground(true);
    host->setFixedWidth(520);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 8, 0, 8);
    auto* richText = new RichTextController(host);
    auto* composer =
        new MessageInputWidget(container,
                               personalAiComposerParams(
                                   richText, {}, true, [] {}, nullptr, [](MessageInputSend) {}),
                               host);
    composer->seedContentFromRaw(QStringLiteral("Summarise the Friday shipment plan"), false);
    column->addWidget(composer);
    return host;
}

} // namespace

// Needs an open chat page with a composer and a navigator above it, and returns false before
// changing anything if one is missing.
bool saveComposerShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = window.findChild<ChatDetailPage*>();
    Navigator* navigator = page ? Navigator::of(page) : nullptr;
    MessageInputWidget* composer = page ? page->composer() : nullptr;
    if (!page || !navigator || !composer) {
        std::fprintf(stderr, "no chat page for the composer\n");
        return false;
    }
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    // The caller's wait has already finished when this starts, as arguments are evaluated before
    // the call; the pause here lets the picture come to rest. If the state was not reached, the &&
    // stops before the save. The earlier result stands last, so a past failure does not keep later
    // pictures from being saved.
    const auto shoot = [&](bool ready, const char* what, AppThemeMode mode, bool myanmar) {
        settleFor(400);
        const QString name = composerShotName(what, mode, myanmar);
        if (!ready) {
            std::fprintf(stderr, "the composer did not reach %s\n", qPrintable(name));
        }
        ok = ready && save(window, name) && ok;
    };
    // The reply answers somebody else's message, while the edit below takes an own one, so the two
    // differ in sender and in the last argument.
    const ChatMessage replied = composerSampleMessage(
        "m7", "8", "Kyaw Zin Htet", QStringLiteral("Truck confirmed for 7 am."), false);
    const ChatMessage edited = composerSampleMessage(
        "m8", "7", "Aye Chan Moe",
        QStringLiteral("Thanks @[Kyaw Zin Htet](8), see you at the warehouse."), true);
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        // The page may come here with text or a banner left from earlier use, so the first picture
        // needs a reset as well.
        resetComposer(container, *page, *composer);

        // A member chip and an underlined misspelling in the one-line field.
        shoot(seedWithSpelling(*composer, kComposerChipText) &&
                  !composer->textController()->mentions().isEmpty(),
              "chips", mode, myanmar);
        resetComposer(container, *page, *composer);

        // The single sign is enough to bring up the member list, as "#" does for the keywords
        // below; no name has to be typed.
        typeIntoComposer(*composer, QStringLiteral("@"));
        shoot(settleUntil([composer] { return composer->memberOverlay()->isVisible(); }, 3000),
              "member_picker", mode, myanmar);
        resetComposer(container, *page, *composer);

        typeIntoComposer(*composer, QStringLiteral("#"));
        shoot(settleUntil([composer] { return composer->keywordOverlay()->isVisible(); }, 3000),
              "keyword_picker", mode, myanmar);
        resetComposer(container, *page, *composer);

        // Expanded before the seed, so the formatted text is loaded with the large editor already
        // open.
        composer->expand();
        composer->seedContentFromRaw(composerRichSample());
        shoot(settleUntil([composer] { return composer->isExpanded(); }, 3000), "expanded", mode,
              myanmar);
        resetComposer(container, *page, *composer);

        // Replying, with the suggestions for the misspelled word open.
        container.read(replyToMessageProvider(page->args().slug)).set(replied);
        bool spelled = seedWithSpelling(*composer, kComposerChipText);
        if (spelled) {
            // Taking the first range is valid because seedWithSpelling returns true only when
            // there is at least one.
            const Misspelling range = composer->misspelledRanges().first();
            container.read(spellSuggestionNotifierProvider(composer->composerKey()))
                .openFor(int(range.start), int(range.end), range.word);
        }
        // If no word was marked, the wait is skipped and the picture counts as not reached.
        // Otherwise both the suggestions and the reply banner have to be there, as they may appear
        // at different moments.
        shoot(spelled && settleUntil(
                             [page, composer] {
                                 return composer->spellOverlay()->isVisible() &&
                                        page->findChild<ReplyPreviewWidget*>();
                             },
                             3000),
              "reply_and_spelling", mode, myanmar);
        resetComposer(container, *page, *composer);

        // An own message under edit: its text loaded, send off until it changes.
        container.read(editingMessageProvider).set(edited);
        // Three things have to hold: the composer is in edit mode, the message's text is in the
        // field and the banner has been built. Waiting for the mode alone could catch an empty
        // field.
        shoot(settleUntil(
                  [page, composer] {
                      return composer->isEditing() && composer->hasText() &&
                             page->findChild<EditingPreviewWidget*>();
                  },
                  3000),
              "edit", mode, myanmar);

        // Leaving the edit asks first.
        QCoro::Task<DismissEditChoice> asking = showDismissEditDialog(page);
        // There is no state to wait for here, so it passes true and relies on the pause inside.
        // The composer was not reset after the edit picture, so the question stands over a message
        // still under edit.
        shoot(true, "dismiss_edit", mode, myanmar);
        // Pops the question without a choice being made; the edit itself is ended by the reset
        // that follows.
        navigator->pop();
        settleFor(300);
        resetComposer(container, *page, *composer);

        // The stop button of a busy composer, on its own.
        QWidget* host = busyComposerHost(container);
        // On a page of 1200 by 800 this is the point (640, 600), low on the page. The host is 520
        // wide and ends 40 short of the right edge.
        const QPoint at = page->mapTo(navigator, QPoint(page->width() - 560, page->height() - 200));
        navigator->push(new PlacedPopupRoute(
            host,
            [at](const QRect& area, QSize preferred) {
                return QRect(area.topLeft() + at, preferred);
            },
            QStringLiteral("busyComposer")));
        settleFor(400);
        // Saves the host alone, not the window, so the page behind it is not in the picture. It
        // has to come before the pop, while the route still shows the host.
        ok = save(*host, composerShotName("stop", mode, myanmar)) && ok;
        navigator->pop();
        settleFor(300);
    }
    // The last look is dark and Myanmar, so the app is returned to the light theme and English.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    settleFor(200);
    return ok;
}

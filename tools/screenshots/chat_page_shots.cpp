/*
 * Fills a still backend and the local message cache with two group conversations, then drives the
 * chat page through its states and saves a picture of each. The calls have an order: serveChatData
 * sets the address that the attachment links are built from, seedChatCache stores the messages,
 * and only then can a conversation be opened with rows to show. The message builders are plain
 * JSON helpers that take a message, add keys and return it, so they nest. Opening waits for rows
 * that have been laid out, and a change of look is followed by a forced relayout, since rebuilt
 * bubbles have no height until then.
 */
#include "chat_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
// The section header names Route only; its QPointer needs the class.
#include "framework/navigation/route.h"

#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

// The slugs tie the data together: they name the conversations in the list reply, the cache
// entries, the backend paths and the page to wait for.
const QString kTeamSlug = QStringLiteral("team-logistics");
const QString kBoardSlug = QStringLiteral("board-room");
// The id of the user whose messages count as sent; it has to stay equal to the id of kAye.
constexpr char kMe[] = "7";

// Minutes from a fixed 09:00 UTC, so the pictures show the same times on every run. at(40) is
// 09:40, and a negative minute goes back: at(-600) is 23:00 on the day before.
QString at(int minute) {
    return QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC)
        .addSecs(minute * 60LL)
        .toString(Qt::ISODateWithMs);
}

// The pointers refer to string literals, which live as long as the program, so a Person can be
// copied freely.
struct Person {
    const char* id;
    const char* name;
};
const Person kAye{"7", "Aye Chan Moe"};
const Person kKyaw{"8", "Kyaw Zin Htet"};
const Person kHnin{"9", "Hnin Wai Phyo"};
const Person kMin{"10", "Min Thant"};

// The plain text message that the other helpers build on. It starts with empty seen and attachment
// lists, which seenBy and attached later replace.
QJsonObject row(const QString& id, const QString& conversationId, const Person& from, int minute,
                const QString& text) {
    // Wrapped in QLatin1String to compare the characters; two const char pointers would be
    // compared by address.
    const bool mine = QLatin1String(from.id) == QLatin1String(kMe);
    return QJsonObject{{"id", id},
                       {"conversation_id", conversationId},
                       {"sender_id", from.id},
                       {"sender", from.name},
                       {"message", text},
                       {"message_type", "text"},
                       {"type", mine ? "send" : "receive"},
                       {"is_seen", true},
                       {"created_at", at(minute)},
                       {"updated_at", at(minute)},
                       {"seen", QJsonArray()},
                       {"seen_user_ids", QJsonArray()},
                       {"attachments", QJsonArray()}};
}

QJsonObject reaction(const QString& id, const QString& emoji, const Person& by) {
    return QJsonObject{{"id", id}, {"type", emoji}, {"user_id", by.id}, {"user_name", by.name}};
}

// Writes the readers, their ids and their count together so that the three agree, and gives all
// readers the same time. The message comes in by value, so the caller's copy is left as it was.
QJsonObject seenBy(const QList<Person>& people, int minute, QJsonObject message) {
    QJsonArray seen;
    QJsonArray ids;
    for (const Person& person : people) {
        seen.append(
            QJsonObject{{"user_id", person.id}, {"name", person.name}, {"seen_at", at(minute)}});
        ids.append(person.id);
    }
    message.insert("seen", seen);
    message.insert("seen_user_ids", ids);
    message.insert("seen_count", seen.size());
    return message;
}

// The count is taken from the array itself, so the two cannot drift apart.
QJsonObject withReactions(QJsonObject message, const QJsonArray& reacts) {
    message.insert("reacts", reacts);
    message.insert("reacts_count", reacts.size());
    return message;
}

// Turns a text message into one with a single attachment; the message's text stays and serves as
// its caption.
QJsonObject attached(QJsonObject message, const char* type, const QJsonObject& attachment) {
    message.insert("message_type", type);
    message.insert("attachments", QJsonArray{attachment});
    message.insert("has_attachments", true);
    return message;
}

// A bullet list as a stored delta: one insert per item, then its line's list format.
QString deltaList(const QString& title, const QStringList& items) {
    // The title makes one operation and each item two, so the three items of the shipment plan
    // give seven.
    QJsonArray ops{QJsonObject{{"insert", title + QStringLiteral("\n")}}};
    for (const QString& item : items) {
        ops.append(QJsonObject{{"insert", item}});
        // A delta keeps a line's format on its newline, which is why the bullet attribute sits
        // here and not on the item's text.
        ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
    }
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Set by serveChatData. The team messages read it when they are built, so building them earlier
// would give attachment links without a host.
QString gUrl;

// The team chat, oldest first.
QJsonArray teamMessages() {
    const QString c = QStringLiteral("c-team");
    QJsonObject prices = row("m1", c, kKyaw, 0,
                             "Morning @[Aye Chan Moe](7)! The December price list is up at "
                             "https://goldenlotus.example/prices and the old one is gone.");
    prices.insert("mentions", QJsonArray{QJsonObject{{"user_id", kAye.id}, {"name", kAye.name}}});
    // Two people chose the same emoji and the signed-in user another, so the chips show both a
    // count above one and an own reaction.
    prices = withReactions(prices, QJsonArray{reaction("r1", "👍", kHnin), reaction("r2", "👍", kMin),
                                              reaction("r3", "❤️", kAye)});
    // Sent at minute 6 and seen at minute 9 by all three other members.
    const QJsonObject plan =
        seenBy({kKyaw, kHnin, kMin}, 9,
               row("m2", c, kAye, 6,
                   deltaList("Shipment plan for Friday",
                             {"Confirm the truck with Ayeyar", "Pack 40 boxes of green tea",
                              "Send the invoices before noon"})));
    QJsonObject forwarded = row("m3", c, kHnin, 11, "ဂိုဒေါင်အဖွဲ့ကို ဈေးနှုန်းစာရင်း ပို့ပေးလိုက်ပါပြီ။");
    forwarded.insert("is_forwarded", true);
    // Embeds the first message as it stands at this point, so its mentions and reactions have to
    // be in place before this line.
    forwarded.insert("reply_to", prices);
    forwarded.insert("reply_to_id", "m1");
    const QJsonObject image =
        attached(row("m4", c, kMin, 14, "Loading bay this morning"), "image",
                 QJsonObject{{"id", "a1"},
                             {"data_type", "image"},
                             {"file_name", "loading_bay.png"},
                             {"file_url", gUrl + "/files/loading_bay.png"},
                             {"file_resize_url", gUrl + "/files/loading_bay.png"},
                             {"size", 48213}});
    const QJsonObject file =
        attached(row("m5", c, kKyaw, 17, ""), "file",
                 QJsonObject{{"id", "a2"},
                             {"data_type", "file"},
                             {"file_name", "price_list_december.pdf"},
                             {"file_url", gUrl + "/files/price_list_december.pdf"},
                             {"size", 482133}});
    // A deleted message keeps its row and sender but carries no text.
    QJsonObject deleted = row("m6", c, kHnin, 19, "");
    deleted.insert("is_deleted", true);
    const QJsonObject truck = withReactions(row("m7", c, kKyaw, 22, "Truck confirmed for 7 am."),
                                            QJsonArray{reaction("r4", "✅", kAye)});
    // The last sent message, m8, seen by two of the three others. The menu, reactor and delete
    // scenes all look it up by this id, and the reactor scene needs its reactions.
    QJsonObject thanks =
        seenBy({kKyaw, kHnin}, 26,
               row("m8", c, kAye, 25, "Thanks @[Kyaw Zin Htet](8), see you at the warehouse."));
    thanks.insert("mentions", QJsonArray{QJsonObject{{"user_id", kKyaw.id}, {"name", kKyaw.name}}});
    thanks =
        withReactions(thanks, QJsonArray{reaction("r5", "👍", kKyaw), reaction("r6", "🙏", kHnin),
                                         reaction("r7", "👍", kMin)});
    return {prices, plan, forwarded, image, file, deleted, truck, thanks};
}

QJsonArray boardMessages() {
    const QString c = QStringLiteral("c-board");
    return {row("b1", c, kKyaw, 30, "The Q1 budget draft is ready for review."),
            seenBy({kKyaw}, 34,
                   row("b2", c, kAye, 33, "I'll go through it tonight and mark the changes."))};
}

// The minute sets only the time of the last update; every conversation is created at at(-600), the
// evening before.
QJsonObject conversation(const QString& id, const QString& slug, const QString& name,
                         bool confidential, int minute) {
    QJsonObject json{{"id", id},
                     {"slug", slug},
                     {"name", name},
                     {"type", "group"},
                     {"participant_count", 4},
                     {"participant_status", "active"},
                     {"unseen_messages_count", 0},
                     {"created_at", at(-600)},
                     {"updated_at", at(minute)},
                     {"is_confidential", confidential}};
    // The time of the switch is sent only for a confidential conversation, so an ordinary one has
    // no such key.
    if (confidential) {
        json.insert("confidential_at", at(-300));
    }
    return json;
}

// A harbour picture for the image attachment.
QByteArray loadingBayPng() {
    // A new QImage holds undefined pixels; the gradient covers the whole rectangle first, so none
    // of them is left.
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xE8));
    sky.setColorAt(1, QColor(0xF3, 0xD9, 0xA4));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, 220, 480, 100), QColor(0x5B, 0x6B, 0x7A));
    const QColor boxes[] = {QColor(0xC0, 0x39, 0x2B), QColor(0x27, 0x80, 0xB9),
                            QColor(0xF3, 0x9C, 0x12), QColor(0x16, 0xA0, 0x85)};
    for (int i = 0; i < 8; ++i) {
        // Every box ends on the ground line at 220, whatever its height: for i = 2 the top is 170
        // - 60 = 110 and the height 50 + 60 = 110. The eighth box spans 415 to 465 and still fits
        // the 480-pixel width.
        painter.fillRect(QRect(30 + i * 55, 170 - (i % 3) * 30, 50, 50 + (i % 3) * 30),
                         boxes[i % 4]);
    }
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return pngBytes(image);
}

// Hidden bubbles are passed over, as a row that is built but not shown could not be hovered or
// photographed. Returns null when no visible bubble has the id.
ChatReportMessageBubble* bubbleOf(QWidget& window, const QString& id) {
    for (auto* bubble : window.findChildren<ChatReportMessageBubble*>()) {
        if (bubble->params().message.id == id && bubble->isVisible()) {
            return bubble;
        }
    }
    return nullptr;
}

// Sends the enter event by hand, so the real cursor plays no part, and processes events at once so
// that the hover row is there when the caller asks for its menu button.
void hover(ChatReportMessageBubble* bubble) {
    const QPointF inside(20, 20);
    QEnterEvent enter(inside, inside, bubble->mapToGlobal(inside));
    QApplication::sendEvent(bubble, &enter);
    QApplication::processEvents();
}

void leave(ChatReportMessageBubble* bubble) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(bubble, &event);
    QApplication::processEvents();
}

// For example "chat_page" in dark Myanmar becomes chat_page_dark_my.
QString lookName(const char* base, AppThemeMode mode, bool myanmar) {
    return QString::fromLatin1(base) +
           (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

// Changes the theme and the language but does not wait; the caller has to settle or relayout
// before saving.
void applyLook(MyApp& app, AppThemeMode mode, bool myanmar) {
    ThemeController::instance().setThemeMode(mode);
    app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
}

// Rows whose bubbles were built or rebuilt (first open, theme or language change) keep a
// zero height until the list lays out again; a one-pixel resize makes it measure them.
void relayout(QWidget& window) {
    // The window settles between the two steps so that the narrower size is really laid out, and
    // it ends at the width it began with.
    window.resize(window.width() - 1, window.height());
    settleFor(200);
    window.resize(window.width() + 1, window.height());
    settleFor(200);
}

// Opens the conversation of `slug` in the section and waits for its rows.
ChatDetailPage* openConversation(QWidget& window, ChatReportPage& section, const QString& slug) {
    ConversationListModel* rows = section.panel(ChatReportTab::chat)->model();
    // The list loads in its own time, so the tap waits until it has a row for the slug.
    if (!settleUntil([&] { return rows->rowOfSlug(slug) >= 0; }, 3000)) {
        std::fprintf(stderr, "the chat list has no %s\n", qPrintable(slug));
        return nullptr;
    }
    // The outcome of the task is not looked at; whether the conversation opened is judged by the
    // page found below.
    runTask(section.onConversationTap(rows->at(rows->rowOfSlug(slug)), ConversationListType::chat),
            5000);
    ChatDetailPage* page = nullptr;
    settleUntil(
        [&] {
            for (auto* candidate : window.findChildren<ChatDetailPage*>()) {
                // The slug is compared because a page of another conversation may still be in the
                // tree. A list without item positions has not laid out its rows yet, so such a
                // page is not accepted.
                if (candidate->args().slug == slug && candidate->messageList() &&
                    !candidate->messageList()->itemPositions().isEmpty()) {
                    page = candidate;
                    return true;
                }
            }
            return false;
        },
        3000);
    if (!page) {
        std::fprintf(stderr, "the conversation %s did not open\n", qPrintable(slug));
        return nullptr;
    }
    // Pictures load and the first layout passes settle.
    settleFor(600);
    relayout(window);
    // With SCREENSHOTS_TRACE set, the geometry of rows and bubbles goes to stderr, which helps to
    // find a bubble that kept a height of zero.
    if (qEnvironmentVariableIsSet("SCREENSHOTS_TRACE")) {
        for (const ItemPosition& p : page->messageList()->itemPositions()) {
            std::fprintf(stderr, "row %d: %.3f..%.3f\n", p.index, p.itemLeadingEdge,
                         p.itemTrailingEdge);
        }
        for (auto* bubble : page->findChildren<ChatReportMessageBubble*>()) {
            std::fprintf(stderr, "bubble %s visible=%d h=%d y=%d\n",
                         qPrintable(bubble->params().message.id), bubble->isVisible(),
                         bubble->height(), bubble->mapTo(page, QPoint()).y());
        }
    }
    return page;
}

} // namespace

QString sampleTeamSlug() {
    return kTeamSlug;
}

QString sampleBoardSlug() {
    return kBoardSlug;
}

ChatDetailPage* openSampleConversation(QWidget& window, ProviderContainer& container,
                                       const QString& slug) {
    // The chat tab is selected first, and the section is then waited for, since it may not be in
    // the window yet.
    container.read(selectedTabProvider).select(AppTab::chat);
    ChatReportPage* section = nullptr;
    // The condition also stores what it finds, so section is set as soon as the wait succeeds and
    // null if it times out.
    settleUntil([&] { return (section = window.findChild<ChatReportPage*>()) != nullptr; }, 3000);
    if (!section) {
        std::fprintf(stderr, "the chat section did not open\n");
        return nullptr;
    }
    return openConversation(window, *section, slug);
}

void serveChatData(StillBackend& backend, const QString& url) {
    // Has to be stored before any team message is built, because their attachment links begin with
    // it.
    gUrl = url;
    backend.serveFile("/files/loading_bay.png", loadingBayPng(), "image/png");
    backend.serveFile("/files/price_list_december.pdf", QByteArray("%PDF-1.4\n%%EOF\n"),
                      "application/pdf");
    // The check reports nothing to sync and the sync reply is an empty last page, so the messages
    // come from the cache that seedChatCache fills and not from the backend.
    backend.serveJson("/message/check",
                      QJsonObject{{"data", QJsonObject{{"latest_updated_at", at(40)},
                                                       {"need_to_sync", false},
                                                       {"reset", false}}}});
    backend.serveJson("/message/sync",
                      QJsonObject{{"data", QJsonObject{{"data", QJsonArray()}, {"reset", false}}},
                                  {"meta", QJsonObject{{"has_more", false},
                                                       {"next_since", QJsonValue::Null},
                                                       {"next_since_id", QJsonValue::Null}}}});
    backend.serveJson("/message/pinned-list", QJsonObject{{"data", QJsonArray()}});
    QJsonArray members;
    for (const Person& person : {kAye, kKyaw, kHnin, kMin}) {
        members.append(QJsonObject{{"id", person.id}, {"name", person.name}});
    }
    // Both conversations offer the same four people for mentions, under a path that contains the
    // slug.
    for (const QString& slug : {kTeamSlug, kBoardSlug}) {
        backend.serveJson("/conversation/" + slug.toUtf8() + "/mentionable-users",
                          QJsonObject{{"data", members}});
    }
    // Both conversations fit one page, with the last page equal to the current one. The
    // confidential one was updated later, at minute 35 against 27.
    backend.serveJson(
        "/conversation/list",
        QJsonObject{
            {"data", QJsonArray{conversation("c-team", kTeamSlug, "Logistics Team", false, 27),
                                conversation("c-board", kBoardSlug, "Board Room", true, 35)}},
            {"current_page", 1},
            {"last_page", 1}});
}

QJsonArray sampleTeamMessages() {
    return teamMessages();
}

// Stores the two conversations as if they had been received earlier, going through the same JSON
// parsing as a reply. An empty result from either caching task makes the whole seed fail.
bool seedChatCache(ProviderContainer& container) {
    const auto repository = container.read(messageRepositoryProvider);
    const auto cache = [&](const QJsonArray& rows, const QString& slug) {
        QList<ChatMessageModel> models;
        for (const QJsonValue& value : rows) {
            models.append(ChatMessageModel::fromJson(value.toObject()));
        }
        return runTask(repository->cacheMessages(models, slug), 5000).has_value();
    };
    // The second conversation is not cached if the first one fails; the pending send below is
    // tried in either case.
    bool ok = cache(teamMessages(), kTeamSlug) && cache(boardMessages(), kBoardSlug);
    // A send that failed on the way out, kept in the outbox.
    ChatMessage failed;
    failed.id = QStringLiteral("temp_scanner");
    failed.conversationId = QStringLiteral("c-team");
    failed.senderId = QString::fromLatin1(kMe);
    failed.senderName = QString::fromLatin1(kAye.name);
    failed.content = QStringLiteral("Can someone bring the barcode scanner?");
    failed.isMe = true;
    failed.status = MessageStatus::failed;
    // Minute 28 is later than every team message, the last being at 25, so the failed send is the
    // newest row. The text is parsed back with the same format that at() writes.
    failed.createdAt = QDateTime::fromString(at(28), Qt::ISODateWithMs);
    failed.timestamp = failed.createdAt;
    ok = runTask(repository->savePendingSend(failed, kTeamSlug), 5000).has_value() && ok;
    return ok;
}

bool saveChatPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = openSampleConversation(window, container, kTeamSlug);
    if (!page) {
        return false;
    }
    // Found for certain: a page was returned above, and that happens only after the section was
    // located.
    ChatReportPage* section = window.findChild<ChatReportPage*>();
    // For scenes without a popup: the relayout measures the bubbles that a new look has rebuilt,
    // then the picture is saved.
    const auto shoot = [&](const QString& name) {
        relayout(window);
        return save(window, name);
    };
    bool ok = true;
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // The plain page is taken in all four looks, while the states further down make do with two.
    for (const auto& [mode, myanmar] : looks) {
        applyLook(app, mode, myanmar);
        settleFor(300);
        ok = shoot(lookName("chat_page", mode, myanmar)) && ok;
    }

    // The states: light English, and one dark Myanmar.
    const std::pair<AppThemeMode, bool> stateLooks[] = {{AppThemeMode::light, false},
                                                        {AppThemeMode::dark, true}};
    // A confidential conversation under its watermark.
    if (openConversation(window, *section, kBoardSlug)) {
        for (const auto& [mode, myanmar] : stateLooks) {
            applyLook(app, mode, myanmar);
            ok = shoot(lookName("chat_page_confidential", mode, myanmar)) && ok;
        }
    } else {
        // A board conversation that does not open costs only its own pictures; the team scenes
        // still run.
        ok = false;
    }
    // The remaining scenes all need the team messages, so without them there is nothing left to
    // photograph.
    if (!openConversation(window, *section, kTeamSlug)) {
        return false;
    }
    for (const auto& [mode, myanmar] : stateLooks) {
        applyLook(app, mode, myanmar);
        relayout(window);
        // The popup menu of an own message, opened from its hover row.
        if (auto* bubble = bubbleOf(window, QStringLiteral("m8"))) {
            // The menu button belongs to the hover row, so the bubble has to be hovered before the
            // button is asked for.
            hover(bubble);
            if (auto* more = qobject_cast<QAbstractButton*>(bubble->menuButton())) {
                more->click();
                settleFor(200);
            }
            // Calls save directly, because shoot would resize the window while the popup is open.
            // A popup that did not open is not photographed and counts as a failure.
            ok = bubble->isPopupOpen() && save(window, lookName("chat_page_menu", mode, myanmar)) &&
                 ok;
            // The More button toggles the menu shut again.
            if (auto* more = qobject_cast<QAbstractButton*>(bubble->menuButton());
                more && bubble->isPopupOpen()) {
                // Clicked only while the popup is open, as the same click on a closed one would
                // open it over the scenes that follow.
                more->click();
            }
            // Ends the hover so that its row of buttons does not appear in the next picture.
            leave(bubble);
            settleFor(200);
        } else {
            std::fprintf(stderr, "no bubble for the menu\n");
            ok = false;
        }
        // Who reacted, from the reaction chips of the last sent message.
        if (auto* bubble = bubbleOf(window, QStringLiteral("m8"));
            bubble && bubble->params().onShowReactors) {
            // Calls the bubble's own callback with its centre in global coordinates, so no click
            // on a chip has to be aimed.
            bubble->params().onShowReactors(bubble->mapToGlobal(bubble->rect().center()));
            settleFor(300);
            ok = save(window, lookName("chat_page_reactors", mode, myanmar)) && ok;
            // The popup is a route over the page; closing it leaves the page.
            if (Navigator* navigator = Navigator::of(bubble)) {
                navigator->pop();
            }
            settleFor(200);
        } else {
            std::fprintf(stderr, "no reactors for the last sent message\n");
            ok = false;
        }
        // The delete confirmation over the conversation, whose rows stay drawn behind it.
        if (auto* bubble = bubbleOf(window, QStringLiteral("m8"));
            bubble && bubble->params().onDelete) {
            // Only asks for the confirmation; popping the route afterwards leaves it unanswered,
            // so m8 is still there for the next look.
            bubble->params().onDelete();
            settleFor(300);
            ok = save(window, lookName("chat_page_delete_confirm", mode, myanmar)) && ok;
            if (Navigator* navigator = Navigator::of(bubble)) {
                navigator->pop();
            }
            settleFor(200);
        } else {
            std::fprintf(stderr, "no delete for the last sent message\n");
            ok = false;
        }
        // Scrolled to the oldest rows while the user scrolls: the day separator at the top
        // shows the day, and the floating pill makes way for it.
        if (PositionedList* list = page->messageList()) {
            // Past the oldest row, which the list keeps to.
            list->jumpTo(1000, 0.5);
            settleFor(100);
            container.read(chatScrollProvider(kTeamSlug)).revealFloatingDay();
            settleFor(300);
            ok = save(window, lookName("chat_page_oldest_rows", mode, myanmar)) && ok;
            // Goes back to the newest rows, because the next look needs m8 visible again for its
            // menu.
            list->jumpTo(0, 0);
            settleFor(200);
        }
    }
    // Several messages chosen for a bulk action; last, as the page keeps the bar after the
    // selection ends.
    auto& selection = container.read(messageSelectionProvider(kTeamSlug));
    // start chooses the first message and the two toggles add to it, which makes three: two
    // received ones and the user's own m8.
    selection.start(QStringLiteral("m1"));
    selection.toggle(QStringLiteral("m7"));
    selection.toggle(QStringLiteral("m8"));
    for (const auto& [mode, myanmar] : stateLooks) {
        applyLook(app, mode, myanmar);
        ok = shoot(lookName("chat_page_selection", mode, myanmar)) && ok;
    }
    // The selection lives in the caller's container and would otherwise stay after this function
    // returns.
    selection.clear();
    // Puts light English back for the pictures that follow.
    applyLook(app, AppThemeMode::light, false);
    settleFor(200);
    return ok;
}

/*
 * Rewrites the messages of one dev world conversation for the session's user, caches them, opens
 * the conversation in the real chat page and saves it at four scroll positions in four looks. Data
 * goes in first: rows are cached and endpoints served before the conversation is selected, so the
 * page finds both when it loads. Each shot then sets look, scroll position and typing state, in
 * that order, before save is called. A failed set-up step ends the run with false, while a failed
 * save only turns the result false and lets the other shots go on.
 */
#include "rendering_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "dev_chat_world.h"
#include "dev_world.h"
#include "fake_backend.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/theme/theme_controller.h"
#include <algorithm>

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <cstdio>

namespace {

const QString kRenderingSlug = QStringLiteral("shwe-pyi-rendering-showcase");
// The dev world's signed-in user and the still backend's.
const QString kDevUser = QStringLiteral("1");
const QString kStillUser = QStringLiteral("7");

// The dev world's rows name its user "1"; the still backend's session is "7".
QJsonValue asStillUser(const QJsonValue& value, const QString& key = QString()) {
    // Only values under these keys are treated as user ids, so a "1" in a text or another id stays
    // as it is. Array elements are visited with the key of their array: "seen_user_ids": ["1",
    // "8"] becomes ["7", "8"].
    static const QStringList idKeys = {"sender_id", "user_id", "seen_user_ids", "unseen_user_ids"};
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = asStillUser(it.value(), it.key());
        }
        // A target names its user by a plain "id", a key too general for the list above, so it is
        // changed only in an object that sits under "target".
        if (key == QLatin1String("target") && object.value("id") == kDevUser) {
            object.insert("id", kStillUser);
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it) {
            *it = asStillUser(*it, key);
        }
        return array;
    }
    // toString() is empty for anything but a string, so a number 1 does not match and passes
    // through unchanged.
    if (idKeys.contains(key) && value.toString() == kDevUser) {
        return kStillUser;
    }
    return value;
}

// "calls" in dark and Myanmar gives "rendering_calls_dark_my".
QString renderingLookName(const char* what, AppThemeMode mode, bool myanmar) {
    return QStringLiteral("rendering_%1_%2_%3")
        .arg(QLatin1String(what), mode == AppThemeMode::dark ? "dark" : "light",
             myanmar ? "my" : "en");
}

} // namespace

bool saveRenderingShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& still,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    FakeBackend dev;
    if (!dev.start()) {
        std::fprintf(stderr, "the dev world cannot listen\n");
        return false;
    }
    seedWorld(dev);
    DevChatWorld& world = DevChatWorld::of(dev);
    DevChatWorld::Conversation* showcase = world.conversation(kRenderingSlug);
    if (!showcase) {
        std::fprintf(stderr, "the dev world has no %s\n", qPrintable(kRenderingSlug));
        return false;
    }
    // The port is read after start(), once the server is listening.
    const QString host = QStringLiteral("127.0.0.1:%1").arg(dev.httpPort());
    QList<ChatMessageModel> models;
    for (const DevChatWorld::Message& m : showcase->messages) {
        // The row is asked for as user "1" sees it and renamed afterwards, because that is the
        // viewer the dev world knows.
        const QJsonObject json = asStillUser(world.messageJson(m, kDevUser, host)).toObject();
        models.append(ChatMessageModel::fromJson(json));
    }
    const auto repository = container.read(messageRepositoryProvider);
    // The run cannot go on without the cached rows, since the list pages served below are empty.
    if (!runTask(repository->cacheMessages(models, kRenderingSlug), 5000)) {
        std::fprintf(stderr, "cannot cache the showcase\n");
        return false;
    }
    QJsonArray members;
    for (const QString& id : showcase->participantIds) {
        if (const DevChatWorld::Person* person = world.person(id); person && id != kDevUser) {
            members.append(QJsonObject{{"id", id}, {"name", person->name}});
        }
    }
    still.serveJson("/conversation/" + kRenderingSlug.toUtf8() + "/mentionable-users",
                    QJsonObject{{"data", members}});
    // Everything is cached; older pages are empty.
    for (int page = 1; page <= 8; ++page) {
        // Each page names itself as the last one (page 3 answers current_page 3, last_page 3), so
        // whichever page is asked for reports nothing older. The query is part of the served path.
        still.serveJson(QStringLiteral("/message/list?page=%1&per_page=15&slug=%2")
                            .arg(page)
                            .arg(kRenderingSlug)
                            .toUtf8(),
                        QJsonObject{{"data", QJsonArray()},
                                    {"meta", QJsonObject{{"current_page", page},
                                                         {"last_page", page},
                                                         {"per_page", 15},
                                                         {"total", int(models.size())}}}});
    }

    QJsonObject row = world.conversationJson(*showcase, kDevUser);
    row.insert("unseen_messages_count", 0);
    container.read(selectedTabProvider).select(AppTab::chat);
    selectChatConversation(container, kRenderingSlug, ConversationModel::fromJson(row));
    ChatDetailPage* page = nullptr;
    QElapsedTimer waiting;
    waiting.start();
    // The page is built while events are pumped, so this polls for up to five seconds. Finding the
    // page is not enough: its list must also report row positions, or the jumps below would act on
    // an empty view.
    while (!page && waiting.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (auto* candidate : window.findChildren<ChatDetailPage*>()) {
            if (candidate->args().slug == kRenderingSlug && candidate->messageList() &&
                !candidate->messageList()->itemPositions().isEmpty()) {
                page = candidate;
            }
        }
    }
    if (!page) {
        std::fprintf(stderr, "the showcase did not open\n");
        return false;
    }
    settleFor(800);

    // Two members typing at the newest end.
    MessageNotifier& notifier = container.read(messageListProvider(kRenderingSlug)).notifier();
    const auto typing = [&] {
        for (const char* id : {"101", "102", "104"}) {
            notifier.handleUserTyping(QJsonObject{{"user_id", id}, {"is_typing", true}},
                                      std::nullopt);
        }
        settleFor(400);
    };

    PositionedList* list = page->messageList();
    // jumpTo() below takes positions among display items, so those are counted here instead of
    // messages.
    const int count = int(
        buildChatDisplayItems(container.read(messageListProvider(kRenderingSlug)).state().messages)
            .size());
    // The list is reversed: index 0 is the newest row.
    struct Spot {
        const char* what;
        double fromTop; // share of the rows above the one placed at the top
    };
    const Spot spots[] = {{"system_rows", 0.0}, {"calls", 0.2}, {"quotes", 0.55}, {"latest", 1.0}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        settleFor(300);
        for (const Spot& spot : spots) {
            if (spot.fromTop >= 1.0) {
                list->jumpTo(0, 0);
                // Sent again in each look, because the older spots switch typing off.
                typing();
            } else {
                // Typing left on by the previous look's last shot would otherwise carry over into
                // these older spots.
                for (const char* id : {"101", "102", "104"}) {
                    notifier.handleUserTyping(QJsonObject{{"user_id", id}, {"is_typing", false}},
                                              std::nullopt);
                }
                // Top aligned: alignment 1 puts the row at the far (top) edge.
                const int index = std::max(0, int((count - 1) * (1.0 - spot.fromTop)));
                // With 42 items, 0.0 gives index 41, the oldest row, 0.2 gives int(32.8) = 32 and
                // 0.55 gives int(18.45) = 18. The lower bound of 0 covers an empty list, where
                // count - 1 is negative.
                list->jumpTo(index, 1);
            }
            settleFor(500);
            // save() stands before ok so that an earlier failure does not skip this shot.
            ok = save(window, renderingLookName(spot.what, mode, myanmar)) && ok;
        }
    }
    // Checks that the shots show what they are for.
    const QList<ChatReportMessageBubbleContent*> contents =
        page->findChildren<ChatReportMessageBubbleContent*>();
    // Looks at the bubbles that exist after the last shot, with the list at its newest end. At
    // least one must hold a reply quote; no bubbles at all also counts as a failure.
    ok = std::any_of(contents.begin(), contents.end(),
                     [](const ChatReportMessageBubbleContent* content) {
                         return content->replyQuote() != nullptr;
                     }) &&
         ok;
    // Later shots start from light and English. The early returns need no reset, as they come
    // before the first change of look.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    settleFor(200);
    return ok;
}

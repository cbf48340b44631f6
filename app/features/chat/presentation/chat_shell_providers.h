#pragma once

#include "features/notification/domain/notification_model.h"

#include "features/collection/domain/entities/collection.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>
#include <variant>

class ProviderContainer;
class QWidget;

// Simple state holders the chat page reads; the sidebar's core-memory pin writes them.
template <class T> using ChatShellStateNotifier = ValueNotifier<T>;

// The chat page shows the core-memory view.
extern const NotifierProvider<ChatShellStateNotifier<bool>> chatReportCoreMemorySelectedProvider;
// The chat section's list to switch to (0 chats, 1 clients, 2 collections, 3 reports), none
// when nothing is asked; the section clears it once it has switched.
extern const NotifierProvider<ChatShellStateNotifier<std::optional<int>>>
    chatReportJumpToTabProvider;
// The collection the chat section opens next; cleared once consumed.
extern const NotifierProvider<ChatShellStateNotifier<std::optional<Collection>>>
    chatReportPendingCollectionProvider;
// The chat page opens the create-memory form once it is shown.
extern const NotifierProvider<ChatShellStateNotifier<bool>> chatReportTriggerCreateMemoryProvider;

// The collection opened for drill-down in the chat list's collections tab; none shows the
// list of collections.
extern const NotifierProvider<ChatShellStateNotifier<std::optional<Collection>>>
    selectedCollectionProvider;
// Back to the list of collections: the selected chat goes first, then the collection.
void exitCollectionDrillDown(class ProviderContainer& container);

// Both kept alive by the main layout. After each socket reconnect (after the first
// connection, at most once per 5 s) every conversation list resyncs silently.
extern const Provider<std::monostate> conversationReconnectResyncProvider;
// Loads the current company's three lists in the background (again on a company switch)
// and shows their unread total on the application icon where the platform has a badge.
extern const Provider<std::monostate> appIconBadgeProvider;

// Opens the forward-target picker (a right side sheet 35 % of the width on desktop sizes,
// a bottom sheet 85 % high otherwise); the chosen conversation's slug or nothing. The
// current conversation is not offered. Without a container the session's is used.
QCoro::Task<std::optional<QString>>
showForwardConversationSideSheet(QWidget* context, QString currentSlug, QString title);
QCoro::Task<std::optional<QString>> showForwardConversationSideSheet(ProviderContainer& container,
                                                                     QWidget* context,
                                                                     QString currentSlug,
                                                                     QString title);
// Opens a conversation from anywhere (a notification tap, a share, a contact), given the
// calling screen and its container. It finds out whether the conversation sits in a
// collection (through `collectionHint`: none means unknown, a hint without id means in no
// collection) or in the client list, then on desktop sizes selects it in the chat section
// (the collections, client or chat tab; the shell follows chatOpenRequestsProvider to the
// chat section) and on narrow sizes pushes its ChatDetailPage. Only the latest call acts:
// an earlier one still resolving, or one whose screen went, stops at its next step.
QCoro::Task<void>
openConversationBySlug(ProviderContainer& container, QWidget* context, QString slug,
                       std::optional<ConversationCollectionHint> collectionHint = std::nullopt,
                       std::optional<QString> conversationId = std::nullopt,
                       std::optional<bool> isExternal = std::nullopt);

// How many conversations were selected in the chat section from anywhere in this session;
// the shell shows the chat section on each.
extern const NotifierProvider<ChatShellStateNotifier<int>> chatOpenRequestsProvider;

// The message the chat page scrolls to when it opens that conversation.
struct ChatScrollTarget {
    QString messageId;
    QString slug;

    friend bool operator==(const ChatScrollTarget&, const ChatScrollTarget&) = default;
};
extern const NotifierProvider<ChatShellStateNotifier<std::optional<ChatScrollTarget>>>
    pendingChatScrollTargetProvider;

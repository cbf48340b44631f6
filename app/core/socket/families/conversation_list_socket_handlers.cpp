/*
 * Applies conversation events to the chat, client and report lists through the conversation port,
 * and posts the replies to check whispers to result providers. A conversation belongs to one list
 * at a time, so a modified one is written to its list and removed from the other two. Check
 * replies first pass a gate against echoes; some are then matched to a list or conversation
 * through pending state kept in the container, which is cleared once used. Posts carry counters
 * held by this object, so equal results in a row still differ.
 */
#include "core/socket/families/conversation_list_socket_handlers.h"

#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/check_reply_reader.h"
#include "core/socket/families/conversation_frame.h"
#include "core/socket/families/conversation_socket_port.h"
#include "core/socket/families/family_payload.h"
#include "core/socket/families/new_conversation_route.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "core/socket/socket_payload.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <initializer_list>
#include <stdexcept>

namespace {

// Removal from all lists walks this array; a list type left out of it would keep rows of deleted
// or banned conversations.
constexpr std::array<ConversationListType, 3> kListOrder = {
    ConversationListType::chat, ConversationListType::client, ConversationListType::report};

// The slug of the chat open on screen ("" when none, or before the store is loaded).
QString activeChatSlug() {
    // With an unloaded store treated as "no chat open", a modified conversation still updates its
    // list. Only std::logic_error is caught; other exceptions pass through.
    try {
        return SharedPrefUtils::instance()
            ->getString(QStringLiteral("active_chat_slug"))
            .value_or(QString());
    } catch (const std::logic_error&) {
        return {};
    }
}

// The first of the keys holding a non-empty value, as text.
QString firstText(const QJsonObject& object, std::initializer_list<const char*> keys) {
    // The order of the keys is their priority, and an empty value does not count:
    // {"conversation_slug": "", "slug": "a"} gives "a".
    for (const char* key : keys) {
        const QString text = jsonValueText(object.value(QLatin1String(key)));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

} // namespace

ConversationListSocketHandlers::ConversationListSocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::tagged(QStringLiteral("ConvListSocket"))) {
}

ReverbHandlerMap ConversationListSocketHandlers::handlerMap() {
    // Works only while a shared_ptr owns this object, so it cannot be called from the constructor.
    const auto self = shared_from_this();
    using H = ConversationListSocketHandlers;
    return {
        {QStringLiteral("NewConversation"), familyHandler(self, &H::onNewConversation)},
        {QStringLiteral("ConversationModified"), familyHandler(self, &H::onConversationModified)},
        {QStringLiteral("ConversationDeleted"), familyHandler(self, &H::onConversationDeleted)},
        {QStringLiteral("ConversationArchived"), familyHandler(self, &H::onConversationArchived)},
        {QStringLiteral("ConversationUnarchived"),
         familyHandler(self, &H::onConversationUnarchived)},
        {QStringLiteral("MessageBuzzed"), familyHandler(self, &H::onMessageBuzzed)},
        {QStringLiteral("ConversationMemberBanned"),
         familyHandler(self, &H::onConversationMemberBanned)},
        {QStringLiteral("ConversationMemberUnbanned"),
         familyHandler(self, &H::onConversationMemberUnbanned)},
        {QStringLiteral("client-conversation-check"),
         familyHandler(self, &H::onConversationCheckResult)},
        {QStringLiteral("client-message-check"), familyHandler(self, &H::onMessageCheckResult)},
        {QStringLiteral("client-mentionable-users-check"),
         familyHandler(self, &H::onMentionableUsersCheckResult)},
        {QStringLiteral("client-mentionable-keywords-check"),
         familyHandler(self, &H::onMentionableKeywordsCheckResult)},
        {QStringLiteral("client-pinned-list-check"),
         familyHandler(self, &H::onPinnedListCheckResult)},
    };
}

// --- helpers ---

std::optional<QJsonObject> ConversationListSocketHandlers::unwrap(const QJsonValue& payload) const {
    std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        log_(QStringLiteral("Unexpected payload type: %1").arg(json_fields::typeName(payload)));
    }
    return object;
}

std::optional<QString> ConversationListSocketHandlers::currentCompanyId() const {
    const QString id = container_.read(socketCheckCompanyIdProvider);
    // Turns the provider's empty text into an empty optional, the form in which the list-key
    // lookup takes a missing company.
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

ConversationSocketPort& ConversationListSocketHandlers::port() const {
    return *container_.read(conversationSocketPortProvider);
}

void ConversationListSocketHandlers::bumpSilentRefresh() const {
    container_.read(conversationListSilentRefreshSignalProvider).increment();
}

// The events that call this do not say which list holds the conversation, so each list is tried. A
// list that has no key for the current company is skipped.
void ConversationListSocketHandlers::removeConversationFromAllLists(const QString& slug) {
    const std::optional<QString> companyId = currentCompanyId();
    for (ConversationListType type : kListOrder) {
        if (const auto key = conversationListKeyOrNull(companyId, type)) {
            port().removeConversationBySlug(*key, slug);
        }
    }
}

std::optional<ConversationListSocketHandlers::ConversationRef>
ConversationListSocketHandlers::parseConversationRef(const QJsonValue& payload) const {
    // Reads the top level of the payload only, unlike unwrap(): a slug nested in a `data` object
    // is not found and the event is dropped.
    if (!payload.isObject()) {
        log_(QStringLiteral("Conversation ref payload not a map: %1")
                 .arg(json_fields::typeName(payload)));
        return std::nullopt;
    }
    const QJsonObject object = payload.toObject();
    ConversationRef ref;
    ref.slug = firstText(object, {"conversation_slug", "slug"});
    ref.name = firstText(object, {"conversation_name", "name"});
    // Only the slug is required, since removal and roster calls work by it; the name may stay
    // empty.
    if (ref.slug.isEmpty()) {
        log_(QStringLiteral("Conversation ref payload missing slug"));
        return std::nullopt;
    }
    return ref;
}

// --- conversation events ---

void ConversationListSocketHandlers::onNewConversation(const QJsonValue& payload) {
    log_(QStringLiteral("NewConversation received"));
    route(payload, true);
}

void ConversationListSocketHandlers::onConversationModified(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationModified received"));
    route(payload, false);
}

// Common path of new and modified conversations. The try spans parsing and port calls, so an
// exception from either ends this one event with a log line.
void ConversationListSocketHandlers::route(const QJsonValue& payload, bool isNew) {
    const std::optional<QJsonObject> frame = unwrap(payload);
    if (!frame) {
        return;
    }
    try {
        if (isNew) {
            insertNewConversation(*frame);
            return;
        }
        const ConversationFrame model =
            ConversationFrame::fromJson(*frame, container_.timeSource().now());
        const std::optional<ConversationListType> type = resolveConversationListType(model);
        // Decided before a list is touched: a conversation of unknown type is neither updated nor
        // removed anywhere.
        if (!type) {
            log_(QStringLiteral("Unknown aiAction \"%1\" — skipping")
                     .arg(model.aiAction.value_or(QString())));
            return;
        }
        applyModifiedConversation(currentCompanyId(), *type, model);
        // Queued even when the step above returned early because there was no list key.
        port().enqueueCatchUp(model);
        log_(QStringLiteral("Updated conversation %1 (type: %2)")
                 .arg(model.id, conversationListTypeName(*type)));
    } catch (const std::exception& error) {
        log_(QStringLiteral("Error processing conversation payload: %1")
                 .arg(QString::fromUtf8(error.what())));
    }
}

// The route is decided by resolveNewConversationRoute; this method only carries it out, with one
// branch for each outcome.
void ConversationListSocketHandlers::insertNewConversation(const QJsonObject& frame) {
    const NewConversationRoute route =
        resolveNewConversationRoute(currentCompanyId(), frame, container_.timeSource().now());
    if (std::holds_alternative<RefetchAfterSlimFrame>(route)) {
        // Such a frame is not enough to insert, so the lists are asked to fetch the conversation
        // themselves.
        bumpSilentRefresh();
        log_(QStringLiteral("NewConversation frame too slim — silent refetch fallback"));
    } else if (const auto* skip = std::get_if<SkipConversationFrame>(&route)) {
        log_(QStringLiteral("NewConversation ") + skip->reason);
    } else {
        // std::get throws when the route holds something else, so a further kind of route needs
        // its own branch above; otherwise it ends in route()'s log line.
        const auto& insert = std::get<InsertIntoList>(route);
        port().addConversationFromSocket(insert.key, insert.conversation);
        log_(QStringLiteral("NewConversation inserted %1 (type: %2)")
                 .arg(insert.conversation.id, conversationListTypeName(insert.key.type)));
    }
}

// Works in a fixed order: a message refresh if the conversation is open on screen, then the update
// of its own list, then its removal from the others. Without a key for its own list none of this
// happens.
void ConversationListSocketHandlers::applyModifiedConversation(
    const std::optional<QString>& companyId, ConversationListType type,
    const ConversationFrame& model) {
    const std::optional<ConversationListKey> key = conversationListKeyOrNull(companyId, type);
    if (!key) {
        log_(QStringLiteral("No active company — skipping %1 update")
                 .arg(conversationListTypeName(type)));
        return;
    }
    const QString openSlug = activeChatSlug();
    // An empty stored slug means no open chat, so it must not match a conversation whose slug is
    // empty too.
    const bool isOpenChat = !openSlug.isEmpty() && openSlug == model.slug;
    if (isOpenChat) {
        const std::shared_ptr<ReverbService>& service = container_.read(reverbServiceProvider);
        const bool confirmed =
            !model.slug.isEmpty() &&
            service->isChannelConfirmed(SocketChannels::presenceChat(model.slug));
        const QString latestId = model.latestMessageId.value_or(QString());
        // The latest message counts as known only while the chat's presence channel is confirmed
        // and the message list already has it. The order of the tests spares the port a question
        // without a message id.
        const bool known = confirmed && !latestId.isEmpty() &&
                           port().messageListKnowsMessage(model.slug, latestId);
        const std::int64_t now = container_.timeSource().elapsedMs();
        if (shouldBumpOpenChatRefresh(confirmed, lastOpenChatRefreshMs_, known, now)) {
            // The time is stored only when a refresh is really sent. After a refresh at 1000 ms
            // and a skipped event at 1400 ms, the next decision is still measured from 1000.
            lastOpenChatRefreshMs_ = now;
            container_.read(messageRefreshSignalProvider).increment();
        } else if (known) {
            log_(QStringLiteral("open-chat refresh skipped — %1 already delivered by NewMessage")
                     .arg(latestId));
        }
    }
    port().updateConversationFromSocket(*key, model, isOpenChat);
    // A conversation whose type changed would otherwise stay in its former list as well. With type
    // client, it is removed from chat and report.
    for (ConversationListType other : kListOrder) {
        if (other == type) {
            continue;
        }
        if (const auto otherKey = conversationListKeyOrNull(companyId, other)) {
            port().removeConversationBySlug(*otherKey, model.slug);
        }
    }
}

void ConversationListSocketHandlers::onConversationDeleted(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationDeleted received: %1").arg(jsonValueText(payload)));
    if (const auto ref = parseConversationRef(payload)) {
        removeConversationFromAllLists(ref->slug);
    }
}

void ConversationListSocketHandlers::onConversationArchived(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationArchived received: %1").arg(jsonValueText(payload)));
    const std::optional<QJsonObject> object = unwrap(payload);
    if (!object) {
        return;
    }
    const QString slug = jsonValueText(object->value(QLatin1String("slug")));
    const QString id = jsonValueText(object->value(QLatin1String("id")));
    // One of the two is enough to go on. With only an id, no list row is removed and no event is
    // posted, but the archived list can still reload.
    if (slug.isEmpty() && id.isEmpty()) {
        log_(QStringLiteral("ConversationArchived payload missing id/slug"));
        return;
    }
    if (!slug.isEmpty()) {
        removeConversationFromAllLists(slug);
    }
    // At page 0 there is no archived page to bring up to date, so no reload is asked for.
    if (port().archivedCurrentPage() > 0) {
        port().reloadArchivedFirstPage();
    }
    if (!slug.isEmpty()) {
        // The number makes two archivings of the same slug distinct, 1 and then 2. The event is
        // set last, after the list removals and the archived reload have been requested.
        container_.read(conversationArchivedEventProvider)
            .set(ConversationArchivedEvent{++archivedGen_, slug});
    }
}

void ConversationListSocketHandlers::onConversationUnarchived(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationUnarchived received: %1").arg(jsonValueText(payload)));
    const std::optional<QJsonObject> object = unwrap(payload);
    if (!object) {
        return;
    }
    const QString id = jsonValueText(object->value(QLatin1String("id")));
    // The id is needed only for the archived row; without it the refresh below still runs and can
    // bring the conversation back to its list.
    if (!id.isEmpty()) {
        port().removeArchivedLocal(id);
    }
    bumpSilentRefresh();
}

void ConversationListSocketHandlers::onMessageBuzzed(const QJsonValue& payload) {
    const QString event = QStringLiteral("MessageBuzzed");
    const std::optional<QJsonObject> decoded = decodeSocketPayload(payload, event);
    // A payload that does not decode is dropped here without a log line of this handler.
    if (!decoded) {
        return;
    }
    const QJsonObject object = innerDataObject(*decoded);
    const QJsonValue conversation = object.value(QLatin1String("conversation"));
    // The slug is taken from the nested conversation object only; a conversation of another type
    // gives an empty slug and ends in the drop below.
    const QString slug = conversation.isObject()
                             ? jsonValueText(conversation.toObject().value(QLatin1String("slug")))
                             : QString();
    if (slug.isEmpty()) {
        log_(QStringLiteral("MessageBuzzed payload missing conversation.slug"));
        return;
    }
    // May be empty: the buzz is still passed on, because only the slug is required.
    const QString messageId = jsonValueText(object.value(QLatin1String("message_id")));
    log_(QStringLiteral("MessageBuzzed: slug=%1 message=%2").arg(slug, messageId));
    port().onBuzzReceived(messageId, slug, true);
}

void ConversationListSocketHandlers::onConversationMemberBanned(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationMemberBanned received: %1").arg(jsonValueText(payload)));
    const auto ref = parseConversationRef(payload);
    if (!ref) {
        return;
    }
    // The rows go and the roster is invalidated before the membership event is set, so a listener
    // that reacts to the event comes after both requests.
    removeConversationFromAllLists(ref->slug);
    port().invalidateConversationRoster(ref->slug);
    container_.read(selfMembershipEventProvider)
        .set(SelfMembershipEvent{true, ref->name, ref->slug});
}

void ConversationListSocketHandlers::onConversationMemberUnbanned(const QJsonValue& payload) {
    log_(QStringLiteral("ConversationMemberUnbanned received: %1").arg(jsonValueText(payload)));
    const auto ref = parseConversationRef(payload);
    if (!ref) {
        return;
    }
    // The payload reference holds just a slug and a name, too little for a list row, so the
    // conversation returns through a refresh and not by insertion.
    bumpSilentRefresh();
    port().invalidateConversationRoster(ref->slug);
    container_.read(selfMembershipEventProvider)
        .set(SelfMembershipEvent{false, ref->name, ref->slug});
}

// --- check replies ---

std::optional<QJsonObject> ConversationListSocketHandlers::gatedReply(const QJsonValue& payload,
                                                                      const QString& event) const {
    std::optional<QJsonObject> reply = unwrap(payload);
    // This gate has to come before the pending state is touched. The echo of the client's own
    // whisper would otherwise use up the pending key or slug, and the real reply could no longer
    // be matched.
    if (reply && !hasCheckGateFields(*reply)) {
        log_(QStringLiteral("Ignoring %1 echo (no gate fields)").arg(event));
        return std::nullopt;
    }
    return reply;
}

void ConversationListSocketHandlers::onConversationCheckResult(const QJsonValue& payload) {
    const QString event = QStringLiteral("client-conversation-check");
    const std::optional<QJsonObject> reply = gatedReply(payload, event);
    if (!reply) {
        return;
    }
    auto& pending = container_.read(pendingConversationCheckKeyProvider);
    // Copied, because the pending state is cleared before the key is used in the post.
    const std::optional<ConversationListKey> key = pending.state();
    SocketCheckResult result;
    try {
        // A malformed reply returns before the pending key is cleared, so the key remains for a
        // later reply.
        result = readConversationCheckReply(*reply);
    } catch (const std::exception&) {
        log_(QStringLiteral("Malformed conversation-check reply — ignored"));
        return;
    }
    const QString target =
        key ? QStringLiteral("%1/%2").arg(key->companyId, conversationListTypeName(key->type))
            : QStringLiteral("unattributed");
    log_(QStringLiteral("%1 result: needToSync=%2 reset=%3 list=%4")
             .arg(event, checkFlagText(result.needToSync), checkFlagText(result.reset), target));
    // Cleared before the post, so that a check started in response to the result can set its own
    // key without having it erased here.
    pending.set(std::nullopt);
    // An unattributed reply still stops the coordinator's fallback; its key names no list.
    container_.read(conversationSocketCheckResultProvider)
        .post(key.value_or(ConversationListKey{}), std::move(result));
}

void ConversationListSocketHandlers::onMessageCheckResult(const QJsonValue& payload) {
    const QString event = QStringLiteral("client-message-check");
    const std::optional<QJsonObject> reply = gatedReply(payload, event);
    if (!reply) {
        return;
    }
    auto& pending = container_.read(pendingMessageCheckSlugProvider);
    // The slug in the reply wins; the pending one is used only when neither key holds a value.
    // With "a" in the reply and "b" pending, the result goes to "a".
    QString slug = firstText(*reply, {"conversation_slug", "slug"});
    if (slug.isEmpty()) {
        slug = pending.state().value_or(QString());
    }
    if (slug.isEmpty()) {
        log_(QStringLiteral("Ignoring %1 — no slug and no pending check").arg(event));
        return;
    }
    // Cleared before the reply is read, so a reply that throws below has still used up the pending
    // check, unlike in onConversationCheckResult.
    pending.set(std::nullopt);
    // A reply of the wrong shape throws here; the socket service logs it.
    MessageCheckResult result = readMessageCheckReply(*reply);
    log_(QStringLiteral("%1 result: needToSync=%2 reset=%3 slug=%4")
             .arg(event, checkFlagText(result.check.needToSync), checkFlagText(result.check.reset),
                  slug));
    container_.read(messageSocketCheckResultProvider)
        .set(MessageCheckPost{++messageCheckGen_, std::move(result), slug});
}

void ConversationListSocketHandlers::onMentionableUsersCheckResult(const QJsonValue& payload) {
    const QString event = QStringLiteral("client-mentionable-users-check");
    const std::optional<QJsonObject> reply = gatedReply(payload, event);
    if (!reply) {
        return;
    }
    // Mentionable users have a pending slug of their own, so a message check waiting at the same
    // time is not disturbed.
    auto& pending = container_.read(pendingMentionableCheckSlugProvider);
    QString slug = firstText(*reply, {"conversation_slug", "slug"});
    if (slug.isEmpty()) {
        slug = pending.state().value_or(QString());
    }
    if (slug.isEmpty()) {
        log_(QStringLiteral("Ignoring %1 — no slug and no pending check").arg(event));
        return;
    }
    // Comes before the try, so a malformed reply also ends the pending check; the next reply must
    // name its conversation unless a new check has been started.
    pending.set(std::nullopt);
    SocketCheckResult result;
    try {
        result = readCheckReply(*reply);
    } catch (const std::exception&) {
        log_(QStringLiteral("Malformed mentionable-users-check reply — ignored"));
        return;
    }
    log_(QStringLiteral("%1 result: needToSync=%2 reset=%3 slug=%4")
             .arg(event, checkFlagText(result.needToSync), checkFlagText(result.reset), slug));
    container_.read(mentionableUsersSocketCheckResultProvider)
        .set(ConversationScopedCheckPost{++mentionableUsersGen_, std::move(result), slug});
}

void ConversationListSocketHandlers::onMentionableKeywordsCheckResult(const QJsonValue& payload) {
    const QString event = QStringLiteral("client-mentionable-keywords-check");
    const std::optional<QJsonObject> reply = gatedReply(payload, event);
    if (!reply) {
        return;
    }
    // Keywords are handled without a conversation: no slug is looked for, no pending state is
    // used, and the post carries only the number and the result.
    SocketCheckResult result;
    try {
        result = readCheckReply(*reply);
    } catch (const std::exception&) {
        log_(QStringLiteral("Malformed mentionable-keywords-check reply — ignored"));
        return;
    }
    log_(QStringLiteral("%1 result: needToSync=%2 reset=%3")
             .arg(event, checkFlagText(result.needToSync), checkFlagText(result.reset)));
    container_.read(mentionableKeywordsSocketCheckResultProvider)
        .set(SocketCheckPost{++mentionableKeywordsGen_, std::move(result)});
}

void ConversationListSocketHandlers::onPinnedListCheckResult(const QJsonValue& payload) {
    const QString event = QStringLiteral("client-pinned-list-check");
    const std::optional<QJsonObject> reply = gatedReply(payload, event);
    if (!reply) {
        return;
    }
    const QJsonValue slugValue = reply->value(QLatin1String("conversation_slug"));
    // Stricter than the other slug lookups: the value must be a non-empty text under this one key,
    // a number is refused, and there is no pending slug to fall back on.
    if (!slugValue.isString() || slugValue.toString().isEmpty()) {
        log_(QStringLiteral("Ignoring %1 — no conversation_slug").arg(event));
        return;
    }
    const QString slug = slugValue.toString();
    // Needs no try, because this reader ignores values of the wrong type and does not throw.
    SocketCheckResult result = readPinnedCheckReply(*reply);
    log_(QStringLiteral("%1 result: needToSync=%2 reset=%3 slug=%4")
             .arg(event, checkFlagText(result.needToSync), checkFlagText(result.reset), slug));
    // Pinned lists count with their own number, so posts of the other checks leave no gaps in it.
    container_.read(pinnedMessagesSocketCheckResultProvider)
        .set(ConversationScopedCheckPost{++pinnedListGen_, std::move(result), slug});
}

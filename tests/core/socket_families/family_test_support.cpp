/*
 * Implements the recording ports, the harness that puts them into a provider container, and the
 * per-test preferences store. Commands reaching a port become short text lines in its calls list,
 * while queries are answered from fields that the test sets beforehand. FamilyHarness creates the
 * recorders first, turns them into overrides through portOverrides, and only then builds the
 * container on its virtual clock. The exact wording and argument order of the lines matter, since
 * tests compare them literally.
 */
#include "family_test_support.h"

#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/collection_frame.h"
#include "core/socket/families/conversation_frame.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "framework/async/coro.h"

#include <stdexcept>

// Company c1 with the chat type gives "c1/chat"; an empty company id leaves the slash in front, as
// in "/client".
QString keyText(const ConversationListKey& key) {
    return key.companyId + QLatin1Char('/') + conversationListTypeName(key.type);
}

// Text that does not parse, or whose root is not an object, yields an empty object without any
// error. A typo in a test's literal therefore shows up as a payload with missing fields.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

void RecordingConversationPort::addConversationFromSocket(const ConversationListKey& key,
                                                          const ConversationFrame& conversation) {
    // The multi-argument form of arg fills all placeholders in one pass, so a "%1" inside an id
    // would be kept as text and not replaced again.
    calls << QStringLiteral("add %1 %2").arg(keyText(key), conversation.id);
}

void RecordingConversationPort::updateConversationFromSocket(const ConversationListKey& key,
                                                             const ConversationFrame& conversation,
                                                             bool keepListedUnreadCount) {
    // The suffix brings its own leading space and is empty when the flag is false, so the line is
    // either "update c1/chat 7" or "update c1/chat 7 keepUnread".
    calls << QStringLiteral("update %1 %2%3")
                 .arg(keyText(key), conversation.id,
                      keepListedUnreadCount ? QStringLiteral(" keepUnread") : QString());
}

void RecordingConversationPort::removeConversationBySlug(const ConversationListKey& key,
                                                         const QString& slug) {
    calls << QStringLiteral("remove %1 %2").arg(keyText(key), slug);
}

void RecordingConversationPort::enqueueCatchUp(const ConversationFrame& conversation) {
    calls << QStringLiteral("catchUp %1").arg(conversation.id);
}

// A query, so it leaves no line in calls. Tests seed knownMessages with entries joined by a slash,
// such as "s7/m9", and a different separator would not match.
bool RecordingConversationPort::messageListKnowsMessage(const QString& slug,
                                                        const QString& messageId) {
    return knownMessages.contains(slug + QLatin1Char('/') + messageId);
}

void RecordingConversationPort::removeArchivedLocal(const QString& id) {
    calls << QStringLiteral("removeArchived %1").arg(id);
}

void RecordingConversationPort::onBuzzReceived(const QString& messageId, const QString& slug,
                                               bool withSound) {
    // The line puts the slug before the message id, the reverse of the parameter order: message m9
    // in s7 reads "buzz s7 m9 sound".
    calls << QStringLiteral("buzz %1 %2 %3")
                 .arg(slug, messageId,
                      withSound ? QStringLiteral("sound") : QStringLiteral("mute"));
}

void RecordingConversationPort::invalidateConversationRoster(const QString& slug) {
    calls << QStringLiteral("roster %1").arg(slug);
}

void RecordingConversationPort::markCachedConversationInCollection(const QString& collectionId,
                                                                   const QString& companyId,
                                                                   const QString& conversationId) {
    calls
        << QStringLiteral("markInCollection %1 %2 %3").arg(collectionId, companyId, conversationId);
}

void RecordingConversationPort::deleteCachedConversationById(const QString& companyId,
                                                             const QString& conversationId,
                                                             const QString& listKey) {
    calls << QStringLiteral("deleteCached %1 %2 %3").arg(companyId, conversationId, listKey);
}

void RecordingCollectionPort::addCollectionFromSocket(const CollectionFrame& collection) {
    calls << QStringLiteral("add %1").arg(collection.id);
}

void RecordingCollectionPort::updateCollectionFromSocket(const CollectionFrame& collection) {
    calls << QStringLiteral("update %1").arg(collection.id);
}

void RecordingCollectionPort::removeCollectionLocal(const QString& collectionId) {
    calls << QStringLiteral("remove %1").arg(collectionId);
}

// Also empties the selection, so a later selectedCollectionId call answers as it would after a
// real clearing.
void RecordingCollectionPort::clearSelectedCollection() {
    calls << QStringLiteral("clearSelection");
    selected.reset();
}

void RecordingCollectionPort::refreshCollectionDetail(const QString& collectionId) {
    calls << QStringLiteral("refreshDetail %1").arg(collectionId);
}

void RecordingCollectionPort::removeConversationFromDetail(const QString& collectionId,
                                                           const QString& conversationId) {
    calls << QStringLiteral("removeFromDetail %1 %2").arg(collectionId, conversationId);
}

void RecordingLlmChatPort::addSessionFromSocket(const QString& providerKey,
                                                const LlmChatSessionFrame& session) {
    calls << QStringLiteral("addSession %1 %2").arg(providerKey, session.id);
}

void RecordingLlmChatPort::removeSessionFromSocket(const QString& providerKey,
                                                   const QString& sessionId) {
    calls << QStringLiteral("removeSession %1 %2").arg(providerKey, sessionId);
}

// Drops the selected session but leaves selectedProvider as the test set it.
void RecordingLlmChatPort::clearSelectedSession() {
    calls << QStringLiteral("clearSelectedSession");
    selectedSession.reset();
}

void RecordingLlmChatPort::startNewChat(const QString& configId) {
    calls << QStringLiteral("startNewChat %1").arg(configId);
}

// The text line holds only the configuration id, message id and role; the whole message goes into
// applied for tests that check its other fields.
void RecordingLlmChatPort::applyMessageFromSocket(const QString& configId,
                                                  const LlmAskMessage& message) {
    calls << QStringLiteral("apply %1 %2 %3").arg(configId, message.messageId, message.role);
    applied.append(message);
}

// Recorded as "fetch" to tell a message requested by id from one applied directly out of the
// socket payload.
void RecordingLlmChatPort::applyAskMessageById(const QString& configId, const QString& messageId,
                                               const QString& role, const QString& sessionId) {
    calls << QStringLiteral("fetch %1 %2 %3 %4").arg(configId, messageId, role, sessionId);
}

void RecordingCompanyPort::onNewCompanyReceived(const CompanyFrame& company) {
    // Throwing comes before recording, so a failed call leaves no line in calls.
    if (throwOnNewCompany) {
        throw std::runtime_error("company does not parse");
    }
    calls << QStringLiteral("newCompany %1 %2").arg(company.id.value_or(QString()), company.name);
}

// Takes the role by value so that the coroutine owns it. QCoro tasks start running at once, so the
// line is recorded during the call even if the caller does not await the result.
QCoro::Task<void> RecordingCompanyPort::updateCurrentCompanyRole(Role role) {
    calls << QStringLiteral("role %1").arg(role.slug.value_or(QString()));
    // The move has to come after the slug has been read for the line above.
    roles.push_back(std::move(role));
    co_return;
}

QCoro::Task<std::optional<RoleDetail>> ScriptedRolePort::refetchCurrentRole() {
    ++refetches;
    // The answer and the failure flag are copied before the wait. A test can change next or fail
    // while this refetch is pending, and only later refetches see the new values.
    const std::optional<RoleDetail> answer = next;
    const bool failing = fail;
    // Both time and a positive delayMs are needed for a wait. With 500, the reply arrives once the
    // virtual clock has moved on 500 ms; otherwise the task finishes without suspending. A failure
    // is also thrown after the wait, like a slow request that fails.
    if (time && delayMs > 0) {
        co_await delay(*time, delayMs);
    }
    if (failing) {
        throw std::runtime_error("role fetch failed");
    }
    co_return answer;
}

void RecordingAccountPorts::loadPendingForcedIfNeeded() {
    if (throwOnLoad) {
        throw std::runtime_error("queue load failed");
    }
    calls << QStringLiteral("loadForced");
}

void RecordingAccountPorts::invalidateRequest(const QString& id) {
    calls << QStringLiteral("invalidateRequest %1").arg(id);
}

std::vector<ProviderOverride> portOverrides(FamilyHarness& h, const QString& companyId) {
    return {
        socketCheckCompanyIdProvider.overrideWithValue(companyId),
        conversationSocketPortProvider.overrideWithValue(h.conversations),
        collectionSocketPortProvider.overrideWithValue(h.collections),
        llmChatSocketPortProvider.overrideWithValue(h.llm),
        companySocketPortProvider.overrideWithValue(h.companies),
        roleSocketPortProvider.overrideWithValue(h.roles),
        profileSocketPortProvider.overrideWithValue(h.account),
        googleCalendarSocketPortProvider.overrideWithValue(h.account),
        coreMemorySocketPortProvider.overrideWithValue(h.account),
        depositSocketPortProvider.overrideWithValue(h.account),
    };
}

FamilyHarness::FamilyHarness(const QString& companyId, bool idleSocket) {
    // Runs in the constructor body, when the recorders already exist through their member
    // initializers.
    std::vector<ProviderOverride> overrides = portOverrides(*this, companyId);
    if (idleSocket) {
        // The lambda captures this, and the container receives the address of time, so the harness
        // must stay where it was constructed. With idleSocket false, the service provider is left
        // without an override.
        overrides.push_back(reverbServiceProvider.overrideWith([this](Ref&) {
            return ReverbService::create(
                nullptr, [] { return true; }, time);
        }));
    }
    container = std::make_unique<ProviderContainer>(std::move(overrides), &time);
}

TestPrefs::TestPrefs()
    : prefs_(std::make_shared<SharedPrefUtils>(dirs_.filePath(QStringLiteral("prefs.json")))) {
    // The store is initialised before it is installed, so code reading the process-wide instance
    // does not meet one that is not ready.
    runTask(prefs_->init());
    SharedPrefUtils::setInstance(prefs_);
}

TestPrefs::~TestPrefs() {
    // Installs null and does not restore a previous store, so two overlapping TestPrefs objects
    // would interfere; keep one alive at a time.
    SharedPrefUtils::setInstance(nullptr);
}

void TestPrefs::set(const QString& key, const QString& value) {
    runTask(prefs_->saveString(key, value));
}

bool spinUntil(const std::function<bool()>& done, int maxWaitMs) {
    return asyncdetail::spinEventLoopUntil(done, maxWaitMs);
}

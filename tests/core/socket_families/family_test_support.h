/*
 * Declares the fakes and helpers with which socket family tests run handlers without the real
 * features behind them. Recorders implement the port interfaces and keep their calls as text, with
 * public fields that steer their answers. FamilyHarness owns the recorders, a virtual clock and a
 * container that resolves the port providers to those recorders. TestPrefs supplies the
 * process-wide preferences and should exist before code that reads them runs. Tests set the
 * steering fields through the harness, send a frame to a handler, then compare calls.
 */
#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/families/account_socket_ports.h"
#include "core/socket/families/collection_socket_port.h"
#include "core/socket/families/company_socket_port.h"
#include "core/socket/families/conversation_socket_port.h"
#include "core/socket/families/core_memory_socket_port.h"
#include "core/socket/families/deposit_socket_port.h"
#include "core/socket/families/llm_chat_socket_port.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Fake ports that record what the families ask of the features, one line per call, so a
// test compares the whole sequence at once.

QString keyText(const ConversationListKey& key);
// Returns the root object only; an array or invalid text comes back as an empty object.
QJsonObject json(const char* text);

// Covers the conversation lists, archive, buzzes, rosters and cache in one calls list, so a test
// can check the order between those areas as well.
class RecordingConversationPort final : public ConversationSocketPort {
public:
    void addConversationFromSocket(const ConversationListKey& key,
                                   const ConversationFrame& conversation) override;
    void updateConversationFromSocket(const ConversationListKey& key,
                                      const ConversationFrame& conversation,
                                      bool keepListedUnreadCount) override;
    void removeConversationBySlug(const ConversationListKey& key, const QString& slug) override;
    void enqueueCatchUp(const ConversationFrame& conversation) override;
    bool messageListKnowsMessage(const QString& slug, const QString& messageId) override;
    // Queries such as this one are not recorded, so they do not disturb the compared sequence.
    int archivedCurrentPage() override { return archivedPage; }
    void reloadArchivedFirstPage() override { calls << QStringLiteral("reloadArchived"); }
    void removeArchivedLocal(const QString& id) override;
    void onBuzzReceived(const QString& messageId, const QString& slug, bool withSound) override;
    void invalidateConversationRoster(const QString& slug) override;
    void markCachedConversationInCollection(const QString& collectionId, const QString& companyId,
                                            const QString& conversationId) override;
    void deleteCachedConversationById(const QString& companyId, const QString& conversationId,
                                      const QString& listKey) override;

    QStringList calls;
    // Zero stands for an archive that has not been loaded, and the handlers are then expected not
    // to reload it; tests set 1 or more to allow the reload.
    int archivedPage = 0;
    // "slug/messageId" pairs the open chat knows.
    QSet<QString> knownMessages;
};

// The recorder keeps no collections of its own: adding or removing one does not change listExists,
// and removing the selected one does not clear selected. A test has to set up such state itself.
class RecordingCollectionPort final : public CollectionSocketPort {
public:
    bool collectionListExists() override { return listExists; }
    void refreshCollectionList() override { calls << QStringLiteral("refreshList"); }
    void syncCollectionListFromSocket() override { calls << QStringLiteral("syncList"); }
    void addCollectionFromSocket(const CollectionFrame& collection) override;
    void updateCollectionFromSocket(const CollectionFrame& collection) override;
    void removeCollectionLocal(const QString& collectionId) override;
    std::optional<QString> selectedCollectionId() override { return selected; }
    void clearSelectedCollection() override;
    void refreshCollectionDetail(const QString& collectionId) override;
    void removeConversationFromDetail(const QString& collectionId,
                                      const QString& conversationId) override;

    QStringList calls;
    bool listExists = false;
    // Empty means that nothing is selected. Set by the test and reset by clearSelectedCollection.
    std::optional<QString> selected;
};

// Sessions can belong to several providers, so list queries go by provider key and open chats by
// configuration id. A test has to fill each of these maps and lists that its case depends on.
class RecordingLlmChatPort final : public LlmChatSocketPort {
public:
    QList<AiProviderRef> configuredProviders() override { return providers; }
    void addSessionFromSocket(const QString& providerKey,
                              const LlmChatSessionFrame& session) override;
    // True only for keys placed in existingLists; addSessionFromSocket does not add one.
    bool sessionListExists(const QString& providerKey) override {
        return existingLists.contains(providerKey);
    }
    void removeSessionFromSocket(const QString& providerKey, const QString& sessionId) override;
    std::optional<QString> selectedSessionId() override { return selectedSession; }
    void clearSelectedSession() override;
    std::optional<QString> selectedProviderKey() override { return selectedProvider; }
    bool openChatShowsSession(const QString& configId, const QString& sessionId) override {
        // A configuration without an open chat yields an empty string, so it matches no session id
        // other than an empty one.
        return openChats.value(configId) == sessionId;
    }
    void startNewChat(const QString& configId) override;
    void applyMessageFromSocket(const QString& configId, const LlmAskMessage& message) override;
    void applyAskMessageById(const QString& configId, const QString& messageId, const QString& role,
                             const QString& sessionId) override;
    void invalidateBotBehavior() override { calls << QStringLiteral("invalidateBotBehavior"); }

    QStringList calls;
    QList<AiProviderRef> providers;
    QSet<QString> existingLists;
    // Configuration id -> the session its open chat shows.
    QHash<QString, QString> openChats;
    std::optional<QString> selectedSession;
    std::optional<QString> selectedProvider;
    // Complete messages in the order they were applied, for checks beyond the id and role shown in
    // calls. Messages requested by id are not added.
    QList<LlmAskMessage> applied;
};

// Role updates are kept twice, as a line with the slug in calls and as the full object in roles.
class RecordingCompanyPort final : public CompanySocketPort {
public:
    void onNewCompanyReceived(const CompanyFrame& company) override;
    void invalidateCompanyList() override { calls << QStringLiteral("invalidateCompanyList"); }
    QCoro::Task<void> updateCurrentCompanyRole(Role role) override;

    QStringList calls;
    std::vector<Role> roles;
    // When true, onNewCompanyReceived throws a std::runtime_error before recording, which lets a
    // test check how a family copes with a company it cannot take in.
    bool throwOnNewCompany = false;
};

// Refetches answer what `next` holds; `gate`, when set, is awaited first.
class ScriptedRolePort final : public RoleSocketPort {
public:
    // Each call counts in refetches as soon as it starts, including calls that later fail or are
    // still waiting.
    QCoro::Task<std::optional<RoleDetail>> refetchCurrentRole() override;

    int refetches = 0;
    // An empty value is a valid answer, meaning that no role came back; it differs from a failure,
    // which throws.
    std::optional<RoleDetail> next;
    // Takes precedence over next: a failing refetch throws even when an answer is set.
    bool fail = false;
    // Not owned, and null by default, which turns the delay off whatever delayMs says. Point it at
    // the harness's time so that advancing the clock releases the reply.
    VirtualTimeSource* time = nullptr;
    std::int64_t delayMs = 0;
};

// Four small ports share one object and one calls list, so the order of calls across them can be
// compared. The lines name the action and not the port.
class RecordingAccountPorts final : public ProfileSocketPort,
                                    public GoogleCalendarSocketPort,
                                    public CoreMemorySocketPort,
                                    public DepositSocketPort {
public:
    void invalidateProfile() override { calls << QStringLiteral("invalidateProfile"); }
    void invalidateConnection() override { calls << QStringLiteral("invalidateCalendar"); }
    void loadPendingForcedIfNeeded() override;
    void invalidateRequest(const QString& id) override;
    void invalidateRequests() override { calls << QStringLiteral("invalidateRequests"); }
    void invalidateBalance() override { calls << QStringLiteral("invalidateBalance"); }
    void invalidateTransactions() override { calls << QStringLiteral("invalidateTransactions"); }

    QStringList calls;
    // Makes loadPendingForcedIfNeeded throw before it records; the other methods are not affected.
    bool throwOnLoad = false;
};

// A session container on virtual time with every family port replaced by a recorder.
// By default the socket service is one that never connects (the open chat's presence
// channel is then never confirmed).
struct FamilyHarness {
    // Pass an empty company id to test the state without an active company. Pass false for
    // idleSocket when the test supplies or needs a different socket service.
    explicit FamilyHarness(const QString& companyId = QStringLiteral("c1"), bool idleSocket = true);

    // Declared before container because the container is given its address, so the clock must be
    // destroyed later.
    VirtualTimeSource time;
    // The harness keeps its own pointer to each recorder, so tests can reach calls and steering
    // fields directly without going through the container.
    std::shared_ptr<RecordingConversationPort> conversations =
        std::make_shared<RecordingConversationPort>();
    std::shared_ptr<RecordingCollectionPort> collections =
        std::make_shared<RecordingCollectionPort>();
    std::shared_ptr<RecordingLlmChatPort> llm = std::make_shared<RecordingLlmChatPort>();
    std::shared_ptr<RecordingCompanyPort> companies = std::make_shared<RecordingCompanyPort>();
    std::shared_ptr<ScriptedRolePort> roles = std::make_shared<ScriptedRolePort>();
    std::shared_ptr<RecordingAccountPorts> account = std::make_shared<RecordingAccountPorts>();
    // Declared last and therefore destroyed first, while the clock and the recorders it refers to
    // are still alive.
    std::unique_ptr<ProviderContainer> container;
};

// The overrides that put the harness's recorders in place.
std::vector<ProviderOverride> portOverrides(FamilyHarness& harness, const QString& companyId);

// A preferences store of its own for the test, installed as the process-wide one.
class TestPrefs {
public:
    TestPrefs();
    // Uninstalls the process-wide store, so code that reads preferences must be finished by then.
    ~TestPrefs();
    // Writes to the installed store, so code that goes through the process-wide instance reads the
    // same object.
    void set(const QString& key, const QString& value);

private:
    // Must stay ahead of prefs_, whose file path is taken from this directory during construction;
    // it also outlives this class's pointer to the store.
    TestDirs dirs_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

// Spins the event loop (real time, bounded) until `done` holds.
bool spinUntil(const std::function<bool()>& done, int maxWaitMs = 10000);

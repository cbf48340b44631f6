#pragma once

#include "core/types/result.h"
#include "features/ai_api/domain/entities/chat_history_session.h"
#include "framework/async/shared_flight.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ask {

class LlmRepository;

// Absent: keep; present and none: clear.
struct LlmChatHistoriesStateChanges {
    std::optional<QList<ChatHistorySessionModel>> sessions;
    std::optional<bool> isLoading;
    std::optional<bool> isLoadingMore;
    std::optional<std::optional<QString>> error;
    std::optional<std::optional<QString>> loadMoreError;
    std::optional<int> currentPage;
    std::optional<int> lastPage;
};

// One provider's list of personal AI chat sessions.
struct LlmChatHistoriesState {
    // As the cache or the server gives them; later pages appended.
    QList<ChatHistorySessionModel> sessions;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;
    // 1-based; 0 before any page.
    int currentPage = 0;
    int lastPage = 0;

    LlmChatHistoriesState copyWith(const LlmChatHistoriesStateChanges& changes) const;
    bool operator==(const LlmChatHistoriesState&) const = default;
};

// The session list of one provider key: cache first, then a check and page 1 when it
// changed; further pages on demand; deletes and clears shown at once and undone on failure.
// A clear raises the load generation, so loads that started before it drop their results.
class LlmChatHistoriesNotifier {
public:
    static constexpr char logName[] = "LlmChatHistoriesNotifier";
    static constexpr int pageSize = 30;

    LlmChatHistoriesNotifier(std::shared_ptr<LlmRepository> repository, QString providerKey);
    ~LlmChatHistoriesNotifier();
    LlmChatHistoriesNotifier(const LlmChatHistoriesNotifier&) = delete;
    LlmChatHistoriesNotifier& operator=(const LlmChatHistoriesNotifier&) = delete;

    const LlmChatHistoriesState& state() const { return state_; }
    const QString& providerKey() const { return providerKey_; }
    void setStateListener(std::function<void(const LlmChatHistoriesState&)> listener) {
        stateListener_ = std::move(listener);
    }

    QCoro::Task<void> loadSessions();
    QCoro::Task<void> requestSessionsCheck(int generation);
    QCoro::Task<void> loadMoreSessions();
    QCoro::Task<void> retryLoadMore();
    // A second call while one runs shares its request and its result.
    QCoro::Task<Result<bool>> clearAllSessions();
    QCoro::Task<Result<bool>> deleteSession(QString sessionId);

    // The socket's new session goes first; an id already listed is skipped. Neither applier
    // touches the cache, the paging, the loading flags or the errors.
    void addSessionFromSocket(const ChatHistorySessionModel& session);
    void removeSessionFromSocket(const QString& sessionId);

    void dispose();

private:
    void update(const LlmChatHistoriesStateChanges& changes);
    bool current(const LifetimeToken& alive, int generation) const;
    QCoro::Task<void> fullLoadSessions(int generation);
    QCoro::Task<void> settleSessionsFromCache(int generation);
    QCoro::Task<void> runClearAllSessions(std::shared_ptr<SharedFlight<Result<bool>>> flight);

    std::shared_ptr<LlmRepository> repository_;
    QString providerKey_;
    LlmChatHistoriesState state_;
    std::function<void(const LlmChatHistoriesState&)> stateListener_;
    LifetimeGuard guard_;
    bool disposed_ = false;
    int loadGeneration_ = 0;
    std::shared_ptr<SharedFlight<Result<bool>>> clearInFlight_;
};

} // namespace ask

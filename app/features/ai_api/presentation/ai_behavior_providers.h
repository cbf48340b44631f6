#pragma once

#include "core/types/result.h"
#include "features/ai_api/domain/entities/ai_avatar.h"
#include "features/ai_api/domain/entities/ai_behavior.h"
#include "features/ai_api/domain/entities/quota_option.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProviderContainer;

enum class AiBehaviorStatus { active, inactive };

// One list of AI behaviours (active or inactive): every page loaded so far.
struct AiBehaviorsState {
    QList<AiBehavior> items;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;

    bool operator==(const AiBehaviorsState&) const = default;
};

// The behaviours of one status, 15 a page. Further pages are appended by loadMore, which
// never throws: a failed page is held as `loadMoreError` and its number kept for the retry.
// The local edits patch the loaded list and do nothing before it has data.
class AiBehaviorsNotifier : public AsyncNotifier<AiBehaviorsState> {
public:
    static constexpr char logName[] = "AiBehaviorsNotifier";

    explicit AiBehaviorsNotifier(AiBehaviorStatus status) : status_(status) {}

    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    void addLocally(const AiBehavior& behavior);
    void replaceLocally(const AiBehavior& behavior);
    void removeLocally(const QString& id);

    int nextPage() const { return nextPage_; }

protected:
    QCoro::Task<AiBehaviorsState> build(Ref& ref) override;

private:
    QCoro::Task<AiBehaviorsPage> fetchPage(int page);
    void patch(const std::function<void(QList<AiBehavior>&)>& change);

    AiBehaviorStatus status_;
    int nextPage_ = 1;
};

// Auto-disposed; the two statuses are independent lists.
extern const AsyncNotifierProviderFamily<AiBehaviorsNotifier, AiBehaviorStatus> aiBehaviorsProvider;

// The manager's screen state, shared by the desktop view and the mobile page.
extern const NotifierProvider<ValueNotifier<QString>> aiBehaviorSearchQueryProvider;
class AiBehaviorShowActiveNotifier : public ValueNotifier<bool> {
protected:
    bool build(Ref&) override { return true; }
};
extern const NotifierProvider<AiBehaviorShowActiveNotifier> aiBehaviorShowActiveProvider;
extern const NotifierProvider<ValueNotifier<bool>> aiBehaviorSearchExpandedProvider;

// The usage-limit choices; a failed load gives an empty list, never an error.
class QuotaOptionsNotifier : public AsyncNotifier<QList<QuotaOption>> {
protected:
    QCoro::Task<QList<QuotaOption>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<QuotaOptionsNotifier> quotaOptionsProvider;
// The loaded quota options; empty while none are loaded (nothing is fetched).
QList<QuotaOption> loadedQuotaOptions(ProviderContainer& container);

// One behaviour with its provider settings; a failure carries the service's message.
class AiBehaviorDetailNotifier : public AsyncNotifier<AiBehavior> {
public:
    explicit AiBehaviorDetailNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<AiBehavior> build(Ref& ref) override;

private:
    QString id_;
};
extern const AsyncNotifierProviderFamily<AiBehaviorDetailNotifier, QString>
    aiBehaviorDetailProvider;

struct AiBehaviorDeleteState {
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const AiBehaviorDeleteState&) const = default;
};

// Deletes one behaviour and drops it from the active list. A deletion still running when
// its sheet goes keeps the notifier until it has ended, so the list is still patched.
class AiBehaviorDeleteNotifier : public Notifier<AiBehaviorDeleteState> {
public:
    QCoro::Task<bool> deleteBehavior(QString id);
    void clearError();

protected:
    AiBehaviorDeleteState build(Ref&) override { return {}; }
};
extern const NotifierProvider<AiBehaviorDeleteNotifier> aiBehaviorDeleteProvider;

struct AiBehaviorAssignUsersState {
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const AiBehaviorAssignUsersState&) const = default;
};

// Assigns a behaviour to members or takes it from one; false at once while a change runs.
class AiBehaviorAssignUsersNotifier : public Notifier<AiBehaviorAssignUsersState> {
public:
    QCoro::Task<bool> submit(QString behaviorId, QStringList userIds);
    QCoro::Task<bool> detach(QString behaviorId, QString userId);
    void clearError();

protected:
    AiBehaviorAssignUsersState build(Ref&) override { return {}; }

private:
    QCoro::Task<bool> finish(QCoro::Task<Result<bool>> call);
};
extern const NotifierProvider<AiBehaviorAssignUsersNotifier> aiBehaviorAssignUsersProvider;

// The predefined assistant avatars, fetched each time a sheet opens.
class AiAvatarsNotifier : public AsyncNotifier<QList<AiAvatar>> {
protected:
    QCoro::Task<QList<AiAvatar>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<AiAvatarsNotifier> aiAvatarsProvider;

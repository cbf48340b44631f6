#pragma once

#include "core/types/result.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/domain/entities/meeting_minute_check_result.h"
#include "features/meeting_minute/domain/entities/meeting_minute_page.h"
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class MeetingMinuteRepository;

// What copyWith changes; a clear flag wins over a new value of the same field.
struct MeetingMinuteListChange {
    std::optional<QList<MeetingMinute>> minutes;
    std::optional<bool> isLoading;
    std::optional<QString> error;
    std::optional<int> currentPage;
    std::optional<bool> hasMore;
    std::optional<bool> isLoadingMore;
    std::optional<QString> loadMoreError;
    bool clearError = false;
    bool clearLoadMoreError = false;
};

struct MeetingMinuteListState {
    // In display order.
    QList<MeetingMinute> minutes;
    // A first-page load runs, or nothing has been loaded yet.
    bool isLoading = true;
    std::optional<QString> error;
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;

    MeetingMinuteListState copyWith(const MeetingMinuteListChange& change) const;

    bool operator==(const MeetingMinuteListState&) const = default;
};

// The list of the calendar's selected day, narrowed by the applied filter. The first page
// always comes from the server, with a check taken beside it as the baseline; later hints
// (a whisper reply, a reconnect, the check's HTTP fallback) reload only when the server
// reports a change newer than that baseline. Each load starts a generation, and every step
// after a wait goes on only while its generation is the newest.
class MeetingMinuteListNotifier : public Notifier<MeetingMinuteListState> {
public:
    static constexpr char logName[] = "MeetingMinuteListNotifier";

    // First page (also the error view's retry).
    QCoro::Task<void> load();
    // The server's list may have changed: an HTTP check, and a reload when it did.
    QCoro::Task<void> recheck();
    void applySocketCheckResult(const MeetingMinuteCheckResult& result);
    // The next page; nothing after a failed one until retryLoadMore.
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    // A minute the server no longer has.
    QCoro::Task<void> removeMinute(QString minuteId);

    const MeetingMinuteQuery& query() const { return query_; }
    const QString& companyId() const { return companyId_; }

protected:
    MeetingMinuteListState build(Ref& ref) override;

private:
    QCoro::Task<void> runLoad(std::uint64_t generation);
    QCoro::Task<void> storeBaseline(QCoro::Task<Result<MeetingMinuteCheckResult>> check,
                                    std::uint64_t generation);
    bool hasUnseenChanges(const MeetingMinuteCheckResult& result) const;
    bool isCurrent(const LifetimeToken& alive, std::uint64_t generation) const;
    static QList<MeetingMinute> mergeById(const QList<MeetingMinute>& shown,
                                          const QList<MeetingMinute>& page);

    std::shared_ptr<MeetingMinuteRepository> repository_;
    QString companyId_;
    MeetingMinuteQuery query_;
    std::uint64_t generation_ = 0;
    bool loadMoreRunning_ = false;
    std::optional<QDateTime> baselineTime_;
    bool baselineTaken_ = false;
};

// The current company's id, empty without one; follows a switch.
extern const Provider<QString> meetingMinuteCompanyIdProvider;
// Rebuilt, and loaded afresh, for another company, day, applied filter or repository.
extern const NotifierProvider<MeetingMinuteListNotifier> meetingMinuteListNotifierProvider;
// The picked minute's id; cleared by removeMinute.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>>
    meetingMinuteSelectedIdProvider;
// The picked row; the first row when none is picked or it is not listed; none for an empty
// list.
extern const Provider<std::optional<MeetingMinute>> selectedMeetingMinuteProvider;

/*
 * Fetches the minutes of a date range in one request and sorts them by meeting time. The range is
 * fixed for each notifier; another range means another member of the provider family. A new
 * repository triggers a fresh fetch.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/async/time_source.h"

#include <algorithm>

QCoro::Task<QList<MeetingMinute>> MeetingMinuteRangeNotifier::build(Ref& ref) {
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref.watch(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<QList<MeetingMinute>>> fetching =
        repository->getMinutesInRange(range_.start, range_.end);
    const Result<QList<MeetingMinute>> result = co_await std::move(fetching);
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    // A copy, because the result is const and the sort below works in place.
    QList<MeetingMinute> minutes = result.success()->data;
    // Stable, so minutes with equal times keep the repository's order: A at 10:00, B at 09:00 and
    // C at 10:00 become B, A, C.
    std::stable_sort(
        minutes.begin(), minutes.end(),
        [](const MeetingMinute& a, const MeetingMinute& b) { return a.meetingAt < b.meetingAt; });
    co_return minutes;
}

const AsyncNotifierProviderFamily<MeetingMinuteRangeNotifier, MeetingMinuteDateRange>
    meetingMinuteRangeProvider({.name = "meetingMinuteRange", .autoDispose = true});

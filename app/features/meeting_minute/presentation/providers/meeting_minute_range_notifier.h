#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QList>

// The minutes of a range, ascending by meeting time; a failure is an ApiMessageException
// with the repository's text.
class MeetingMinuteRangeNotifier : public AsyncNotifier<QList<MeetingMinute>> {
public:
    explicit MeetingMinuteRangeNotifier(MeetingMinuteDateRange range) : range_(range) {}

protected:
    QCoro::Task<QList<MeetingMinute>> build(Ref& ref) override;

private:
    MeetingMinuteDateRange range_;
};

extern const AsyncNotifierProviderFamily<MeetingMinuteRangeNotifier, MeetingMinuteDateRange>
    meetingMinuteRangeProvider;

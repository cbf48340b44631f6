#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// One event in full; a failure leaves the provider in error with an ApiMessageException
// carrying the failure's text.
class EventDetailByIdNotifier : public AsyncNotifier<EventCalendarDetail> {
public:
    explicit EventDetailByIdNotifier(QString eventId) : eventId_(std::move(eventId)) {}

protected:
    QCoro::Task<EventCalendarDetail> build(Ref& ref) override;

private:
    QString eventId_;
};

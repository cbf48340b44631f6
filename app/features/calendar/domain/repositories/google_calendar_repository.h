#pragma once

#include "core/types/result.h"
#include "features/calendar/domain/entities/google_calendar_connection.h"

#include <QCoroTask>
#include <QString>

// The server's link between the user's account and a Google Calendar. Every call completes
// with a Result and never throws.
class GoogleCalendarRepository {
public:
    virtual ~GoogleCalendarRepository() = default;
    virtual QCoro::Task<Result<GoogleCalendarConnection>> getStatus() = 0;
    // The consent address the browser opens.
    virtual QCoro::Task<Result<QString>> getConnectUrl() = 0;
    virtual QCoro::Task<Result<void>> disconnect() = 0;
};

#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/calendar/data/models/google_calendar_connection_model.h"

#include "core/types/result.h"

#include <QCoroTask>

// The "/calendar/integrations" and "/calendar/google" endpoints. Every call completes with a
// Result and never throws.
class GoogleCalendarRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "GoogleCalendarRemoteDatasource";
    static constexpr char kFailedText[] = "Something went wrong. Please try again.";

    using BaseAPIRepo::BaseAPIRepo;

    // Any status but 200 that reaches here reads as not connected.
    QCoro::Task<Result<GoogleCalendarConnectionModel>> getStatus();
    QCoro::Task<Result<QString>> getConnectUrl();
    QCoro::Task<Result<void>> disconnect();
};

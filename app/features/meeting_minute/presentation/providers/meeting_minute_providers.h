#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>

class MeetingMinuteLocalDataSource;
class MeetingMinuteRemoteDatasource;
class MeetingMinuteRepository;

// Kept alive with the application database.
extern const Provider<std::shared_ptr<MeetingMinuteLocalDataSource>>
    meetingMinuteLocalDataSourceProvider;
// Kept alive; creating it needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<MeetingMinuteRemoteDatasource>>
    meetingMinuteRemoteDatasourceProvider;
// Kept alive; rebuilt when the remote, the local data source or the socket service changes.
extern const Provider<std::shared_ptr<MeetingMinuteRepository>> meetingMinuteRepositoryProvider;

// One minute while something watches it. A failure carries its own exception when it has one
// (MeetingMinuteNotFoundException for a deleted minute), else an ApiMessageException with the
// failure's text.
class MeetingMinuteDetailNotifier : public AsyncNotifier<MeetingMinute> {
public:
    explicit MeetingMinuteDetailNotifier(QString minuteId);

protected:
    QCoro::Task<MeetingMinute> build(Ref& ref) override;

private:
    QString minuteId_;
};

extern const AsyncNotifierProviderFamily<MeetingMinuteDetailNotifier, QString>
    meetingMinuteDetailProvider;

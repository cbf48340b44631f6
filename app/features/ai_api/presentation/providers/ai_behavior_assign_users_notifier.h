#pragma once

#include "core/types/result.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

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

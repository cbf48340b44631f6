#pragma once

#include "features/ai_api/domain/entities/ai_avatar.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The predefined assistant avatars, fetched each time a sheet opens.
class AiAvatarsNotifier : public AsyncNotifier<QList<AiAvatar>> {
protected:
    QCoro::Task<QList<AiAvatar>> build(Ref& ref) override;
};

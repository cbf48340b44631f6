#pragma once

#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"

#include <QList>

// The projects (mention keywords) offered by the sheet; a failure is an ApiMessageException.
class MeetingMinuteProjectOptionsNotifier : public AsyncNotifier<QList<MentionableKeyword>> {
protected:
    QCoro::Task<QList<MentionableKeyword>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<MeetingMinuteProjectOptionsNotifier>
    meetingMinuteProjectOptionsProvider;

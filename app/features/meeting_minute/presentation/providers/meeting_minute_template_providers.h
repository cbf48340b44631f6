#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_template.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <optional>

// The company's active templates in server order, loaded once per session; only
// invalidating it (the retry of the list) loads again. A failure is an ApiMessageException
// with the failure's text.
class MeetingMinuteTemplatesNotifier : public AsyncNotifier<QList<MeetingMinuteTemplate>> {
protected:
    QCoro::Task<QList<MeetingMinuteTemplate>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<MeetingMinuteTemplatesNotifier> meetingMinuteTemplatesProvider;

// The template picked on the templates page; gone with the page.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedMeetingMinuteTemplateIdProvider;
// The picked id, else the first listed template's id once the list has loaded.
extern const Provider<std::optional<QString>> effectiveSelectedMeetingMinuteTemplateIdProvider;
// The listed template with the effective id, if any.
extern const Provider<std::optional<MeetingMinuteTemplate>> selectedMeetingMinuteTemplateProvider;
// The template summaries are asked for with; kept for the session (never on disk) and set
// only by the use-template controls. Browsing templates does not change it.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>>
    currentMeetingMinuteTemplateIdProvider;

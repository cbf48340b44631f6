/*
 * Loads the minute templates and works out which one is selected. An explicit choice is held as an
 * id; the effective id is that choice or else the first loaded template's, and the last step looks
 * up the template for it. Each provider watches the one before, so a new choice or a finished load
 * carries through.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"

#include "core/types/api_message_exception.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"

QCoro::Task<QList<MeetingMinuteTemplate>> MeetingMinuteTemplatesNotifier::build(Ref& ref) {
    // Read and not watched, so a rebuilt repository doesn't reload the templates by itself.
    const std::shared_ptr<MeetingMinuteRepository> repository =
        ref.read(meetingMinuteRepositoryProvider);
    QCoro::Task<Result<QList<MeetingMinuteTemplate>>> loading = repository->getTemplates();
    const Result<QList<MeetingMinuteTemplate>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<MeetingMinuteTemplate> templates = success->data;
        co_return templates;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<MeetingMinuteTemplatesNotifier>
    meetingMinuteTemplatesProvider({.name = "meetingMinuteTemplates"});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedMeetingMinuteTemplateIdProvider({.name = "selectedMeetingMinuteTemplateId",
                                             .autoDispose = true});

const Provider<std::optional<QString>> effectiveSelectedMeetingMinuteTemplateIdProvider(
    [](Ref& ref) -> std::optional<QString> {
        const std::optional<QString> selected =
            ref.watch(selectedMeetingMinuteTemplateIdProvider).state();
        // The choice is returned without checking it against the list, so it holds even while the
        // templates are loading.
        if (selected) {
            return selected;
        }
        const AsyncValue<QList<MeetingMinuteTemplate>>& list =
            ref.watch(meetingMinuteTemplatesProvider).state();
        if (list.hasValue() && !list.value().isEmpty()) {
            return list.value().front().id;
        }
        // Reached while the templates have no value yet, after a failed first load, or when the
        // list is empty.
        return std::nullopt;
    },
    {.name = "effectiveSelectedMeetingMinuteTemplateId", .autoDispose = true});

const Provider<std::optional<MeetingMinuteTemplate>> selectedMeetingMinuteTemplateProvider(
    [](Ref& ref) -> std::optional<MeetingMinuteTemplate> {
        const std::optional<QString> id =
            ref.watch(effectiveSelectedMeetingMinuteTemplateIdProvider);
        const AsyncValue<QList<MeetingMinuteTemplate>>& list =
            ref.watch(meetingMinuteTemplatesProvider).state();
        if (!id || !list.hasValue()) {
            return std::nullopt;
        }
        for (const MeetingMinuteTemplate& entry : list.value()) {
            if (entry.id == *id) {
                return entry;
            }
        }
        // An unknown id gives no template and not the first one: with t1 and t2 loaded, no choice
        // gives t1, but a choice of t9 gives none.
        return std::nullopt;
    },
    {.name = "selectedMeetingMinuteTemplate", .autoDispose = true});

// Separate from the selection above: neither the effective id nor the template lookup reads it.
// Unlike the selected id, it is declared without autoDispose.
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    currentMeetingMinuteTemplateIdProvider({.name = "currentMeetingMinuteTemplateId"});

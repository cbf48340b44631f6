/*
 * Connects the assign-control section: which template is shown, what the search lists, the
 * audience form and the preview. Selection and search live in one notifier, and small derived
 * providers combine them with the loaded template list. The form notifier takes its state from the
 * template's detail, publishes a changed copy on each edit, and on save sends the ticked kinds
 * with the entries it does not edit. A failed load leaves the async loaders as an exception, while
 * a failed save becomes an error string in the form state.
 */
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/member/presentation/member_providers.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "framework/state/keep_alive_link.h"

void TicketAssignControlNotifier::select(const QString& id) {
    // Choosing the current id again publishes no new state.
    if (state().selectedId == id) {
        return;
    }
    setState(state().copyWith({.selectedId = id}));
}

// Needs its own flag, because an unset selectedId in Changes means "leave it as it is". Afterwards
// ticketAssignControlShownIdProvider falls back to the first loaded template.
void TicketAssignControlNotifier::clearSelection() {
    setState(state().copyWith({.clearSelectedId = true}));
}

void TicketAssignControlNotifier::setQuery(const QString& query) {
    setState(state().copyWith({.query = query}));
}

void TicketAssignControlNotifier::toggleSearch() {
    if (!state().isSearchOpen) {
        setState(state().copyWith({.isSearchOpen = true}));
        return;
    }
    // Closing drops the query in the same update; otherwise the list would stay filtered by a
    // search that is no longer open.
    setState(state().copyWith({.isSearchOpen = false, .query = QString()}));
}

TicketAssignControlState TicketAssignControlNotifier::build(Ref&) {
    return {};
}

const NotifierProvider<TicketAssignControlNotifier> ticketAssignControlNotifierProvider(
    {.name = "ticketAssignControlNotifier", .autoDispose = true});

QCoro::Task<QList<TicketTemplate>> TicketAssignControlTemplatesNotifier::build(Ref& ref) {
    // Held by value, so the repository outlives the suspension at co_await.
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref.watch(ticketTemplateRepositoryProvider);
    QCoro::Task<Result<QList<TicketTemplate>>> loading = repository->getTemplates({});
    const Result<QList<TicketTemplate>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<TicketTemplate> rows = success->data;
        co_return rows;
    }
    // A result that is not a success carries a failure, whose message leaves the coroutine as an
    // exception.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<TicketAssignControlTemplatesNotifier>
    ticketAssignControlTemplatesProvider({.name = "ticketAssignControlTemplates",
                                          .autoDispose = true});

namespace {

// Narrow slices of the section state, so dependants rebuild only for their own part.
const Provider<std::optional<QString>> ticketAssignControlSelectedIdProvider(
    [](Ref& ref) { return ref.watch(ticketAssignControlNotifierProvider).state().selectedId; },
    {.name = "ticketAssignControlSelectedId", .autoDispose = true});

const Provider<QString> ticketAssignControlQueryProvider(
    [](Ref& ref) { return ref.watch(ticketAssignControlNotifierProvider).state().query; },
    {.name = "ticketAssignControlQuery", .autoDispose = true});

} // namespace

const Provider<std::optional<QString>> ticketAssignControlShownIdProvider(
    [](Ref& ref) -> std::optional<QString> {
        // The selected id is returned without looking it up in the list, so it may name a template
        // the list does not hold.
        if (std::optional<QString> selected = ref.watch(ticketAssignControlSelectedIdProvider)) {
            return selected;
        }
        // The fallback reads the unfiltered list, so typing a search does not change which
        // template is shown. With rows A, B, C and a query that matches only C, A stays shown
        // until something is selected.
        const AsyncValue<QList<TicketTemplate>>& templates =
            ref.watch(ticketAssignControlTemplatesProvider).state();
        if (templates.hasValue() && !templates.value().isEmpty()) {
            return templates.value().first().id;
        }
        return std::nullopt;
    },
    {.name = "ticketAssignControlShownId", .autoDispose = true});

const Provider<AsyncValue<QList<TicketTemplate>>> ticketAssignControlVisibleTemplatesProvider(
    [](Ref& ref) {
        // A query of spaces trims to nothing and filters nothing. " VPN " becomes "vpn" and finds
        // "Office VPN", since names are lower-cased as well.
        const QString query = ref.watch(ticketAssignControlQueryProvider).trimmed().toLower();
        const AsyncValue<QList<TicketTemplate>> templates =
            ref.watch(ticketAssignControlTemplatesProvider).state();
        // Loading and error states pass through untouched. Filtering them would wrap the rows as
        // plain data and hide from the list widget that a load is running or has failed.
        if (query.isEmpty() || !templates.hasValue() || templates.isLoading() ||
            templates.hasError()) {
            return templates;
        }
        QList<TicketTemplate> matching;
        for (const TicketTemplate& row : templates.value()) {
            if (row.name.toLower().contains(query)) {
                matching.append(row);
            }
        }
        // No match gives loaded, empty data, which differs from loading or an error.
        return AsyncValue<QList<TicketTemplate>>::data(std::move(matching));
    },
    {.name = "ticketAssignControlVisibleTemplates", .autoDispose = true});

const Provider<QHash<QString, CompanyMember>> assignControlMembersByIdProvider(
    [](Ref& ref) {
        QHash<QString, CompanyMember> byId;
        const AsyncValue<QList<CompanyMember>>& roster =
            ref.watch(companySelectMembersProvider).state();
        // Neither loading nor failure is passed on; without a roster the map is just empty. A
        // lookup that finds nothing therefore does not prove that the member is gone.
        if (const QList<CompanyMember>* members = roster.valueOrNull()) {
            for (const CompanyMember& member : *members) {
                byId.insert(member.id, member);
            }
        }
        return byId;
    },
    {.name = "assignControlMembersById", .autoDispose = true});

TicketAssignControlFormNotifier::TicketAssignControlFormNotifier(QString templateId)
    : templateId_(std::move(templateId)) {
}

// Watching the detail ties the form to it: when a newly loaded detail arrives, the state is built
// afresh with a new baseline.
TicketAssignControlFormState TicketAssignControlFormNotifier::build(Ref& ref) {
    const AsyncValue<TicketTemplateDetail>& detail =
        ref.watch(ticketTemplateDetailProvider(templateId_)).state();
    if (detail.hasValue() && !detail.isLoading() && !detail.hasError()) {
        return TicketAssignControlFormState::fromDetail(detail.value());
    }
    // Until the detail settles the form has no audiences at all, so canSave is false and save does
    // nothing.
    return {};
}

void TicketAssignControlFormNotifier::toggleAudience(TicketTemplateAudience kind) {
    AudienceTargets targets = state().audienceTargets;
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const auto& entry) { return entry.first == kind; });
    // Unticking discards the kind's ids, and ticking again starts empty at the end of the list.
    // From departments [d1], persons [m1], two toggles of departments give persons [m1],
    // departments []. canSave then stays false until an id is picked.
    if (found != targets.end()) {
        targets.erase(found);
    } else {
        targets.append({kind, QStringList{}});
    }
    setState(state().copyWith({.audienceTargets = targets}));
}

void TicketAssignControlFormNotifier::setAudienceTargets(TicketTemplateAudience kind,
                                                         const QStringList& ids) {
    AudienceTargets targets = state().audienceTargets;
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const auto& entry) { return entry.first == kind; });
    // Ids for a kind that is not ticked are ignored, so only toggleAudience can add or remove a
    // kind.
    if (found == targets.end()) {
        return;
    }
    found->second = ids;
    setState(state().copyWith({.audienceTargets = targets}));
}

void TicketAssignControlFormNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}

// Gives true only when the repository accepted the update and this notifier still lives. False
// covers a refused call, a failure and a notifier that is gone; of these only the failure sets an
// error.
QCoro::Task<bool> TicketAssignControlFormNotifier::save() {
    // Tested before anything is changed. isSaving is set before the request goes out, so a second
    // press during a save ends here.
    if (!state().canSave() || !state().hasChanges() || state().isSaving) {
        co_return false;
    }
    setState(state().copyWith({.isSaving = true, .clearError = true}));
    // The answer is applied even when the form closed meanwhile, as long as the entry lives.
    KeepAliveLink hold = ref().keepAlive();
    // Taken before the wait, because the notifier may be gone when the coroutine resumes.
    const LifetimeToken alive = guard();
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref().read(ticketTemplateRepositoryProvider);
    // The kept entries travel with the ticked kinds, so external clients and entries without an id
    // are not missing from the update.
    UpdateTemplateAudiencesRequest request{state().audienceTargets, state().keptAudiences};
    QCoro::Task<Result<TicketTemplate>> sending =
        repository->updateAudiences(templateId_, std::move(request));
    const Result<TicketTemplate> result = co_await sending;
    hold.close();
    // Comes before the first use of state() after the wait; without a living notifier there is no
    // state to write to.
    if (!alive) {
        co_return false;
    }
    if (const auto* failure = result.failure()) {
        devLogAs<TicketAssignControlFormNotifier>(QStringLiteral("Audience save failed: ") +
                                                  failure->message);
        // The ticked kinds and the baseline stay as they are, so the user can press save again
        // without redoing the edits.
        setState(state().copyWith({.isSaving = false, .error = failure->message}));
        co_return false;
    }
    setState(state().copyWith({.baseline = state().audienceTargets, .isSaving = false}));
    // That list is a separate provider from the one in this section and may hold the template as
    // it was before the save.
    ref().invalidate(ticketTemplateListProvider);
    co_return true;
}

// Keyed by template id, so each template has its own form state and its own isSaving flag.
const NotifierProviderFamily<TicketAssignControlFormNotifier, QString>
    ticketAssignControlFormProvider({.name = "ticketAssignControlForm", .autoDispose = true});

TicketTemplateActorPreviewNotifier::TicketTemplateActorPreviewNotifier(QString templateId)
    : templateId_(std::move(templateId)) {
}

// Loads the candidates for each step of one template, with the same outcome as the template list:
// the rows on success, an exception with the failure's message otherwise.
QCoro::Task<QList<TicketTemplateStepCandidates>>
TicketTemplateActorPreviewNotifier::build(Ref& ref) {
    const std::shared_ptr<TicketTemplateRepository> repository =
        ref.watch(ticketTemplateRepositoryProvider);
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> loading =
        repository->getActorPreview(templateId_);
    const Result<QList<TicketTemplateStepCandidates>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<TicketTemplateStepCandidates> steps = success->data;
        co_return steps;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<TicketTemplateActorPreviewNotifier, QString>
    ticketTemplateActorPreviewProvider({.name = "ticketTemplateActorPreview", .autoDispose = true});

const ProviderFamily<AsyncValue<TicketTemplatePreviewData>, QString> ticketTemplatePreviewProvider(
    [](Ref& ref, const QString& id) -> AsyncValue<TicketTemplatePreviewData> {
        const AsyncValue<TicketTemplateDetail>& detail =
            ref.watch(ticketTemplateDetailProvider(id)).state();
        // The order matters: an error wins even when an older value is held, and a reload shows as
        // loading rather than as the old preview. TicketTemplatePreviewData::of therefore runs
        // only on a settled detail.
        if (detail.hasError()) {
            return AsyncValue<TicketTemplatePreviewData>::error(detail.error().message,
                                                                detail.error().exception);
        }
        if (detail.isLoading() || !detail.hasValue()) {
            return AsyncValue<TicketTemplatePreviewData>::loading();
        }
        return AsyncValue<TicketTemplatePreviewData>::data(
            TicketTemplatePreviewData::of(detail.value()));
    },
    {.name = "ticketTemplatePreview", .autoDispose = true});

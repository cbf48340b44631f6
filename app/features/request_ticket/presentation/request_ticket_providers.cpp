#include "features/request_ticket/presentation/request_ticket_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "shared/env.h"

namespace {

// The one REST client of the ticket screens; private to the repository below.
const Provider<std::shared_ptr<RequestTicketRemoteDatasource>> requestTicketDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<RequestTicketRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "requestTicketDatasource"});

template <class T> using ListLoad = typename RequestTicketListNotifier<T>::Load;

template <class T> std::unique_ptr<RequestTicketListNotifier<T>> listOf(ListLoad<T> load) {
    return std::make_unique<RequestTicketListNotifier<T>>(std::move(load));
}

} // namespace

const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<RequestTicketRepository> {
        return std::make_shared<RequestTicketRepositoryImpl>(
            ref.watch(requestTicketDatasourceProvider));
    },
    {.name = "requestTicketRepository"});

std::shared_ptr<RequestTicketRepository> watchRequestTicketRepository(Ref& ref) {
    return ref.watch(requestTicketRepositoryProvider);
}

const AsyncNotifierProviderFamily<RequestTicketListNotifier<RequestTicketField>, QString>
    requestTicketTemplateFieldsProvider(
        [](const QString& templateId) {
            return listOf<RequestTicketField>([templateId](RequestTicketRepository& repository) {
                return repository.getTemplateFields(templateId);
            });
        },
        {.name = "requestTicketTemplateFields", .autoDispose = true});

const AsyncNotifierProvider<RequestTicketListNotifier<RequestTicketOption>>
    requestTicketClientOptionsProvider(
        [] {
            return listOf<RequestTicketOption>(
                [](RequestTicketRepository& repository) { return repository.getClientOptions(); });
        },
        {.name = "requestTicketClientOptions", .autoDispose = true});

const AsyncNotifierProviderFamily<RequestTicketListNotifier<WorkRequestCandidate>, QString>
    requestTicketClientUsersProvider(
        [](const QString& clientId) {
            return listOf<WorkRequestCandidate>([clientId](RequestTicketRepository& repository) {
                return repository.getClientUsers(clientId);
            });
        },
        {.name = "requestTicketClientUsers", .autoDispose = true});

const AsyncNotifierProvider<RequestTicketListNotifier<RequestTicketOption>>
    requestTicketDepartmentOptionsProvider(
        [] {
            return listOf<RequestTicketOption>([](RequestTicketRepository& repository) {
                return repository.getDepartmentOptions();
            });
        },
        {.name = "requestTicketDepartmentOptions", .autoDispose = true});

const AsyncNotifierProviderFamily<RequestTicketListNotifier<WorkRequestCandidate>, QString>
    requestTicketAssigneeOptionsProvider(
        [](const QString& departmentId) {
            return listOf<WorkRequestCandidate>(
                [departmentId](RequestTicketRepository& repository) {
                    return repository.getAssigneeOptions(departmentId);
                });
        },
        {.name = "requestTicketAssigneeOptions", .autoDispose = true});

QCoro::Task<QList<RequestTicketProject>> RequestTicketProjectsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiMentionRepository> keywords = ref.watch(aiMentionRepositoryProvider);
    QCoro::Task<Result<QList<MentionableKeyword>>> loading = keywords->getMentionableKeywords();
    const Result<QList<MentionableKeyword>> result = co_await loading;
    const auto* success = result.success();
    if (!success) {
        throw ApiMessageException(result.failure()->message);
    }
    QList<RequestTicketProject> projects;
    projects.reserve(success->data.size());
    for (const MentionableKeyword& keyword : success->data) {
        projects.append({keyword.id, keyword.name});
    }
    co_return projects;
}

const AsyncNotifierProvider<RequestTicketProjectsNotifier>
    requestTicketProjectsProvider({.name = "requestTicketProjects", .autoDispose = true});

const Provider<AsyncValue<QList<WorkRequestCandidate>>> requestTicketRosterCandidatesProvider(
    [](Ref& ref) {
        const AsyncValue<QList<CompanyMember>>& roster =
            ref.watch(companySelectMembersProvider).state();
        if (!roster.hasValue()) {
            return roster.hasError() ? AsyncValue<QList<WorkRequestCandidate>>::error(
                                           roster.error().message, roster.error().exception)
                                     : AsyncValue<QList<WorkRequestCandidate>>::loading();
        }
        QList<WorkRequestCandidate> candidates;
        candidates.reserve(roster.value().size());
        for (const CompanyMember& member : roster.value()) {
            WorkRequestCandidate candidate;
            candidate.id = member.id;
            candidate.name = member.name;
            candidate.profile = member.profile;
            candidates.append(std::move(candidate));
        }
        return AsyncValue<QList<WorkRequestCandidate>>::data(std::move(candidates));
    },
    {.name = "requestTicketRosterCandidates", .autoDispose = true});

const NotifierProvider<WorkRequestsRevisionNotifier>
    workRequestsRevisionProvider({.name = "workRequestsRevision"});

QCoro::Task<QList<RequestTicketTemplateOption>>
RequestTicketTemplateOptionsNotifier::build(Ref& ref) {
    const std::shared_ptr<RequestTicketRepository> repository =
        ref.watch(requestTicketRepositoryProvider);
    QCoro::Task<Result<QList<RequestTicketTemplateOption>>> loading =
        repository->getTemplateOptions(catalogue_);
    const Result<QList<RequestTicketTemplateOption>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<RequestTicketTemplateOption> options = success->data;
        co_return options;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<RequestTicketTemplateOptionsNotifier, RequestTicketCatalogue>
    requestTicketTemplateOptionsProvider({.name = "requestTicketTemplateOptions",
                                          .autoDispose = true});

/*
 * Forwards the template operations to the remote data source as coroutines and returns its Result
 * as received, so a failure reaches the caller in the same form as a success. The methods share
 * one pattern: copy the shared pointer, start the call, await it, return the result. The only
 * state is the pointer set at construction, and nothing here needs the calls to come in a certain
 * order. There is no caching, retrying or mapping at this level.
 */
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"

#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

// Each call keeps the data source alive until it completes.

TicketTemplateRepositoryImpl::TicketTemplateRepositoryImpl(
    std::shared_ptr<TicketTemplateRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<TicketTemplate>>>
TicketTemplateRepositoryImpl::getTemplates(TicketTemplateQuery query) {
    // The copy lives in the coroutine frame, not in this object. If the repository is destroyed
    // while the call is suspended, the data source still has an owner, and nothing after the await
    // reads a member of this object.
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<TicketTemplate>>> call = remote->getTemplates(std::move(query));
    const Result<QList<TicketTemplate>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplateDetail>> TicketTemplateRepositoryImpl::getTemplate(QString id) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TicketTemplateDetail>> call = remote->getTemplate(std::move(id));
    const Result<TicketTemplateDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRepositoryImpl::createTemplate(SaveTicketTemplateRequest request) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TicketTemplate>> call = remote->createTemplate(std::move(request));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>> TicketTemplateRepositoryImpl::archiveTemplate(QString id) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TicketTemplate>> call = remote->archiveTemplate(std::move(id));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>> TicketTemplateRepositoryImpl::restoreTemplate(QString id) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TicketTemplate>> call = remote->restoreTemplate(std::move(id));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

// Both parameters are taken by value, so the coroutine frame owns them and the caller may drop its
// arguments while the call is pending.
QCoro::Task<Result<TicketTemplate>>
TicketTemplateRepositoryImpl::updateAudiences(QString id, UpdateTemplateAudiencesRequest request) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<TicketTemplate>> call =
        remote->updateAudiences(std::move(id), std::move(request));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<TicketTemplateStepCandidates>>>
TicketTemplateRepositoryImpl::getActorPreview(QString id) {
    const std::shared_ptr<TicketTemplateRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> call =
        remote->getActorPreview(std::move(id));
    const Result<QList<TicketTemplateStepCandidates>> result = co_await call;
    co_return result;
}

/*
 * Declares the coroutine form of the template repository: callers await a Task and read a Result,
 * while the work is done by a data source handed in at construction.
 */
#pragma once

#include "features/ticket_template/domain/repositories/ticket_template_repository.h"

#include <memory>

// A forward declaration is enough, since a shared_ptr member and parameter do not need the
// complete type here.
class TicketTemplateRemoteDatasource;

// Hands every call to the one remote data source unchanged.
class TicketTemplateRepositoryImpl final : public TicketTemplateRepository {
public:
    explicit TicketTemplateRepositoryImpl(std::shared_ptr<TicketTemplateRemoteDatasource> remote);

    QCoro::Task<Result<QList<TicketTemplate>>> getTemplates(TicketTemplateQuery query) override;
    QCoro::Task<Result<TicketTemplateDetail>> getTemplate(QString id) override;
    QCoro::Task<Result<TicketTemplate>> createTemplate(SaveTicketTemplateRequest request) override;
    QCoro::Task<Result<TicketTemplate>> archiveTemplate(QString id) override;
    QCoro::Task<Result<TicketTemplate>> restoreTemplate(QString id) override;
    QCoro::Task<Result<TicketTemplate>>
    updateAudiences(QString id, UpdateTemplateAudiencesRequest request) override;
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> getActorPreview(QString id) override;

private:
    // Shared, so that a running call can hold its own reference.
    std::shared_ptr<TicketTemplateRemoteDatasource> remote_;
};

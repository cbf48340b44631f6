/*
 * Declares the abstract boundary through which work-request templates are read, created, archived
 * and restored. A caller awaits the returned coroutine task and then inspects its Result, so a
 * failure arrives as a value. Ids, queries and requests are taken by value, because a coroutine
 * may still need them after the caller's own variables are gone.
 */
#pragma once

#include "core/types/result.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_query.h"
#include "features/ticket_template/domain/entities/ticket_template_step_candidates.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Declaring the functions needs no more than these names; code that calls or implements them must
// include the full definitions, as the requests are passed by value.
struct SaveTicketTemplateRequest;
struct UpdateTemplateAudiencesRequest;

// The work-request templates. Every operation completes with a Result and never throws.
// There is no update: a save always creates a new template.
class TicketTemplateRepository {
public:
    virtual ~TicketTemplateRepository() = default;

    virtual QCoro::Task<Result<QList<TicketTemplate>>> getTemplates(TicketTemplateQuery query) = 0;
    virtual QCoro::Task<Result<TicketTemplateDetail>> getTemplate(QString id) = 0;
    virtual QCoro::Task<Result<TicketTemplate>>
    createTemplate(SaveTicketTemplateRequest request) = 0;
    virtual QCoro::Task<Result<TicketTemplate>> archiveTemplate(QString id) = 0;
    virtual QCoro::Task<Result<TicketTemplate>> restoreTemplate(QString id) = 0;
    virtual QCoro::Task<Result<TicketTemplate>>
    updateAudiences(QString id, UpdateTemplateAudiencesRequest request) = 0;
    virtual QCoro::Task<Result<QList<TicketTemplateStepCandidates>>>
    getActorPreview(QString id) = 0;
};

#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"

#include <QCoroTask>
#include <QList>
#include <QString>

struct HttpResponse;

// The REST client of "/work-request-templates". Only 200 and 201 are successes; another
// accepted status gives the operation's fixed message, and anything thrown while sending or
// reading (a client error, a reader's type error) gives ExceptionHandler's text.
class TicketTemplateRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "TicketTemplateRemoteDatasource";
    static constexpr char collectionPath[] = "/work-request-templates";

    static constexpr char fetchListFailed[] = "Failed to fetch ticket templates";
    static constexpr char fetchOneFailed[] = "Failed to fetch ticket template";
    static constexpr char createFailed[] = "Failed to create ticket template";
    static constexpr char rowActionFailed[] = "unexpected_error";
    static constexpr char audiencesFailed[] = "Failed to update ticket template audiences";
    static constexpr char previewFailed[] = "Failed to fetch actor preview";

    explicit TicketTemplateRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<QList<TicketTemplate>>> getTemplates(TicketTemplateQuery query);
    QCoro::Task<Result<TicketTemplateDetail>> getTemplate(QString id);
    QCoro::Task<Result<TicketTemplate>> createTemplate(SaveTicketTemplateRequest request);
    QCoro::Task<Result<TicketTemplate>> archiveTemplate(QString id);
    QCoro::Task<Result<TicketTemplate>> restoreTemplate(QString id);
    QCoro::Task<Result<TicketTemplate>> updateAudiences(QString id,
                                                        UpdateTemplateAudiencesRequest request);
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> getActorPreview(QString id);

    // The query of getTemplates, in the order sent.
    static QList<QPair<QString, QString>> listQuery(const TicketTemplateQuery& query);

private:
    // Archive and restore: `action` names the row action in the log lines.
    QCoro::Task<Result<TicketTemplate>> postRowAction(QString action, QString id, bool restore);
};

#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_option.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <utility>

// One template of a catalogue. Missing keys take the record's defaults; a value of the wrong
// JSON type throws JsonShapeError, which fails the whole reply.
class RequestTicketTemplateOptionModel {
public:
    RequestTicketTemplateOptionModel(QJsonObject json, RequestTicketCatalogue catalogue)
        : json_(std::move(json)), catalogue_(catalogue) {}

    RequestTicketTemplateOption toEntity() const;

private:
    QJsonObject json_;
    RequestTicketCatalogue catalogue_;
};

// The client or department choices of a data list: objects whose "id" is a non-empty text,
// in order; other elements are skipped. A non-text "id" or "name" throws JsonShapeError.
QList<RequestTicketOption> requestTicketOptionsFromJson(const QJsonArray& rows);

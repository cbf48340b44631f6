#pragma once

#include "features/request_ticket/domain/entities/request_ticket_field.h"

#include <QJsonObject>

#include <utility>

// A template field object: of a template's form or of a decision step. Text, flag and number
// keys must have their JSON type (JsonShapeError otherwise); "options" must be a list, whose
// non-text elements are dropped.
class RequestTicketFieldModel {
public:
    explicit RequestTicketFieldModel(QJsonObject json) : json_(std::move(json)) {}

    RequestTicketField toEntity() const;

private:
    QJsonObject json_;
};

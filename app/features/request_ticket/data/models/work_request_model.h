#pragma once

#include "features/request_ticket/domain/entities/work_request.h"

#include <QJsonObject>

#include <utility>

// One ticket of the server. Missing and null keys take the record's defaults; a value of the
// wrong JSON type under a text, flag or number key (or a non-string "status", "board_status"
// or "priority") throws JsonShapeError, which fails the whole reply. Unknown enum texts take
// the defaults; an unreadable date counts as missing.
class WorkRequestModel {
public:
    explicit WorkRequestModel(QJsonObject json) : json_(std::move(json)) {}

    WorkRequest toEntity() const;

private:
    QJsonObject json_;
};

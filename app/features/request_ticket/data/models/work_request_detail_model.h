#pragma once

#include "features/request_ticket/domain/entities/work_request_candidate.h"
#include "features/request_ticket/domain/entities/work_request_detail.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <utility>

// One ticket's detail. Every key must have its JSON type when present (a text, flag, number
// or list); JsonShapeError otherwise, which fails the whole detail. Inside lists, elements
// that are not objects (or not texts, in lists of texts) are skipped. A "panel" that is not
// an object is the empty panel.
class WorkRequestDetailModel {
public:
    explicit WorkRequestDetailModel(QJsonObject json) : json_(std::move(json)) {}

    WorkRequestDetail toEntity() const;

    // The people of a list; missing gives none. Also the reader of the people lookups.
    static QList<WorkRequestCandidate> candidatesFromJson(const QJsonValue& value);

private:
    QJsonObject json_;
};

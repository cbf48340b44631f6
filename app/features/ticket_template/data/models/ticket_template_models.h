#pragma once

#include <QJsonObject>

struct TicketTemplate;
struct TicketTemplateDetail;
struct TicketTemplateStepCandidates;

// The readers of the template endpoints. Keys read as a text, a boolean, a number or a
// list must have that JSON type (null counts as missing): another type throws
// JsonShapeError, which fails the whole call. Items of the wrong shape, unknown enum texts
// and entries without what they need are skipped and never fail a read. The lenient keys
// (named where they are read) never fail.

namespace TicketTemplateModel {
// One row of the list.
TicketTemplate fromJson(const QJsonObject& json);
} // namespace TicketTemplateModel

namespace TicketTemplateDetailModel {
TicketTemplateDetail fromJson(const QJsonObject& json);
} // namespace TicketTemplateDetailModel

namespace TicketTemplateActorPreviewModel {
// One step of the approver preview.
TicketTemplateStepCandidates fromJson(const QJsonObject& json);
} // namespace TicketTemplateActorPreviewModel

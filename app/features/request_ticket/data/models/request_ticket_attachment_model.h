#pragma once

#include "features/request_ticket/domain/entities/request_ticket_attachment.h"

#include <QList>

class QJsonValue;

// The attachments of a ticket or comment reply: the objects of a JSON list, in order
// (anything else gives none). Throws JsonShapeError when an attachment's text key holds
// another kind of value.
QList<RequestTicketAttachment> requestTicketAttachmentsFromJson(const QJsonValue& value);

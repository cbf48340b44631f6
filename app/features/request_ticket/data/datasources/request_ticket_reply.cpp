/*
 * Unwraps the reply envelope in two steps: the outer value must be a JSON object, and only then is
 * "data" taken from it as an object or a list.
 */
#include "features/request_ticket/data/datasources/request_ticket_reply.h"

#include "base_repositories/api/http_response.h"
#include "core/types/json_fields.h"

QJsonObject requestTicketReplyObject(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the reply is not a JSON object");
    }
    return response.data.toObject();
}

QJsonObject requestTicketDataObject(const HttpResponse& response) {
    // The fallback covers a missing "data"; one of the wrong shape has already thrown.
    return json_fields::strictObject(requestTicketReplyObject(response), QStringLiteral("data"))
        .value_or(QJsonObject());
}

QJsonArray requestTicketDataList(const HttpResponse& response) {
    return json_fields::strictArray(requestTicketReplyObject(response), QStringLiteral("data"))
        .value_or(QJsonArray());
}

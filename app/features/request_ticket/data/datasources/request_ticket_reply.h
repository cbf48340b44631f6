#pragma once

#include <QJsonArray>
#include <QJsonObject>

struct HttpResponse;

// The reply envelope of the ticket and comment endpoints. The reply must be a JSON object
// (text that did not decode, a bare list or nothing is not a reply this client reads); its
// "data", when present, must have the shape asked for. Each throws JsonShapeError otherwise.
QJsonObject requestTicketReplyObject(const HttpResponse& response);
// The data object of the envelope; an empty object without one.
QJsonObject requestTicketDataObject(const HttpResponse& response);
// The data list of the envelope; an empty list without one.
QJsonArray requestTicketDataList(const HttpResponse& response);

#pragma once

#include "features/conversation/data/models/chat_message_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>

// Reads a page of message objects, each row as the message itself (a row's own "data"
// key is not unwrapped). A row that is not an object, or that does not parse, fails the
// whole batch with JsonShapeError.
QList<ChatMessageModel> parseMessageModelRows(const QJsonArray& rows);

// parseMessageModelRows on a worker thread so a page does not stall the UI; an empty
// page is answered at once. The failure is rethrown to the awaiting caller.
QCoro::Task<QList<ChatMessageModel>> parseMessageModelBatch(QJsonArray rows);

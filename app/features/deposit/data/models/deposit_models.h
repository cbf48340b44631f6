#pragma once

#include "features/deposit/domain/entities/deposit_request.h"
#include "features/deposit/domain/entities/deposit_transaction.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Readers of the deposit replies. The keys read as text must hold text (or be absent): any
// other JSON type throws JsonShapeError, which fails the whole call.
class DepositModels {
public:
    static DepositTransaction transactionToEntity(const QJsonObject& json);
    static DepositRequest requestToEntity(const QJsonObject& json);
    // Whole kyats from a number (truncated toward zero) or a text ("1,000" and "1500.75"
    // read 1000 and 1500); anything unreadable is 0.
    static qint64 wholeKs(const QJsonValue& value);
    // A text holding an ISO-8601 time, in local time; anything else is absent.
    static std::optional<QDateTime> date(const QJsonValue& value);
    // Absent when absent or blank after trimming.
    static std::optional<QString> nullIfBlank(const std::optional<QString>& text);
};

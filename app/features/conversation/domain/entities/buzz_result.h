/*
 * Plain value holding a buzz's message id, recipient count and optional time.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct BuzzResult {
    QString messageId;
    int recipientCount = 0;
    std::optional<QDateTime> buzzTime;

    bool operator==(const BuzzResult&) const = default;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One recorded change of a position's or person's limit.
struct ExpenseChangeLogEntry {
    QString id;
    // The position or person whose limit changed.
    QString subjectLabel;
    std::optional<qint64> previousAmount;
    std::optional<qint64> updatedAmount;
    // The change was applied to ticket requests in progress.
    bool affectsInFlight = false;
    // Local time; none when the server's text was missing or unreadable.
    std::optional<QDateTime> createdAt;

    bool operator==(const ExpenseChangeLogEntry&) const = default;
};

// The first page of one subject's change log.
struct PaginatedChangeLog {
    QList<ExpenseChangeLogEntry> entries;

    bool operator==(const PaginatedChangeLog&) const = default;
};

// Whether changing the cards now would touch ticket requests in progress.
struct ExpensePendingImpact {
    bool requiresConfirmation = true;

    bool operator==(const ExpensePendingImpact&) const = default;
};

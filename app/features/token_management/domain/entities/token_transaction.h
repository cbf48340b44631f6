#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// In the order of the ledger's tabs after "All".
enum class TokenTransactionType { topUp, expense };

// One row of the token wallet's ledger. The amount is whole tokens, always positive; the sign
// shown comes from the type.
struct TokenTransaction {
    QString id;
    QString description;
    // A local calendar day.
    QDate date;
    TokenTransactionType type = TokenTransactionType::topUp;
    qint64 amount = 0;

    bool operator==(const TokenTransaction&) const = default;
};

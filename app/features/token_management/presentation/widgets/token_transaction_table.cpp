/*
 * Shows token transactions through the deposit table by turning each row into a deposit entry. The
 * table keeps the original rows beside the entries, and an action on an entry finds its row again
 * by id. That link rests on ids being unique and on rows and entries being replaced together.
 */
#include "features/token_management/presentation/widgets/token_transaction_table.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"

#include <QDateTime>

namespace {

// Any type other than topUp counts as an expense here.
DepositTransactionType tokenLedgerType(TokenTransactionType type) {
    return type == TokenTransactionType::topUp ? DepositTransactionType::topUp
                                               : DepositTransactionType::expense;
}

QList<DepositTransaction> tokenLedgerEntries(const QList<TokenTransaction>& rows) {
    QList<DepositTransaction> entries;
    entries.reserve(rows.size());
    for (const TokenTransaction& row : rows) {
        entries.append(TokenTransactionTable::asLedgerEntry(row));
    }
    return entries;
}

QString tokenLedgerUnit(const QWidget* context) {
    return AppLocalizations::orEnglish(context).tokenManagementTexts().token_ledger_unit();
}

// The token row an action of the deposit table was given, found by its id.
DepositTransactionTable::EntryAction tokenRowAction(const QList<TokenTransaction>* rows,
                                                    TokenTransactionTable::RowAction action) {
    // The rows are searched when the action runs, so a pointer to the table's list also finds rows
    // set later. The first match wins, and an unknown id does nothing.
    return [rows, action = std::move(action)](const DepositTransaction& entry) {
        if (!action) {
            return;
        }
        for (const TokenTransaction& row : *rows) {
            if (row.id == entry.id) {
                action(row);
                return;
            }
        }
    };
}

} // namespace

// Uses the same conversion as the table, so sign and unit agree with it.
QString formatTokenAmount(const QWidget* context, const TokenTransaction& row) {
    return formatDepositAmount(context, TokenTransactionTable::asLedgerEntry(row),
                               &tokenLedgerUnit);
}

TokenTypePill::TokenTypePill(TokenTransactionType type, QWidget* parent)
    : DepositTypePill(tokenLedgerType(type), parent) {
    setObjectName(QStringLiteral("tokenTypePill"));
}

DepositTransaction TokenTransactionTable::asLedgerEntry(const TokenTransaction& row) {
    DepositTransaction entry;
    entry.id = row.id;
    entry.description = row.description;
    // A token row has a date without a time, so midnight stands in.
    entry.createdAt = QDateTime(row.date, QTime(0, 0));
    entry.type = tokenLedgerType(row.type);
    // The sign carries the direction: an expense of 500 becomes -500, a top-up stays 500.
    entry.amount = row.type == TokenTransactionType::expense ? -row.amount : row.amount;
    // Every token row offers the receipt action.
    entry.sourceId = row.id;
    return entry;
}

// The base is built before rows_, so the entries come from the parameter, which is moved from
// afterwards. The actions merely store the address of rows_ at this point and read it later.
TokenTransactionTable::TokenTransactionTable(QList<TokenTransaction> rows, int firstNumber,
                                             bool filtered, RowAction onDownload, RowAction onView,
                                             QWidget* parent)
    : DepositTransactionTable(tokenLedgerEntries(rows), firstNumber, filtered,
                              tokenRowAction(&rows_, std::move(onDownload)),
                              tokenRowAction(&rows_, std::move(onView)), std::nullopt, parent,
                              &tokenLedgerUnit),
      rows_(std::move(rows)) {
    setObjectName(QStringLiteral("tokenTransactionTable"));
}

void TokenTransactionTable::setRows(QList<TokenTransaction> rows, int firstNumber, bool filtered) {
    // The rows are replaced first, so the entries are built from the list that the actions will
    // search.
    rows_ = std::move(rows);
    setEntries(tokenLedgerEntries(rows_), firstNumber, filtered);
}

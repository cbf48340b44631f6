/*
 * Turns a transaction type into a label and two colours for DepositPill. The static helpers give
 * the same look to a table that paints pills without widgets.
 */
#include "features/deposit/presentation/offered/deposit_type_pill.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"

// The label's language comes from the parent, as this widget isn't constructed yet.
DepositTypePill::DepositTypePill(DepositTransactionType type, QWidget* parent)
    : DepositPill(labelOf(parent, type), backgroundOf(type), textOf(type), parent) {
    setObjectName(QStringLiteral("depositTypePill"));
}

QString DepositTypePill::labelOf(const QWidget* context, DepositTransactionType type) {
    const DepositTexts& texts = AppLocalizations::orEnglish(context).depositTexts();
    return type == DepositTransactionType::topUp ? texts.deposit_top_up() : texts.deposit_expense();
}

QColor DepositTypePill::backgroundOf(DepositTransactionType type) {
    // Any type other than topUp gets the expense look.
    return QColor::fromRgba(type == DepositTransactionType::topUp ? 0xFFDEF5ED : 0xFFFEE4E4);
}

QColor DepositTypePill::textOf(DepositTransactionType type) {
    return QColor::fromRgba(type == DepositTransactionType::topUp ? 0xFF10B981 : 0xFFEF4444);
}

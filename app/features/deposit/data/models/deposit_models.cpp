/*
 * Turns the JSON objects of the deposit replies into entities. Text keys are read strictly and
 * throw on a wrong type, while amounts and the dates of a request go through wholeKs and date,
 * which fall back to zero or to an absent value. Status words are left to deposit_wire.
 */
#include "features/deposit/data/models/deposit_models.h"

#include "core/types/json_fields.h"

#include <cmath>

namespace {

const QString kTopUp = QStringLiteral("topup");
const QString kAdminGrant = QStringLiteral("admin_grant");

// A key read as text: it must be a string when present.
std::optional<QDateTime> strictDate(const QJsonObject& json, const QString& key) {
    return DepositModels::date(json_fields::strictText(json, key).value_or(QString()));
}

} // namespace

DepositTransaction DepositModels::transactionToEntity(const QJsonObject& json) {
    const QString entryType = json_fields::strictText(json, QStringLiteral("entry_type"), {});
    DepositTransaction row;
    row.id = json_fields::strictText(json, QStringLiteral("id"), {});
    row.description = json_fields::strictText(json, QStringLiteral("description"), {});
    // Stricter than the dates of a request: a number here throws, while date() alone would read it
    // as absent.
    row.createdAt = strictDate(json, QStringLiteral("created_at"));
    // Two wire words count as a top-up; an unknown or missing entry_type becomes an expense.
    row.type = entryType == kTopUp || entryType == kAdminGrant ? DepositTransactionType::topUp
                                                               : DepositTransactionType::expense;
    row.amount = wholeKs(json.value(QStringLiteral("amount")));
    // Read even when dropped, so a wrong type still fails the call.
    const std::optional<QString> sourceId =
        json_fields::strictText(json, QStringLiteral("source_id"));
    // An "admin_grant" row is a topUp without a sourceId, so the type alone does not promise one.
    if (entryType == kTopUp && sourceId && !sourceId->isEmpty()) {
        row.sourceId = sourceId;
    }
    return row;
}

DepositRequest DepositModels::requestToEntity(const QJsonObject& json) {
    DepositRequest request;
    request.id = json_fields::strictText(json, QStringLiteral("id"), {});
    request.invoiceNo = json_fields::strictText(json, QStringLiteral("invoice_no"), {});
    request.amount = wholeKs(json.value(QStringLiteral("amount")));
    request.status = deposit_wire::requestStatusFrom(
        json_fields::strictText(json, QStringLiteral("status"), {}));
    const QJsonValue bank = json.value(QStringLiteral("bank"));
    // A bank that is null, absent or not an object leaves the name empty; an object whose name is
    // not text still throws.
    if (bank.isObject()) {
        request.bankName = json_fields::strictText(bank.toObject(), QStringLiteral("name"), {});
    }
    request.transferDate = date(json.value(QStringLiteral("transfer_date")));
    request.transactionNo =
        nullIfBlank(json_fields::strictText(json, QStringLiteral("transaction_no")));
    request.slipUrl = nullIfBlank(json_fields::strictText(json, QStringLiteral("slip_url")));
    request.rejectReason =
        nullIfBlank(json_fields::strictText(json, QStringLiteral("reject_reason")));
    request.approvedAt = date(json.value(QStringLiteral("approved_at")));
    request.createdAt = date(json.value(QStringLiteral("created_at")));
    return request;
}

qint64 DepositModels::wholeKs(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        const double whole = std::trunc(number);
        // For 9007199254740993 the double holds 9007199254740992, so the cast would lose one;
        // toInteger gives the number back intact.
        if (whole == number) {
            // Kept as an integer by the reader: exact beyond a double's 53 bits.
            return value.toInteger(static_cast<qint64>(whole));
        }
        // Only numbers with a fraction get here, and a finite one is below 2^53 in size, so the
        // cast cannot overflow.
        return static_cast<qint64>(whole);
    }
    QString text = json_fields::isMissing(value) ? QString() : json_fields::textOf(value);
    // Group separators are not part of the number: "1,000" is a thousand, not nothing.
    text = text.trimmed().remove(QLatin1Char(','));
    // Cutting the text avoids a detour through a double: " 1,500.75 " is "1500.75" by now and
    // becomes "1500".
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        text.truncate(dot);
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok);
    // The whole text must be a number that fits: "1500 Ks" gives 0, so a 0 can also mean
    // unreadable.
    return ok ? parsed : 0;
}

std::optional<QDateTime> DepositModels::date(const QJsonValue& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> parsed =
        json_fields::parseIsoDateTime(value.toString().trimmed());
    if (!parsed) {
        return std::nullopt;
    }
    // The day can change here: 18:30 UTC is 01:00 of the next day at UTC+6:30.
    return parsed->toLocalTime();
}

std::optional<QString> DepositModels::nullIfBlank(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Trimming serves only the test; the text is returned with its spaces.
    return text;
}

#pragma once

#include "features/deposit/domain/entities/deposit_request.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The changes of one copy of the checkout state. The preset, slip, upload id and both errors
// can be cleared (an inner nothing); the other fields keep their value when not given.
struct DepositCheckoutChange {
    std::optional<std::optional<qint64>> selectedPreset;
    std::optional<QString> customAmountText;
    std::optional<QString> bankId;
    std::optional<QDate> transferDate;
    std::optional<std::optional<QString>> slipFile;
    std::optional<std::optional<QString>> slipUploadId;
    std::optional<bool> isUploadingSlip;
    std::optional<std::optional<QString>> slipError;
    std::optional<bool> isSubmitting;
    std::optional<std::optional<QString>> submitError;
    std::optional<DepositRequest> submitted;
};

// The top-up being drafted: amount (a preset or a typed amount), bank, transfer date and the
// uploaded slip, and how its filing went.
struct DepositCheckoutState {
    static constexpr qint64 minAmount = 1000;
    static constexpr qint64 maxAmount = 10000000;

    std::optional<qint64> selectedPreset;
    QString customAmountText;
    // When the form was opened; never changes.
    QDateTime transactionDate;
    std::optional<QString> bankId;
    std::optional<QDate> transferDate;
    // The chosen slip image's path.
    std::optional<QString> slipFile;
    std::optional<QString> slipUploadId;
    bool isUploadingSlip = false;
    // An error key or message.
    std::optional<QString> slipError;
    bool isSubmitting = false;
    std::optional<QString> submitError;
    std::optional<DepositRequest> submitted;

    DepositCheckoutState copyWith(const DepositCheckoutChange& change) const;

    // The typed digits, others dropped; nothing for none, 0, or more than 64 bits hold.
    std::optional<qint64> customAmount() const;
    // "amount_min" or "amount_max" for a typed amount out of range; presets are not checked.
    std::optional<QString> amountError() const;
    std::optional<qint64> amount() const;
    bool hasValidAmount() const;
    bool canConfirm() const;

    bool operator==(const DepositCheckoutState&) const = default;
};

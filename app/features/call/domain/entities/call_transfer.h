#pragma once

#include "features/call/domain/entities/call_transfer_mode.h"

#include <QString>

#include <chrono>
#include <optional>

// Where a transfer flow stands; compared only for identity.
enum class TransferStage { pickTarget, consulting, merged, confirmBlind };

// The member a call is handed to.
struct TransferTarget {
    QString userId;
    QString name;
    // Empty when the member has none.
    QString phone;

    QString displayName() const { return name.isEmpty() ? phone : name; }
    bool operator==(const TransferTarget&) const = default;
};

// A transfer in progress.
struct CallTransfer {
    TransferStage stage = TransferStage::pickTarget;
    CallTransferMode mode = CallTransferMode::attended;
    std::optional<TransferTarget> target;
    // Digits typed while choosing (at most 16 characters).
    QString typedNumber;
    // Set once the backend accepted the transfer.
    std::optional<QString> transferId;
    bool isBusy = false;
    QString note;

    // Every transfer starts from this one.
    static const CallTransfer initial;

    // Fields not given keep their value; the nested optionals can clear `target` and
    // `transferId` (given as an empty optional).
    struct Changes {
        std::optional<TransferStage> stage;
        std::optional<CallTransferMode> mode;
        std::optional<std::optional<TransferTarget>> target;
        std::optional<QString> typedNumber;
        std::optional<std::optional<QString>> transferId;
        std::optional<bool> isBusy;
        std::optional<QString> note;
    };
    CallTransfer copyWith(const Changes& changes) const;

    bool operator==(const CallTransfer&) const = default;
};

// A transfer that took the call away from the user, as the panel shows it afterwards.
struct FinishedTransfer {
    CallTransferMode mode = CallTransferMode::attended;
    QString callerName;
    QString callerNumber;
    TransferTarget target;
    std::chrono::milliseconds duration{0};

    QString displayName() const { return callerName.isEmpty() ? callerNumber : callerName; }
    bool operator==(const FinishedTransfer&) const = default;
};

#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class Ref;

// The activation side sheet of one conversation: busy while its request runs, and the
// message of the last refusal.
struct ConfidentialityActivationState {
    bool isActivating = false;
    std::optional<QString> error;

    // The error is dropped unless given.
    ConfidentialityActivationState copyWith(bool activating,
                                            std::optional<QString> nextError = std::nullopt) const {
        return {activating, std::move(nextError)};
    }

    bool operator==(const ConfidentialityActivationState&) const = default;
};

class ConfidentialityActivationNotifier : public Notifier<ConfidentialityActivationState> {
public:
    explicit ConfidentialityActivationNotifier(QString slug) : slug_(std::move(slug)) {}

    // Ignored while busy. Completes when the server has answered.
    QCoro::Task<void> activate();

protected:
    ConfidentialityActivationState build(Ref&) override { return {}; }

private:
    QString slug_;
};

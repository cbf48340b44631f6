#pragma once

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"

#include <QPointer>
#include <QString>

#include <optional>

// How long the shown payment code stays valid; expired below 1.
struct TokenQrState {
    int secondsLeft = 60;

    // "m:ss": 60 reads 1:00, 5 reads 0:05; below 0 reads 0:00.
    QString label() const;
    bool operator==(const TokenQrState&) const = default;
};

// Counts a payment code's 60 s down in 1 s ticks, with one timer at most.
class TokenQrNotifier : public Notifier<TokenQrState> {
public:
    static constexpr int validSeconds = 60;

    // A new code: back to 60 and counting again.
    void reissue();
    // Whether the countdown timer runs (it stops at 0).
    bool isCounting() const;

protected:
    TokenQrState build(Ref& ref) override;

private:
    void start();
    void tick();
    void cancel();

    TimeSource* time_ = nullptr;
    QPointer<QObject> lifetime_;
    std::optional<TimeSource::TimerId> timer_;
};

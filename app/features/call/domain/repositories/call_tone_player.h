#pragma once

#include <QCoroTask>

// Plays the ringtone while a call rings here and the ringback while a dial waits; the last
// request wins.
class CallTonePlayer {
public:
    virtual ~CallTonePlayer() = default;

    virtual QCoro::Task<void> playRingtone() = 0;
    virtual QCoro::Task<void> playRingback() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> dispose() = 0;
};

#pragma once

#include "features/document/data/video/video_player.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <string>

// Whether a log entry means the video cannot be played. Callers keep only entries of
// level "error" or "fatal" first; the level is not looked at here.
bool isFatalPlayerLog(const VideoPlayerLogEntry& entry, bool playbackStarted);

// Levels worth judging at all.
bool isPlayerErrorLevel(const QString& level);

class PlayerFailureException : public std::exception {
public:
    explicit PlayerFailureException(const VideoPlayerLogEntry& entry);

    const QString& message() const { return message_; }
    // "PlayerFailureException(<prefix>: <text>)"
    QString toString() const;
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// Completes only by failing: with PlayerFailureException at the first fatal error entry
// on the player's log, judged as before playback started. Ends with nothing thrown only
// when the player is destroyed first.
QCoro::Task<void> playerFailure(IVideoPlayer* player);

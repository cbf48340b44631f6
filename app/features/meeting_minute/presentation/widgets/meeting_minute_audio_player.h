#pragma once

#include "features/meeting_minute/presentation/providers/meeting_minute_audio_player_notifier.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>

class CommonButton;
class ProviderContainer;
class QLabel;

// The progress line of the recording: a 3-px track, the played part and a 10-px thumb in
// purple. It only shows progress; there is no seeking.
class MeetingMinuteScrubBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb playedColor = 0xFF9C27B0;

    explicit MeetingMinuteScrubBar(QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    // The thumb's left edge at the current width.
    double thumbLeft() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
};

// The player card of a minute's recording: "Voice Recording" and the stored length, the
// progress by the stored length, the position and one play/pause button. Each failure of
// the minute's player shows "Failed to play recording" once.
class MeetingMinuteAudioPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb buttonColor = 0xFF1D2AA6;

    MeetingMinuteAudioPlayer(ProviderContainer& container, QString minuteId,
                             QStringList recordingUrls, std::chrono::seconds recordingDuration,
                             QWidget* parent = nullptr);

    // Minutes (modulo 60) and seconds, two digits each: 1 h 5 min 3 s reads 05:03.
    static QString minutesSeconds(std::chrono::milliseconds position);
    // The position against the stored length, 0…1; 0 without a stored length.
    static double progressFraction(std::chrono::milliseconds position,
                                   std::chrono::seconds recordingDuration);

    CommonButton* playButton() const { return play_; }
    QLabel* captionLabel() const { return caption_; }
    QLabel* lengthLabel() const { return length_; }
    QLabel* positionLabel() const { return position_; }
    MeetingMinuteScrubBar* scrubBar() const { return bar_; }
    // Whether the button shows the pause glyph.
    bool showsPause() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const MeetingMinuteAudioPlayerState& state);
    void retranslate();

    ProviderContainer& container_;
    QString minuteId_;
    QStringList urls_;
    std::chrono::seconds duration_;
    int lastErrorGen_ = 0;
    QLabel* caption_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* position_ = nullptr;
    MeetingMinuteScrubBar* bar_ = nullptr;
    CommonButton* play_ = nullptr;
    QWidget* glyph_ = nullptr;
};

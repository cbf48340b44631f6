#pragma once

#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/async/time_source.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AmplitudeVisualizer;
class InkIconButton;
class LiveRecordingWaveform;
class ProviderContainer;
class QLabel;

// What the composer shows instead of its input while a voice clip records: discard, a
// pulsing red dot, the time, the live levels (a moving placeholder until the first level)
// and stop, on a red-tinted box. Its texts follow the app's language (`textContext`).
class RecordingInputBar : public QWidget {
    Q_OBJECT
public:
    RecordingInputBar(ProviderContainer& container, ComposerKey key, TimeSource& time,
                      QWidget* textContext, std::function<void()> onStop,
                      std::function<void()> onCancel, QWidget* parent = nullptr);

    QString timerText() const;
    InkIconButton* stopButton() const { return stop_; }
    InkIconButton* cancelButton() const { return cancel_; }
    // The level area now shown: the placeholder or the level meter.
    bool showsPlaceholder() const;
    AmplitudeVisualizer* visualizer() const { return visualizer_; }
    // The dot's opacity now (1 to 0.3, 800 ms each way).
    qreal dotOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    ComposerKey key_;
    TimeSource& time_;
    QPointer<QWidget> textContext_;
    InkIconButton* cancel_ = nullptr;
    QWidget* dot_ = nullptr;
    QLabel* timer_ = nullptr;
    LiveRecordingWaveform* placeholder_ = nullptr;
    AmplitudeVisualizer* visualizer_ = nullptr;
    InkIconButton* stop_ = nullptr;
};

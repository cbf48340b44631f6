#pragma once

#include <QObject>

class QVariantAnimation;
class QWidget;

// The controller of a looping view: a value running 0 → 1 once per period
// (0 → 1 → 0 with `reverse`), running only while its host widget is shown.
// Tests freeze it at a chosen value with setValue().
class RepeatingAnimation : public QObject {
    Q_OBJECT
public:
    RepeatingAnimation(QWidget* host, int periodMs, bool reverse = false);

    // The controller value in [0, 1].
    qreal value() const { return value_; }
    // Freezes the animation at `t` (clamped to [0, 1]) until resume().
    void setValue(qreal t);
    void resume();
    bool isFrozen() const { return frozen_; }
    // True while frames are being produced (shown and not frozen).
    bool isRunning() const;

    int periodMs() const { return periodMs_; }
    void setPeriodMs(int periodMs);

signals:
    void valueChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void onFrame(qreal raw);

    QWidget* host_;
    QVariantAnimation* animation_;
    int periodMs_;
    bool reverse_;
    bool frozen_ = false;
    qreal value_ = 0;
};

#pragma once

#include "features/conversation/domain/entities/expiring_message.h"
#include "framework/async/time_source.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

class ProviderContainer;
class QLabel;

// The time left of another member's self-deleting image: a 4 px bar of the remaining share
// of the window, animated over each second of the expiry tick, blue, then amber below
// 60 %, red below 30 %; beside it a pill with a clock and the seconds left rounded up
// ("1m", "45s").
class ExpiryCountdownBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 4;
    static constexpr int kPillGap = 12;
    static constexpr std::int64_t kAnimationMs = 1000;

    ExpiryCountdownBar(ProviderContainer& container, ExpiringMessage clock,
                       QWidget* parent = nullptr);

    void setClock(ExpiringMessage clock);

    // The bar's shown value (animated).
    double barValue() const { return value_; }
    QColor barColor() const { return colorFor(value_); }
    QString pillText() const;

    static QColor colorFor(double fraction);
    // Seconds left at `now`, rounded up.
    static qint64 secondsLeft(const ExpiringMessage& clock, const QDateTime& now);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onTick(const QDateTime& now);
    void step();
    void layoutPill();

    ProviderContainer& container_;
    TimeSource& time_;
    ExpiringMessage clock_;
    QLabel* pill_;
    QDateTime now_;
    double from_ = 1;
    double to_ = 1;
    double value_ = 1;
    std::int64_t startMs_ = 0;
    TimeSource::TimerId timer_ = 0;
};

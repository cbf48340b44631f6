#pragma once

#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"

#include <QAbstractButton>
#include <QWidget>

class ProviderContainer;
class QVariantAnimation;

// One segment of the view toggle; its colours move over 200 ms when it is picked.
class ViewToggleSegment : public QAbstractButton {
    Q_OBJECT
public:
    explicit ViewToggleSegment(MeetingMinuteCalendarView view, QWidget* parent = nullptr);

    MeetingMinuteCalendarView view() const { return view_; }
    void setCurrent(bool current, bool animate);
    bool isCurrent() const { return current_; }
    // The fill and text colour drawn now.
    QColor fillColor() const;
    QColor textColor() const;
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MeetingMinuteCalendarView view_;
    bool current_ = false;
    // 0: the plain look, 1: the current one.
    qreal mix_ = 0;
    QVariantAnimation* animation_;
};

// Day / Week / Month in one bordered 40-px box.
class MeetingMinuteViewToggle : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteViewToggle(ProviderContainer& container, QWidget* parent = nullptr);

    QList<ViewToggleSegment*> segments() const { return segments_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QList<ViewToggleSegment*> segments_;
};

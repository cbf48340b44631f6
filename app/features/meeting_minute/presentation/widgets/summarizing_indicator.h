#pragma once

#include "framework/async/time_source.h"

#include <QPixmap>
#include <QWidget>

class QFrame;
class QVBoxLayout;
class SummaryView;

// The AI icon, tinted 0xFF9C27B0, turning once every 1.5 s in a 40 px square while shown.
class SummarizingIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t turnMs = 1500;

    explicit SummarizingIndicator(TimeSource& time, QWidget* parent = nullptr);
    ~SummarizingIndicator() override;

    bool isTurning() const { return frames_ != 0; }
    // Degrees turned now.
    qreal angle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stop();
    const QPixmap& icon();

    TimeSource& time_;
    // Rendered once per pixel ratio: the icon turns every frame, its picture does not change.
    QPixmap icon_;
    TimeSource::TimerId frames_ = 0;
    std::int64_t startedMs_ = 0;
};

// Six grey bars standing in for a summary's lines while it is being written, `gap` px apart.
class SummarySkeletonBars : public QWidget {
public:
    SummarySkeletonBars(int gap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int gap_;
};

// The rounded box with the field border that both summary sheets draw around their bodies.
QFrame* summaryBorderedBox(const QString& name, QWidget* parent);

// Fills a result box with a vertically scrolling column (16 px margins) that starts with a
// SummaryView; returns the view, and the column in `column` for what follows it.
SummaryView* fillSummaryResultBox(QWidget* box, QVBoxLayout*& column);

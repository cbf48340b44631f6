#pragma once

#include <QWidget>

class EmptyStateView;

// "No Meeting Minute Found!", centred in the space it is given: a day or a month without
// minutes.
class MeetingMinuteEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteEmptyState(QWidget* parent = nullptr);

    EmptyStateView* view() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();

    EmptyStateView* view_ = nullptr;
};

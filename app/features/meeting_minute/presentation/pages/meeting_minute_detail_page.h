#pragma once

#include <QWidget>

class CommonAppBar;
class MeetingMinuteDetailPanel;
class ProviderContainer;

// Below desktop size: the selected minute's detail panel under the "Meeting Minutes" bar.
class MeetingMinuteDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteDetailPage(ProviderContainer& container, QWidget* parent = nullptr);

    CommonAppBar* appBar() const { return bar_; }
    MeetingMinuteDetailPanel* panel() const { return panel_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    CommonAppBar* bar_;
    MeetingMinuteDetailPanel* panel_;
};

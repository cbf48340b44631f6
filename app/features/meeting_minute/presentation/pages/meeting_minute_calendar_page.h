#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class CommonAppBar;
class MeetingMinuteMiniCalendar;
class MeetingMinuteViewToggle;
class ProviderContainer;
class QBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// The Meeting Minutes tab: the title with the templates action, the hint with the view
// toggle, the mini calendar and the active view (beside it on desktop, under it below).
class MeetingMinuteCalendarPage : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteCalendarPage(ProviderContainer& container, QWidget* parent = nullptr);

    bool isDesktopForm() const { return desktop_; }
    MeetingMinuteMiniCalendar* miniCalendar() const;
    MeetingMinuteViewToggle* viewToggle() const;
    // The day, week or month view shown now.
    QWidget* activeView() const { return activeView_; }
    // Null on desktop.
    CommonAppBar* appBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showActiveView();
    // After a change of theme or language: a view takes some colours and texts when built,
    // so the hidden views go now and the shown one once it is hidden.
    void outdateViews();
    void retranslate();
    void applyThemeColors();
    QWidget* buildHintAndToggle(bool asRow);

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    QPointer<QLabel> title_;
    QPointer<QLabel> hint_;
    QPointer<CommonAppBar> appBar_;
    QPointer<MeetingMinuteMiniCalendar> mini_;
    QPointer<MeetingMinuteViewToggle> toggle_;
    QPointer<QWidget> activeHost_;
    QPointer<QWidget> activeView_;
    // Day, week and month, each built when first shown and then kept: switching back only
    // shows it again.
    std::array<QPointer<QWidget>, 3> views_;
    bool activeOutdated_ = false;
    bool desktop_ = false;
    bool built_ = false;
};

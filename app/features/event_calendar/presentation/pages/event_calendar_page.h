#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CalendarController;
class CommonAppBar;
class DayWeekPanel;
class EventListWidget;
class MobileCalendarHeader;
class MonthCalendarWidget;
class ProviderContainer;
class QAbstractButton;
class QVBoxLayout;
struct EventCalendarDetail;

// The calendar section: the month grid, the selected day's events and a day or week panel on
// desktop sizes; the phone header with its strips and one view otherwise. Events open in the
// pop-up, the detail sheet and the create and edit sheet from here. Made anew on every visit:
// its state goes with it.
class EventCalendarPage : public QWidget {
    Q_OBJECT
public:
    // Which pop-up action is fetching the full event.
    enum class PopupFetchAction { detail, edit };

    explicit EventCalendarPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~EventCalendarPage() override;

    // The events whose local start falls on `day`, in list order.
    static QList<EventCalendarUiModel> eventsStartingOn(const QList<EventCalendarUiModel>& events,
                                                        QDate day);
    // The events whose local days, start to end, include `day`.
    static QList<EventCalendarUiModel> eventsCoveringDate(const QList<EventCalendarUiModel>& events,
                                                          QDate day);
    // "yyyy-MM-dd" from ten days before the month to ten days after its last day.
    static std::pair<QString, QString> rangeOfMonth(QDate month);

    void onDateTapped(QDate date);
    void onEventTapped(const EventCalendarUiModel& event);
    QCoro::Task<void> onDetailEvent(EventCalendarUiModel event);
    QCoro::Task<void> onEditEvent(EventCalendarUiModel event);
    QCoro::Task<void> onDeleteEvent(EventCalendarUiModel event);
    QCoro::Task<void> openCreateSheet();

    bool isDesktopArrangement() const { return desktop_; }
    CalendarController& controller() const { return *controller_; }
    std::optional<PopupFetchAction> pendingAction() const { return pendingAction_; }
    CommonAppBar* appBar() const { return appBar_; }
    QAbstractButton* createButton() const { return create_; }
    MonthCalendarWidget* monthCalendar() const { return month_; }
    EventListWidget* eventList() const { return list_; }
    DayWeekPanel* dayWeekPanel() const { return panel_; }
    MobileCalendarHeader* mobileHeader() const { return header_; }
    QWidget* monthStrip() const { return monthStrip_; }
    QWidget* yearStrip() const { return yearStrip_; }
    EventDetailPopup* popup() const { return popup_; }
    QWidget* popupLayer() const { return layer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bootstrap();
    QCoro::Task<void> subscribe();
    void fetchCurrentMonth();
    QCoro::Task<void> maybeOpenPendingEvent();
    void buildArrangement();
    QWidget* buildDesktopBody();
    QWidget* buildDesktopLeftPane(QWidget* parent);
    QWidget* buildMobileBody();
    MonthCalendarWidget* monthCalendar(QWidget* parent, bool isCompact, bool showHeader);
    void buildStrips();
    void refreshViews();
    void syncPopup();
    void placePopup();
    void showDayEventsSheet(QDate date, QList<EventCalendarUiModel> events);
    void showFetchError(const std::optional<QString>& message);
    QCoro::Task<void> openDetailSheet(EventCalendarDetail detail);
    const QList<EventCalendarUiModel>& loadedEvents() const;
    bool mayCreate();

    ProviderContainer& container_;
    std::unique_ptr<CalendarController> controller_;
    std::optional<PopupFetchAction> pendingAction_;
    bool desktop_ = true;
    bool built_ = false;
    int builtMode_ = -1;
    bool subscribed_ = false;

    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    CommonAppBar* appBar_ = nullptr;
    QAbstractButton* create_ = nullptr;
    MonthCalendarWidget* month_ = nullptr;
    EventListWidget* list_ = nullptr;
    DayWeekPanel* panel_ = nullptr;
    MobileCalendarHeader* header_ = nullptr;
    QVBoxLayout* stripSlot_ = nullptr;
    QWidget* monthStrip_ = nullptr;
    QWidget* yearStrip_ = nullptr;
    QPointer<QWidget> layer_;
    QPointer<EventDetailPopup> popup_;
    std::optional<QString> popupId_;
};

/*
 * Shows the calendar page and keeps its widgets in step with the providers. User input is mostly
 * written to the UI provider; the page listens to it and pushes the new state back into the
 * widgets through refreshViews() and syncPopup(). The page has a desktop and a mobile arrangement,
 * and buildArrangement() replaces the whole body when the other is needed. Event rows come from
 * the list provider, refetched when the displayed month changes. Coroutines that touch the page
 * after a wait hold a QPointer to it and check it first.
 */
#include "features/event_calendar/presentation/pages/event_calendar_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/toggle_app_drawer.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_chip_strip.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/choose_calendar_sheet.h"
#include "features/event_calendar/presentation/widgets/create_event_side_sheet.h"
#include "features/event_calendar/presentation/widgets/day_events_sheet.h"
#include "features/event_calendar/presentation/widgets/day_week_panel.h"
#include "features/event_calendar/presentation/widgets/event_detail_popup.h"
#include "features/event_calendar/presentation/widgets/event_detail_side_sheet.h"
#include "features/event_calendar/presentation/widgets/event_list_widget.h"
#include "features/event_calendar/presentation/widgets/mobile_calendar_header.h"
#include "features/event_calendar/presentation/widgets/month_calendar_widget.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCreateBrand = 0xFF1D2AA6;
constexpr QRgb kDeleteRed = 0xFFF44336;
constexpr auto kCreateIcon = "assets/svgs/event_create_icon.svg";
constexpr auto kCreatePermission = "create_event_calendar";
// From this height on, the desktop grid and the event list share the left pane 5 to 3 with 16
// between them; below it the pane scrolls and the grid gets kGridHeight. The two numbers fit
// together: (944 - 16) * 5 / 8 = 580, so the grid's share at the switch equals its fixed height.
// Change them together.
constexpr int kTallLeftPane = 944;
constexpr int kGridHeight = 580;

const AppLocalizations& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget);
}

// Days are compared in the machine's own time zone. At +06:30, an event at 20:00 UTC on the 9th
// starts at 02:30 on the 10th and belongs to the 10th. Comparing date() without the conversion
// would put it on the wrong day.
QDate localDay(const QDateTime& time) {
    return time.toLocalTime().date();
}

// Closes the pop-up on a tap anywhere but the card above it.
class PopupLayer : public QWidget {
public:
    PopupLayer(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("eventPopupLayer"));
        setAttribute(Qt::WA_NoSystemBackground);
        // Holds the keyboard while the pop-up is open: Escape closes it, Tab walks into it.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && onTap_) {
            event->accept();
            // Deferred for the same reason as the press below. The callback is copied into the
            // shot, so it does not depend on the member while it runs, and with the layer as
            // context Qt drops the shot if the layer is deleted first.
            QTimer::singleShot(0, this, [tap = onTap_] { tap(); });
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // An accepted press stops here; ignored, it would go on to the page underneath.
        event->accept();
        if (onTap_) {
            // Not from inside our own handler: the tap removes this layer.
            QTimer::singleShot(0, this, [tap = onTap_] { tap(); });
        }
    }

private:
    std::function<void()> onTap_;
};

} // namespace

EventCalendarPage::EventCalendarPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("eventCalendarPage"));
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    // The controller starts on the selected day, before any widget exists, because the month grid
    // made in buildArrangement() takes a reference to it.
    controller_ = std::make_unique<CalendarController>(localDay(ui.selectedDate));
    controller_->setSelectedDate(localDay(ui.selectedDate));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    // Listening keeps the page's providers alive exactly as long as the page.
    container_.listenWithPrevious(
        eventCalendarUiProvider, this,
        [this](const EventCalendarUiState& previous, const EventCalendarUiState& next) {
            // The month can change from either side. When the user moves the grid, the controller
            // already shows the new month and is left alone; when a button or strip changes the
            // state, the controller has to follow. Without the comparison a move of the grid would
            // be sent back to the grid.
            if (next.displayedMonth != previous.displayedMonth) {
                const QDate shown = localDay(next.displayedMonth);
                const QDate display = controller_->displayDate();
                if (!display.isValid() || display.year() != shown.year() ||
                    display.month() != shown.month()) {
                    controller_->setDisplayDate(shown);
                }
                // Compares year and month, not the whole value: going from 3 March to 20 March
                // changes the state but needs no new range, while March to April does. The year
                // counts too, or a jump from one March to the next would fetch nothing.
                if (previous.displayedMonth.isValid() &&
                    (localDay(previous.displayedMonth).year() != shown.year() ||
                     localDay(previous.displayedMonth).month() != shown.month())) {
                    fetchCurrentMonth();
                }
            }
            if (next.selectedDate != previous.selectedDate) {
                controller_->setSelectedDate(localDay(next.selectedDate));
            }
            refreshViews();
            syncPopup();
        },
        false, ui);
    container_.listen(eventListProvider, this, [this] { refreshViews(); });
    container_.listen(eventDetailFetcherProvider, this, [this] { syncPopup(); });
    // Only the mobile body depends on this mode, so a change on desktop rebuilds nothing; the mode
    // is read again when the mobile body is next built.
    container_.listen(calendarMobileViewModeProvider, this, [this] {
        if (!desktop_) {
            buildArrangement();
        }
    });
    container_.listen(monthStripOpenProvider, this, [this] { buildStrips(); });
    container_.listen(yearStripOpenProvider, this, [this] { buildStrips(); });
    container_.listen(pendingCalendarEventProvider, this, [this] {
        QCoro::Task<void> opening = maybeOpenPendingEvent();
        // Dropping a QCoro task does not cancel it: the coroutine runs on by itself. The same
        // holds for the other tasks started and then marked unused on this page, so the coroutine
        // has to watch for the page going away.
        Q_UNUSED(opening);
    });

    // Must be known before the build, which picks the body by it. The size may still change before
    // the page is shown; resizeEvent() then corrects the choice.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    buildArrangement();
    // After the first frame: the list's range, the socket, then a pending event.
    QTimer::singleShot(0, this, [this] {
        bootstrap();
        QCoro::Task<void> opening = maybeOpenPendingEvent();
        Q_UNUSED(opening);
    });
}

// Defined in this file because CalendarController is a complete type here, which the owning
// pointer needs in order to delete it.
EventCalendarPage::~EventCalendarPage() = default;

// For the list under the desktop grid: an event over several days appears on its first day only.
// Order is kept as loaded.
QList<EventCalendarUiModel>
EventCalendarPage::eventsStartingOn(const QList<EventCalendarUiModel>& events, QDate day) {
    QList<EventCalendarUiModel> shown;
    for (const EventCalendarUiModel& event : events) {
        if (localDay(event.start) == day) {
            shown.append(event);
        }
    }
    return shown;
}

// Both ends count: an event from the 9th to the 11th is found on the 9th, 10th and 11th. A date
// tap uses this one, so a day in the middle of a long event does not pass for empty.
QList<EventCalendarUiModel>
EventCalendarPage::eventsCoveringDate(const QList<EventCalendarUiModel>& events, QDate day) {
    QList<EventCalendarUiModel> shown;
    for (const EventCalendarUiModel& event : events) {
        if (localDay(event.start) <= day && day <= localDay(event.end)) {
            shown.append(event);
        }
    }
    return shown;
}

// Widens the month by ten days on each side, so events just outside it are loaded as well. March
// in a common year gives 19 February to 10 April. The last day is found by stepping back from the
// first of the next month, which handles every month length and leap years.
std::pair<QString, QString> EventCalendarPage::rangeOfMonth(QDate month) {
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    return {first.addDays(-10).toString(QStringLiteral("yyyy-MM-dd")),
            last.addDays(10).toString(QStringLiteral("yyyy-MM-dd"))};
}

const QList<EventCalendarUiModel>& EventCalendarPage::loadedEvents() const {
    return container_.read(eventListProvider).state().events;
}

// Asked anew at each call. The create buttons reflect the answer at the time the body was built,
// while a tap on an empty day asks at that moment.
bool EventCalendarPage::mayCreate() {
    PermissionWidgetRef permissions(container_, this, [] {});
    return permissions.hasPermission(QString::fromLatin1(kCreatePermission));
}

void EventCalendarPage::bootstrap() {
    // The list is fetched at once and does not wait for the socket, so events appear even when the
    // connection fails.
    fetchCurrentMonth();
    // No socket service (a container without the session's socket): nothing to subscribe to.
    if (!container_.read(reverbServiceProvider)) {
        return;
    }
    // The subscription waits for the connection attempt, whatever its outcome.
    if (!container_.read(reverbConnectionProvider).state().isLoading()) {
        QCoro::Task<void> subscribing = subscribe();
        Q_UNUSED(subscribing);
        return;
    }
    // The callback must be able to close the very subscription that is being created, so both
    // share it through this pointer, which is filled in by the assignment below.
    auto waiting = std::make_shared<ProviderSubscription>();
    *waiting =
        container_.listen(reverbConnectionProvider, [this, page = QPointer<EventCalendarPage>(this),
                                                     waiting](const AsyncValue<bool>& value) {
            if (value.isLoading() || !page || subscribed_) {
                return;
            }
            // Closed in a later turn of the event loop, not while the provider is still calling
            // this listener. The page is checked again because it may have gone in between.
            QTimer::singleShot(0, page, [page, waiting] {
                waiting->close();
                if (page) {
                    QCoro::Task<void> subscribing = page->subscribe();
                    Q_UNUSED(subscribing);
                }
            });
        });
}

QCoro::Task<void> EventCalendarPage::subscribe() {
    if (subscribed_) {
        co_return;
    }
    // Set before the first wait, so a second call that arrives while this one is suspended returns
    // early instead of subscribing twice.
    subscribed_ = true;
    const QString userId = container_.read(sessionProvider).state().userId();
    if (userId.isEmpty()) {
        co_return;
    }
    QPointer<EventCalendarPage> page(this);
    try {
        QCoro::Task<void> subscribing =
            container_.read(eventListProvider)
                .subscribeToSocket(container_.read(reverbServiceProvider), userId);
        co_await subscribing;
    } catch (...) {
        // A failed subscription ends the start; the list still shows what it fetched.
        if (page) {
            // Cleared so that a later call may try again; the page is checked first because the
            // wait may have outlived it.
            page->subscribed_ = false;
        }
    }
}

// Reads the month from the UI state, so the state must be updated before this is called. The rows
// do not come back here: the list provider changes, and its listener refreshes the views.
void EventCalendarPage::fetchCurrentMonth() {
    const auto [from, to] =
        rangeOfMonth(localDay(container_.read(eventCalendarUiProvider).state().displayedMonth));
    QCoro::Task<void> fetching = container_.read(eventListProvider).fetchEvents(from, to);
    Q_UNUSED(fetching);
}

// Runs once after construction and again on each change of the pending event. Whichever run finds
// an event takes it; the others find none and return.
QCoro::Task<void> EventCalendarPage::maybeOpenPendingEvent() {
    QPointer<EventCalendarPage> page(this);
    // A copy, not a reference: the provider is emptied a few lines down while the event is still
    // needed.
    const std::optional<PendingCalendarEvent> pending =
        container_.read(pendingCalendarEventProvider).state();
    if (!pending) {
        co_return;
    }
    // Emptied before the wait, so the same event is not opened twice. This change calls the
    // listener again, and that nested run finds nothing and ends. Clearing it after the fetch
    // would leave time for a second run to open it too.
    container_.read(pendingCalendarEventProvider).set(std::nullopt);
    // The calendar moves to the event's day before the detail is fetched, so the right day shows
    // during the wait and stays if the fetch fails.
    container_.read(eventCalendarUiProvider).goTo(pending->startsAt.toLocalTime());
    QCoro::Task<EventDetailFetchOutcome> fetching =
        container_.read(eventDetailFetcherProvider).fetch(pending->eventId);
    const EventDetailFetchOutcome outcome = co_await fetching;
    if (!page) {
        co_return;
    }
    if (!outcome.detail) {
        showFetchError(outcome.error);
        co_return;
    }
    QCoro::Task<void> showing = openDetailSheet(*outcome.detail);
    co_await showing;
}

QCoro::Task<void> EventCalendarPage::openDetailSheet(EventCalendarDetail detail) {
    QCoro::Task<void> showing =
        showEventDetailSheet(this, container_, std::move(detail), loadedEvents());
    co_await showing;
}

// Shared by failed fetches and failed deletions. A missing message and an empty one are treated
// alike and give the general error text, so the toast is not left blank.
void EventCalendarPage::showFetchError(const std::optional<QString>& message) {
    const AppLocalizations& texts = textsOf(this);
    AppToast::Options options;
    options.isError = true;
    AppToast::show(message && !message->isEmpty()
                       ? AppLocalizationsExt::resolve_api_error(texts, *message)
                       : texts.unexpected_error_occurred(),
                   options);
}

QCoro::Task<void> EventCalendarPage::openCreateSheet() {
    QCoro::Task<void> showing = showCreateEventSheet(this, container_, loadedEvents());
    co_await showing;
}

// Selects the day, then acts on what it holds. With events, mobile opens the day's sheet and
// desktop does nothing more, as its panel and list follow the selection. Without events, the
// create sheet opens for a user who may create; for others the tap only selects.
void EventCalendarPage::onDateTapped(QDate date) {
    container_.read(eventCalendarUiProvider).selectDate(date.startOfDay());
    const QList<EventCalendarUiModel> covering = eventsCoveringDate(loadedEvents(), date);
    if (!covering.isEmpty()) {
        if (!desktop_) {
            showDayEventsSheet(date, covering);
        }
        return;
    }
    if (mayCreate()) {
        QCoro::Task<void> opening = openCreateSheet();
        Q_UNUSED(opening);
    }
}

// Desktop only records the event in the UI state, and the listener's syncPopup() makes the card.
// Mobile puts the same card in a modal sheet and leaves that state untouched, which is why its
// buttons need their own closing steps.
void EventCalendarPage::onEventTapped(const EventCalendarUiModel& event) {
    if (desktop_) {
        container_.read(eventCalendarUiProvider).showPopup(event);
        return;
    }
    ModalSheetOptions options;
    options.isScrollControlled = true;
    options.backgroundColor = QColor(Qt::transparent);
    QPointer<EventCalendarPage> page(this);
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        this,
        [this, page, event](QWidget* sheet) -> QWidget* {
            QPointer<QWidget> holder(sheet);
            // Wraps an action so that the sheet is closed first and the page acts afterwards;
            // otherwise the detail sheet or the delete question would open with this sheet still
            // in place. Sheet and page are checked separately, since either may be gone by the
            // time a button is pressed.
            auto closeThen = [holder, page, event](auto action) {
                return [holder, page, event, action] {
                    if (holder) {
                        if (Navigator* navigator = Navigator::of(holder)) {
                            navigator->pop();
                        }
                    }
                    if (page) {
                        action(page.data(), event);
                    }
                };
            };
            EventDetailPopup::Actions actions;
            actions.onClose = [holder] {
                if (holder) {
                    if (Navigator* navigator = Navigator::of(holder)) {
                        navigator->pop();
                    }
                }
            };
            actions.onViewDetail =
                closeThen([](EventCalendarPage* p, const EventCalendarUiModel& e) {
                    QCoro::Task<void> task = p->onDetailEvent(e);
                    Q_UNUSED(task);
                });
            actions.onEdit = closeThen([](EventCalendarPage* p, const EventCalendarUiModel& e) {
                QCoro::Task<void> task = p->onEditEvent(e);
                Q_UNUSED(task);
            });
            actions.onDelete = closeThen([](EventCalendarPage* p, const EventCalendarUiModel& e) {
                QCoro::Task<void> task = p->onDeleteEvent(e);
                Q_UNUSED(task);
            });
            auto* popup = new EventDetailPopup(container_, event, std::move(actions), false, false,
                                               false, sheet);
            popup->fitInto(QSize(int(ScreenSizeUtil::getScreenWidth(this)),
                                 int(ScreenSizeUtil::getScreenHeight(this))));
            return popup;
        },
        options);
    Q_UNUSED(shown);
}

// Takes the shortest way to the detail sheet: a detail already loaded for this id is shown at
// once, otherwise it is fetched while the pop-up marks its button as busy. The pop-up closes only
// on success, so after an error the user can try again from it.
QCoro::Task<void> EventCalendarPage::onDetailEvent(EventCalendarUiModel event) {
    QPointer<EventCalendarPage> page(this);
    const AsyncValue<EventCalendarDetail>& loaded =
        container_.read(eventDetailByIdProvider(event.id)).state();
    if (loaded.hasValue()) {
        // Copied before the pop-up closes, because `loaded` refers to the provider's own state and
        // must not be relied on once other providers change.
        EventCalendarDetail detail = loaded.value();
        container_.read(eventCalendarUiProvider).closePopup();
        QCoro::Task<void> showing = openDetailSheet(std::move(detail));
        co_await showing;
        co_return;
    }
    // One fetch at a time: the fetcher has a single loading flag, and pendingAction_ remembers a
    // single button. A tap during a fetch, even for another event, is ignored.
    if (container_.read(eventDetailFetcherProvider).state().isLoading) {
        co_return;
    }
    // Set before the fetch starts. The fetcher reports only that it is loading; this tells
    // syncPopup() which of the two buttons to mark when that report arrives.
    pendingAction_ = PopupFetchAction::detail;
    syncPopup();
    QCoro::Task<EventDetailFetchOutcome> fetching =
        container_.read(eventDetailFetcherProvider).fetch(event.id);
    const EventDetailFetchOutcome outcome = co_await fetching;
    if (!page) {
        co_return;
    }
    // Reset on success and failure alike, and before either is handled, so no button stays marked
    // after the fetch.
    pendingAction_.reset();
    syncPopup();
    if (!outcome.detail) {
        showFetchError(outcome.error);
        co_return;
    }
    container_.read(eventCalendarUiProvider).closePopup();
    QCoro::Task<void> showing = openDetailSheet(*outcome.detail);
    co_await showing;
}

// Follows the same steps as onDetailEvent(), but does not look for a detail that is already
// loaded: the form is filled from what the fetcher returns for this tap.
QCoro::Task<void> EventCalendarPage::onEditEvent(EventCalendarUiModel event) {
    QPointer<EventCalendarPage> page(this);
    if (container_.read(eventDetailFetcherProvider).state().isLoading) {
        co_return;
    }
    pendingAction_ = PopupFetchAction::edit;
    syncPopup();
    QCoro::Task<EventDetailFetchOutcome> fetching =
        container_.read(eventDetailFetcherProvider).fetch(event.id);
    const EventDetailFetchOutcome outcome = co_await fetching;
    if (!page) {
        co_return;
    }
    pendingAction_.reset();
    syncPopup();
    if (!outcome.detail) {
        showFetchError(outcome.error);
        co_return;
    }
    container_.read(eventCalendarUiProvider).closePopup();
    QCoro::Task<void> showing =
        showCreateEventSheet(this, container_, loadedEvents(), *outcome.detail);
    co_await showing;
}

// Waits twice, for the user's answer and then for the server's, and checks the page after each.
// Nothing is sent unless the user confirms. The pop-up closes before the request, so a failure
// shows as a toast over the plain calendar.
QCoro::Task<void> EventCalendarPage::onDeleteEvent(EventCalendarUiModel event) {
    QPointer<EventCalendarPage> page(this);
    const AppLocalizations& texts = textsOf(this);
    CommonConfirmDialogOptions options;
    options.title = texts.eventCalendarTexts().ec_delete_event_title();
    options.message = texts.eventCalendarTexts().ec_delete_event_body();
    options.confirmText = texts.delete_item();
    options.cancelText = texts.cancel();
    options.titleColor = QColor::fromRgba(kDeleteRed);
    options.confirmBgColor = QColor::fromRgba(kDeleteRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    if (!confirmed || !page) {
        co_return;
    }
    container_.read(eventCalendarUiProvider).closePopup();
    QCoro::Task<CancelSeriesOutcome> cancelling =
        container_.read(eventDeleteProvider).cancelSeries(event.id);
    const CancelSeriesOutcome outcome = co_await cancelling;
    if (!page) {
        co_return;
    }
    if (outcome.success) {
        AppToast::Options done;
        done.isSuccess = true;
        // The texts are looked up again rather than taken from `texts`, since the language may
        // have changed during the waits.
        AppToast::show(textsOf(this).eventCalendarTexts().ec_event_deleted(), done);
        co_return;
    }
    showFetchError(outcome.error);
}

// Lists one day's events on mobile. Tapping a row closes this sheet before onEventTapped() opens
// the next, so the two do not stack. The events are those loaded at the time of the tap; the sheet
// is not refreshed from here.
void EventCalendarPage::showDayEventsSheet(QDate date, QList<EventCalendarUiModel> events) {
    QPointer<EventCalendarPage> page(this);
    // The sheet's actions need the sheet: it is known once made.
    auto held = std::make_shared<QPointer<QWidget>>();
    auto close = [held] {
        if (*held) {
            if (Navigator* navigator = Navigator::of(*held)) {
                navigator->pop();
            }
        }
    };
    auto* sheet =
        new DayEventsSheet(date, events, close, [page, close](const EventCalendarUiModel& event) {
            close();
            if (page) {
                page->onEventTapped(event);
            }
        });
    *held = sheet;
    BottomSheetOptions options;
    options.heightFactor = 0.6;
    QCoro::Task<QVariant> shown = AppSideSheet::bottom(this, sheet, options);
    Q_UNUSED(shown);
}

// Replaces the whole body, for a change of size class, mobile mode or language. The pop-up layer
// is a child of the page and not of content_, so it outlives the swap, and syncPopup() then
// decides whether it stays.
void EventCalendarPage::buildArrangement() {
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        // Hidden now but deleted later, because the rebuild can start from a signal or callback of
        // a widget inside the old body.
        content_->deleteLater();
    }
    // Each body makes only some of these widgets. Clearing them all first lets refreshViews() tell
    // by a null pointer what is absent, and keeps it off widgets awaiting deletion.
    appBar_ = nullptr;
    create_ = nullptr;
    month_ = nullptr;
    list_ = nullptr;
    panel_ = nullptr;
    header_ = nullptr;
    stripSlot_ = nullptr;
    monthStrip_ = yearStrip_ = nullptr;
    content_ = desktop_ ? buildDesktopBody() : buildMobileBody();
    builtMode_ = int(container_.read(calendarMobileViewModeProvider).state());
    column_->addWidget(content_);
    built_ = true;
    // The bodies are built with empty event lists; this call gives them their rows, and on mobile
    // puts the create button in its place.
    refreshViews();
    syncPopup();
}

// Makes the grid for both arrangements. Its buttons and swipes change only the UI state, and the
// page's listener then moves the controller and fetches. Event taps are connected on desktop only.
MonthCalendarWidget* EventCalendarPage::monthCalendar(QWidget* parent, bool isCompact,
                                                      bool showHeader) {
    MonthCalendarWidget::Callbacks callbacks;
    QPointer<EventCalendarPage> page(this);
    callbacks.onDateTap = [this](QDate date) { onDateTapped(date); };
    callbacks.onToday = [this] { container_.read(eventCalendarUiProvider).goToToday(); };
    callbacks.onPrevious = [this] {
        container_.read(eventCalendarUiProvider).navigateToPreviousMonth();
    };
    callbacks.onNext = [this] { container_.read(eventCalendarUiProvider).navigateToNextMonth(); };
    callbacks.onVisibleMonthChanged = [this](QDate month) {
        container_.read(eventCalendarUiProvider).setDisplayedMonth(month.startOfDay());
    };
    if (desktop_) {
        callbacks.onEventTap = [this](const EventCalendarUiModel& event) { onEventTapped(event); };
    }
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    return new MonthCalendarWidget(*controller_, container_.timeSource(),
                                   localDay(ui.displayedMonth), isCompact, showHeader,
                                   std::move(callbacks), parent);
}

QWidget* EventCalendarPage::buildDesktopBody() {
    const AppLocalizations& texts = textsOf(this);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the left pane, which subtracts the bar's height to choose its layout.
    appBar_ = new CommonAppBar(texts.eventCalendarTexts().ec_calendar(), body);
    appBar_->setIsMainTab(true);
    if (mayCreate()) {
        auto* icon = new CommonSvg(QString::fromLatin1(kCreateIcon), 20, 20, Qt::white);
        CommonButton* button = CommonButton::square(
            icon,
            [this] {
                QCoro::Task<void> opening = openCreateSheet();
                Q_UNUSED(opening);
            },
            appBar_, 40);
        button->setObjectName(QStringLiteral("eventCalendarCreate"));
        button->setBgColor(QColor::fromRgba(kCreateBrand));
        button->setAccessibleName(texts.eventCalendarTexts().ec_create_event());
        button->setToolTip(texts.eventCalendarTexts().ec_create_event());
        create_ = button;
        appBar_->setActions({button});
    }
    column->addWidget(appBar_);
    auto* row = new QWidget(body);
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(16, 16, 16, 16);
    columns->setSpacing(16);
    columns->addWidget(buildDesktopLeftPane(row), 6);

    DayWeekPanelInputs inputs;
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    inputs.focusDate = localDay(ui.selectedDate);
    inputs.isDayView = ui.isDayView;
    inputs.isDesktop = true;
    panel_ = new DayWeekPanel(container_.timeSource(), std::move(inputs), row);
    columns->addWidget(panel_, 3);
    column->addWidget(row, 1);
    return body;
}

QWidget* EventCalendarPage::buildDesktopLeftPane(QWidget* parent) {
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    const auto onEventTap = [this](const EventCalendarUiModel& event) { onEventTapped(event); };
    // What is left for the pane: the page height less the app bar and the row's margins, 16 above
    // and 16 below.
    const int available = height() - (appBar_ ? appBar_->sizeHint().height() : 0) - 32;
    if (available >= kTallLeftPane) {
        auto* pane = new QWidget(parent);
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        month_ = monthCalendar(pane, false, true);
        column->addWidget(month_, 5);
        auto* scroll = new QScrollArea(pane);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        list_ = new EventListWidget(localDay(ui.selectedDate), {}, onEventTap);
        scroll->setWidget(list_);
        column->addWidget(scroll, 3);
        return pane;
    }
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("eventCalendarLeftScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    month_ = monthCalendar(pane, false, true);
    // Inside a scroll area there is no given height to divide by stretch, so the grid needs one of
    // its own; the list below takes what its rows need.
    month_->setFixedHeight(kGridHeight);
    column->addWidget(month_);
    list_ = new EventListWidget(localDay(ui.selectedDate), {}, onEventTap, pane);
    column->addWidget(list_);
    column->addStretch();
    scroll->setWidget(pane);
    return scroll;
}

QWidget* EventCalendarPage::buildMobileBody() {
    const CalendarViewMode mode = container_.read(calendarMobileViewModeProvider).state();
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MobileCalendarHeader::Callbacks callbacks;
    callbacks.onMenu = [this] { toggleAppDrawer(this, &container_); };
    // At most one strip is open, so the other is closed before this one is toggled. With the year
    // strip open, a tap on the month label swaps it for the month strip, and a second tap closes
    // that. Each change reaches buildStrips() through the listeners.
    callbacks.onMonthLabel = [this] {
        container_.read(yearStripOpenProvider).set(false);
        ValueNotifier<bool>& month = container_.read(monthStripOpenProvider);
        month.set(!month.state());
    };
    callbacks.onYearLabel = [this] {
        container_.read(monthStripOpenProvider).set(false);
        ValueNotifier<bool>& year = container_.read(yearStripOpenProvider);
        year.set(!year.state());
    };
    callbacks.onViewMode = [this] {
        QCoro::Task<void> choosing = showChooseCalendarSheet(this, container_);
        Q_UNUSED(choosing);
    };
    // The month view can show a month other than the selected day's, so its header follows the
    // displayed month; the day and week views follow the selected day.
    const QDate headerDate =
        localDay(mode == CalendarViewMode::monthly ? ui.displayedMonth : ui.selectedDate);
    header_ = new MobileCalendarHeader(headerDate, mode, std::move(callbacks), body);
    column->addWidget(header_);
    stripSlot_ = new QVBoxLayout;
    stripSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(stripSlot_);
    if (mode == CalendarViewMode::monthly) {
        month_ = monthCalendar(body, true, false);
        column->addWidget(month_, 1);
    } else {
        DayWeekPanelInputs inputs;
        inputs.focusDate = localDay(ui.selectedDate);
        inputs.isDayView = mode == CalendarViewMode::daily;
        inputs.isDesktop = false;
        panel_ = new DayWeekPanel(container_.timeSource(), std::move(inputs), body);
        column->addWidget(panel_, 1);
    }
    if (mayCreate()) {
        auto* icon = new CommonSvg(QString::fromLatin1(kCreateIcon), 24, 24, Qt::white);
        // Belongs to no layout, so that it floats over the content; refreshViews() sizes and
        // places it.
        auto* fab = new CommonFloatingActionButton(
            [this] {
                QCoro::Task<void> opening = openCreateSheet();
                Q_UNUSED(opening);
            },
            icon, body);
        fab->setObjectName(QStringLiteral("eventCalendarCreate"));
        fab->setAccessibleName(textsOf(this).eventCalendarTexts().ec_create_event());
        create_ = fab;
    }
    // Needs stripSlot_, and brings back a strip that was open before the rebuild, since the open
    // flags live in providers and not in the widgets.
    buildStrips();
    return body;
}

void EventCalendarPage::buildStrips() {
    if (desktop_ || !stripSlot_) {
        return;
    }
    // The old strip goes first in every case. It is deleted later, because a tap on one of its
    // chips leads here through the open flag while the strip's own callback is still running.
    for (QWidget** strip : {&monthStrip_, &yearStrip_}) {
        if (*strip) {
            stripSlot_->removeWidget(*strip);
            (*strip)->hide();
            (*strip)->deleteLater();
            *strip = nullptr;
        }
    }
    const CalendarViewMode mode = container_.read(calendarMobileViewModeProvider).state();
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    const QDate h =
        localDay(mode == CalendarViewMode::monthly ? ui.displayedMonth : ui.selectedDate);
    if (container_.read(monthStripOpenProvider).state()) {
        monthStrip_ = new MonthStrip(h.month(), [this, h](int month) {
            // Goes to the first of the month, a day that every month has; keeping the 31st would
            // give an invalid date in April. The year strip does the same, which also covers 29
            // February.
            container_.read(eventCalendarUiProvider).goTo(QDate(h.year(), month, 1).startOfDay());
            container_.read(monthStripOpenProvider).set(false);
        });
        stripSlot_->addWidget(monthStrip_);
    } else if (container_.read(yearStripOpenProvider).state()) {
        QList<int> years;
        // Sixteen years, both ends included: around 2030 the strip runs from 2025 to 2040.
        for (int year = h.year() - 5; year <= h.year() + 10; ++year) {
            years.append(year);
        }
        yearStrip_ = new YearStrip(years, h.year(), [this, h](int year) {
            container_.read(eventCalendarUiProvider).goTo(QDate(year, h.month(), 1).startOfDay());
            container_.read(yearStripOpenProvider).set(false);
        });
        stripSlot_->addWidget(yearStrip_);
    }
}

// Pushes the current state into whichever widgets the present body has. It only reads providers,
// so it can run after any change and more than once in a row. Before the first build there is
// nothing to fill, and it returns.
void EventCalendarPage::refreshViews() {
    if (!built_) {
        return;
    }
    const EventCalendarUiState& ui = container_.read(eventCalendarUiProvider).state();
    const QList<EventCalendarUiModel>& events = loadedEvents();
    const QDate selected = localDay(ui.selectedDate);
    if (month_) {
        month_->setShownMonth(localDay(ui.displayedMonth));
        month_->setEvents(events);
    }
    if (list_) {
        list_->setDay(selected, eventsStartingOn(events, selected));
    }
    if (panel_) {
        // The inputs are replaced as a whole, so the callbacks must be set again each time;
        // leaving one out here would remove it from the panel.
        DayWeekPanelInputs inputs;
        inputs.focusDate = selected;
        inputs.events = events;
        inputs.onEventTap = [this](const EventCalendarUiModel& event) { onEventTapped(event); };
        inputs.onDateChanged = [this](QDate date) {
            container_.read(eventCalendarUiProvider).selectDate(date.startOfDay());
        };
        if (desktop_) {
            inputs.isDayView = ui.isDayView;
            inputs.isDesktop = true;
            inputs.onToggleView = [this](bool isDayView) {
                container_.read(eventCalendarUiProvider).toggleView(isDayView);
            };
        } else {
            const CalendarViewMode mode = container_.read(calendarMobileViewModeProvider).state();
            inputs.isDayView = mode == CalendarViewMode::daily;
            inputs.isDesktop = false;
            // On mobile the choice between day and week comes from the view mode provider, so the
            // panel's own toggle has no effect.
            inputs.onToggleView = [](bool) {};
            const SessionState& session = container_.read(sessionProvider).state();
            inputs.caption = session.user ? session.user->name : QString();
        }
        panel_->setInputs(std::move(inputs));
    }
    if (header_) {
        const CalendarViewMode mode = container_.read(calendarMobileViewModeProvider).state();
        header_->setMode(mode);
        header_->setDate(
            localDay(mode == CalendarViewMode::monthly ? ui.displayedMonth : ui.selectedDate));
    }
    if (create_ && !desktop_) {
        create_->adjustSize();
        // Keeps 16 from the right and bottom edges: on a page 400 wide, a button 56 wide sits at x
        // = 328. No layout does this, so it is repeated on each resize.
        create_->move(width() - create_->width() - 16, height() - create_->height() - 16);
        create_->raise();
    }
}

// Makes the desktop pop-up match the UI state: remove it, update it or build it anew. Both a state
// change and a change in the fetcher's loading lead here, so it must cope with being called when
// nothing differs.
void EventCalendarPage::syncPopup() {
    const std::optional<EventCalendarUiModel>& shown =
        container_.read(eventCalendarUiProvider).state().popupEvent;
    const bool loading = container_.read(eventDetailFetcherProvider).state().isLoading;
    const bool openingDetail = loading && pendingAction_ == PopupFetchAction::detail;
    const bool openingEdit = loading && pendingAction_ == PopupFetchAction::edit;
    if (!desktop_ || !shown) {
        if (layer_) {
            layer_->hide();
            layer_->deleteLater();
        }
        // The layer is deleted later, so its pointer may outlast this call. Without an id, the
        // test below cannot match, and a pop-up reopened at once gets a new layer instead of the
        // dying one.
        popupId_.reset();
        return;
    }
    // The same card is kept and only its busy marks change; a rebuild would take the focus back to
    // the layer. When the event itself no longer compares equal, the card is rebuilt, because its
    // buttons hold a copy of the old one.
    if (layer_ && popup_ && popupId_ == shown->id && popup_->event() == *shown) {
        popup_->setOpening(openingDetail, openingEdit);
        return;
    }
    if (layer_) {
        layer_->hide();
        layer_->deleteLater();
    }
    layer_ =
        new PopupLayer([this] { container_.read(eventCalendarUiProvider).closePopup(); }, this);
    layer_->setGeometry(rect());
    EventDetailPopup::Actions actions;
    // Copied for the buttons, since `shown` refers to the provider's state, which is emptied when
    // the pop-up closes.
    const EventCalendarUiModel event = *shown;
    actions.onClose = [this] { container_.read(eventCalendarUiProvider).closePopup(); };
    actions.onViewDetail = [this, event] {
        QCoro::Task<void> task = onDetailEvent(event);
        Q_UNUSED(task);
    };
    actions.onEdit = [this, event] {
        QCoro::Task<void> task = onEditEvent(event);
        Q_UNUSED(task);
    };
    actions.onDelete = [this, event] {
        QCoro::Task<void> task = onDeleteEvent(event);
        Q_UNUSED(task);
    };
    popup_ = new EventDetailPopup(container_, event, std::move(actions), openingDetail, openingEdit,
                                  true, layer_);
    popupId_ = event.id;
    // Placed before it is shown, so the card does not appear in a corner first and then jump.
    placePopup();
    layer_->show();
    layer_->raise();
    layer_->setFocus(Qt::PopupFocusReason);
}

void EventCalendarPage::placePopup() {
    if (!layer_ || !popup_) {
        return;
    }
    layer_->setGeometry(rect());
    popup_->fitInto(size());
    // Alignment (-0.33, 0.66) of the page: left of centre, towards the bottom.
    const double x = (width() - popup_->width()) / 2.0 * (1 - 0.33);
    // With a page of 1210 by 810 and a card of 400 by 300, x is 405 * 0.67 = 271 and y is 255 *
    // 1.66 = 423, fractions dropped. A card larger than the page would give negative values; the
    // floor of 0 keeps its top left corner in view.
    const double y = (height() - popup_->height()) / 2.0 * (1 + 0.66);
    popup_->move(int(std::max(0.0, x)), int(std::max(0.0, y)));
}

void EventCalendarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    const bool tall = height() - 56 - 32 >= kTallLeftPane;
    // The old height shows whether this resize crossed the limit: 1032 - 56 - 32 is exactly 944
    // and counts as tall, 1031 does not. Only a crossing, or a change between desktop and mobile,
    // rebuilds the body; other resizes just move what floats.
    const bool wasTall = event->oldSize().height() - 56 - 32 >= kTallLeftPane;
    if (desktop != desktop_ || (desktop && tall != wasTall)) {
        desktop_ = desktop;
        buildArrangement();
    }
    refreshViews();
    placePopup();
}

void EventCalendarPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && built_) {
        // The texts are read while a body is built, so a new language needs a new body. It is
        // built in a later turn, once the delivery of this event is over, and several such events
        // in a row each cause a rebuild.
        QTimer::singleShot(0, this, [this] { buildArrangement(); });
    }
}

/*
 * Shows one card's change log between an optional start and end date. The two dates sit in
 * providers of their own, and a derived provider combines them with the card's full log and
 * filters it in memory. Control runs in a loop: a filter's callback writes the date to its
 * provider, and the provider's listeners then set the picker and deliver a newly narrowed list,
 * from which the cards are rebuilt. The filters and the list widget have to exist before those
 * listeners are registered, because the callbacks use them directly.
 */
#include "features/expense_approver/presentation/sheets/expense_edit_history_side_sheet.h"

#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/views/async_value_widget.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "features/expense_approver/presentation/widgets/expense_history_card.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/expense_approver_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTime>
#include <QVBoxLayout>

const NotifierProvider<ValueNotifier<std::optional<QDate>>>
    expenseHistoryStartProvider({.name = "expenseHistoryStart", .autoDispose = true});
const NotifierProvider<ValueNotifier<std::optional<QDate>>>
    expenseHistoryEndProvider({.name = "expenseHistoryEnd", .autoDispose = true});

namespace expense_history_rules {

// Both bounds are inclusive, a missing bound leaves its side open, and the order of the entries is
// kept. With start and end both on 5 May, entries from 00:00:00 to 23:59:59 of that day stay. A
// start later than the end leaves just the undated entries.
QList<ExpenseChangeLogEntry> withinRange(const QList<ExpenseChangeLogEntry>& entries,
                                         std::optional<QDate> start, std::optional<QDate> end) {
    // QDateTime built from a date and a time means local time, and QDateTime compares by instant,
    // so an entry stamped in UTC is still measured against the user's own day.
    const std::optional<QDateTime> from =
        start ? std::optional<QDateTime>(QDateTime(*start, QTime(0, 0))) : std::nullopt;
    const std::optional<QDateTime> until =
        end ? std::optional<QDateTime>(QDateTime(*end, QTime(23, 59, 59))) : std::nullopt;
    QList<ExpenseChangeLogEntry> shown;
    for (const ExpenseChangeLogEntry& entry : entries) {
        // The check on createdAt comes first, so an undated entry is never dereferenced and falls
        // through to the append.
        if (entry.createdAt &&
            ((from && *entry.createdAt < *from) || (until && *entry.createdAt > *until))) {
            continue;
        }
        shown.append(entry);
    }
    return shown;
}

} // namespace expense_history_rules

const ProviderFamily<AsyncValue<QList<ExpenseChangeLogEntry>>, ExpenseApproverRow>
    expenseVisibleChangeLogProvider(
        [](Ref& ref, const ExpenseApproverRow& row) {
            // The dates are watched ahead of the early return below, so the provider depends on
            // them even while the log has nothing to narrow.
            const std::optional<QDate> start = ref.watch(expenseHistoryStartProvider).state();
            const std::optional<QDate> end = ref.watch(expenseHistoryEndProvider).state();
            AsyncValue<QList<ExpenseChangeLogEntry>> log =
                ref.watch(expenseChangeLogProvider(row)).state();
            // A first load or a failure goes through as it is; value() is read only past this
            // point.
            if (!log.hasValue() || log.hasError()) {
                return log;
            }
            AsyncValue<QList<ExpenseChangeLogEntry>> narrowed =
                AsyncValue<QList<ExpenseChangeLogEntry>>::data(
                    expense_history_rules::withinRange(log.value(), start, end));
            // data() describes a finished load, so the loading mark of the source is put back
            // while the log reloads. Otherwise the list would look settled too early.
            return log.isLoading() ? narrowed.toLoading() : narrowed;
        },
        {.name = "expenseVisibleChangeLog", .autoDispose = true});

// The container is kept by reference and has to outlive the sheet, while the row is the sheet's
// own copy.
ExpenseEditHistorySideSheet::ExpenseEditHistorySideSheet(ProviderContainer& container,
                                                         ExpenseApproverRow row, QWidget* parent)
    : QWidget(parent), container_(container), row_(std::move(row)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // Held by the sheet so that the range lives exactly as long as it.
    startSub_ = container_.listen(expenseHistoryStartProvider, [] {});
    endSub_ = container_.listen(expenseHistoryEndProvider, [] {});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    // The navigator is looked up at the click, not now, since the sheet may not be placed in a
    // window yet. Without a navigator the click does nothing.
    header_ = new ExpenseSheetHeader(
        texts.action_edit_history(),
        [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        },
        this);
    column->addWidget(header_);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    // The filter starts without a date and its callbacks touch only the provider. The picker gets
    // its value back through the listener below, so the provider stays the single source of the
    // date.
    start_ = new ExpenseDateFilter(
        texts.report_range_start_date(), texts.report_picker_select_date(), std::nullopt,
        [this](QDate day) { container_.read(expenseHistoryStartProvider).set(day); },
        [this] { container_.read(expenseHistoryStartProvider).set(std::nullopt); }, this);
    end_ = new ExpenseDateFilter(
        texts.company_filter_end_date(), texts.report_picker_select_date(), std::nullopt,
        [this](QDate day) { container_.read(expenseHistoryEndProvider).set(day); },
        [this] { container_.read(expenseHistoryEndProvider).set(std::nullopt); }, this);
    dates->addWidget(start_, 1);
    dates->addWidget(end_, 1);
    column->addLayout(dates);

    list_ = new AsyncValueWidget(this);
    list_->setSkipLoadingOnRefresh(true);
    list_->setSkipLoadingOnReload(true);
    column->addWidget(list_, 1);

    // Clearing a date arrives here as an empty optional, and it also covers a date set by other
    // code than the filter.
    container_.listen(expenseHistoryStartProvider, this,
                      [this](const std::optional<QDate>& day) { start_->picker()->setValue(day); });
    container_.listen(expenseHistoryEndProvider, this,
                      [this](const std::optional<QDate>& day) { end_->picker()->setValue(day); });
    // The only place that gives the list its content. Each new narrowed value comes through here,
    // whether a date or the log changed.
    container_.listen(
        expenseVisibleChangeLogProvider(row_), this,
        [this](const AsyncValue<QList<ExpenseChangeLogEntry>>& entries) {
            list_->setValue<QList<ExpenseChangeLogEntry>>(
                entries,
                [this](const QList<ExpenseChangeLogEntry>& shown) { return buildEntries(shown); });
        },
        true);
}

ExpenseEditHistorySideSheet::~ExpenseEditHistorySideSheet() = default;

// Builds the whole content anew for each list instead of updating cards in place. The returned
// widget has no parent yet; the list widget that asked for it puts it in place.
QWidget* ExpenseEditHistorySideSheet::buildEntries(const QList<ExpenseChangeLogEntry>& entries) {
    // Cleared before the empty case returns, so that cards() never reports cards of the previous
    // list beside the empty message.
    cards_.clear();
    if (entries.isEmpty()) {
        auto* empty = new QLabel(AppLocalizations::orEnglish(this)
                                     .expenseApproverTexts()
                                     .expense_approver_no_edit_history());
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The sheet's surface shows through the scrolled cards.
    scroll->viewport()->setAutoFillBackground(false);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The host is the parent of the cards and deletes them with itself; cards_ holds plain
    // pointers and owns nothing.
    for (const ExpenseChangeLogEntry& entry : entries) {
        auto* card = new ExpenseHistoryCard(entry, host);
        cards_.append(card);
        column->addWidget(card);
    }
    // The stretch takes the spare height, so a few cards stay at the top instead of spreading over
    // the view.
    column->addStretch(1);
    scroll->setWidget(host);
    // setWidget() makes it paint its own background.
    host->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

// The row is taken by value, so the coroutine owns it. The container is a reference and has to
// stay valid for as long as the sheet is open.
QCoro::Task<void> showExpenseEditHistorySideSheet(ProviderContainer& container, QWidget* context,
                                                  ExpenseApproverRow row) {
    auto* sheet = new ExpenseEditHistorySideSheet(container, std::move(row));
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 520 : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

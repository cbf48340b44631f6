/*
 * Builds the widgets once in the constructor and then lets provider listeners drive them. Tab,
 * search and filter input goes to the query provider; its changes flow back into the tab and
 * filter, and each card result is turned into new card widgets. Archive and restore pass through
 * runAction to the action provider, which calls back into ask for the user's answer and reports
 * through onActionState as busy marks and toasts. The last seen messages are kept so that one
 * outcome is told once.
 */
#include "features/expense_approver/presentation/offered/expenses_approver_page.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/async_value_widget.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/pages/expense_approver_card.h"
#include "features/expense_approver/presentation/sheets/confirm_expense_update_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_approver_form_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_edit_history_side_sheet.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/expense_approver_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace {

// A tab index is turned into a status through this table, while int(status) is used as the index
// the other way round. The order here, the enum values and the labels given to the tab bar must
// therefore agree.
constexpr ExpenseApproverStatus kExpenseTabs[] = {ExpenseApproverStatus::active,
                                                  ExpenseApproverStatus::archived};

} // namespace

ExpensesApproverPage::ExpensesApproverPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // Decided once, here: margins, row direction and field widths below are not worked out again
    // when the window is resized.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    // These two callbacks do nothing; the real reactions are registered at the end of the
    // constructor. What counts is the subscription, held as a member as long as the page exists.
    querySub_ = container_.listen(expenseApproverQueryProvider, [] {});
    actionSub_ = container_.listen(expenseApproverActionProvider, [] {});
    const ExpenseApproverQuery& query = container_.read(expenseApproverQueryProvider).state();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(desktop ? 24 : 16, 16, desktop ? 24 : 16, 16);
    column->setSpacing(16);
    header_ = new ExpenseApproverPageHeader(
        [this] {
            // A QCoro task starts at once and runs on after its handle is destroyed, so dropping
            // the local at the end of the lambda does not close the sheet.
            QCoro::Task<void> shown =
                showExpenseApproverFormSideSheet(container_, this, std::nullopt);
            Q_UNUSED(shown);
        },
        desktop, this);
    column->addWidget(header_);

    auto* centred = new QWidget(this);
    centred->setMaximumWidth(1000);
    auto* body = new QVBoxLayout(centred);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    auto* filterRow = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    filterRow->setSpacing(12);
    // The tab and the search text start from the query's present state, so the page opens on what
    // the query already holds.
    tabs_ = new TabController(2, int(query.status), this);
    tabBar_ = new CommonTabBar(
        tabs_, {texts.expenseApproverTexts().expense_approver_active_tab(), texts.archive_action()},
        {}, centred);
    filterRow->addWidget(tabBar_, 1);
    search_ = new CommonSearchField(centred, &container_.timeSource());
    search_->setText(query.search);
    search_->setDebounce(std::chrono::milliseconds(kSearchDebounceMs));
    search_->setOnChanged([this](const QString& text) {
        container_.read(expenseApproverQueryProvider).search(text);
    });
    search_->setOnClear([this] {
        search_->setText(QString());
        container_.read(expenseApproverQueryProvider).search(QString());
    });
    if (desktop) {
        search_->setFieldWidth(347);
    }
    filterRow->addWidget(search_);
    filter_ = new CommonSelectDropdown(centred);
    filter_->setHint(texts.expenseApproverTexts().expense_approver_approver());
    if (desktop) {
        filter_->setFieldWidth(232);
    }
    // The entry with an empty id is the one refreshFilter puts first for all approvers; it becomes
    // no filter rather than a filter on an empty id.
    filter_->setOnChanged([this](const CommonSelectOption& option) {
        container_.read(expenseApproverQueryProvider)
            .filterByApprover(option.id.isEmpty() ? std::nullopt
                                                  : std::optional<QString>(option.id));
    });
    filterRow->addWidget(filter_);
    body->addLayout(filterRow);
    list_ = new AsyncValueWidget(centred);
    list_->setSkipLoadingOnRefresh(true);
    list_->setOnRetry([this] { container_.invalidate(expenseApproverCardsProvider); });
    body->addWidget(list_, 1);
    // Centred and at most 1000 wide; the stretches take what is left.
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    // With 100 against 1 on either side the body gets nearly all the width below its limit: of 816
    // pixels about 800. At 1400 it stops at 1000 and each side gets about 200.
    centring->addWidget(centred, 100);
    centring->addStretch(1);
    column->addLayout(centring, 1);

    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        // The range check keeps an index without a status from reading past the table.
        if (index >= 0 && index < int(std::size(kExpenseTabs))) {
            container_.read(expenseApproverQueryProvider).selectTab(kExpenseTabs[index]);
        }
    });
    container_.listen(expenseApproverQueryProvider, this, [this](const ExpenseApproverQuery& q) {
        // Remembered until the cards have finished loading, so the list can tell a new query from
        // a plain refresh of the same one.
        queryChanged_ = true;
        // Brings the tab in line when the status was changed elsewhere. The comparison skips a tab
        // that is already selected, since a tab change is written back to the query.
        if (tabs_->index() != int(q.status)) {
            tabs_->setIndex(int(q.status));
        }
        refreshFilter();
    });
    container_.listen(
        expenseApproverFilterOptionsProvider, this, [this] { refreshFilter(); }, true);
    container_.listen(
        expenseApproverCardsProvider, this,
        [this](const AsyncValue<QList<ExpenseApproverRow>>& rows) {
            list_->setValue<QList<ExpenseApproverRow>>(
                rows, [this](const QList<ExpenseApproverRow>& shown) { return buildCards(shown); },
                queryChanged_ ? AsyncValueWidget::LoadingCause::reload
                              : AsyncValueWidget::LoadingCause::refresh);
            // The flag outlasts the loading states and falls only with a finished result, be it
            // data or an error. After a tab switch the loading state and its result both count as
            // reload; a later retry of the same query counts as refresh.
            if (!rows.isLoading()) {
                queryChanged_ = false;
            }
        },
        true);
    container_.listen(
        expenseApproverActionProvider, this,
        [this](const ExpenseApproverActionState& state) { onActionState(state); }, true);
}

ExpensesApproverPage::~ExpensesApproverPage() {
    // The tab controller is created with the page as its parent, so it goes only in the base class
    // destructor, when this class's members are already gone. Cutting the connection first keeps a
    // late index change from running a lambda that uses them.
    disconnect(tabs_, nullptr, this, nullptr);
}

// Rebuilds both the entries and the shown name from the providers. It runs when the query changes
// and when the options change, so it does not matter which of the two arrives first.
void ExpensesApproverPage::refreshFilter() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QList<ExpenseApproverOption>& options =
        container_.read(expenseApproverFilterOptionsProvider);
    QList<CommonSelectOption> entries{
        {QString(), texts.ticketTemplateTexts().ticket_template_all_audiences()}};
    for (const ExpenseApproverOption& option : options) {
        entries.append({option.id, option.name});
    }
    filter_->setOptions(entries);
    const std::optional<QString>& chosen =
        container_.read(expenseApproverQueryProvider).state().approverId;
    QString shown;
    // The query holds only the id, so the name is looked up. An id that is not among the options,
    // for instance before they have arrived, leaves the shown text empty.
    if (chosen) {
        for (const ExpenseApproverOption& option : options) {
            if (option.id == *chosen) {
                shown = option.name;
                break;
            }
        }
    }
    filter_->setValue(shown);
}

// Makes a new widget tree for each result and returns it without a parent, so the receiver has to
// take ownership of it.
QWidget* ExpensesApproverPage::buildCards(const QList<ExpenseApproverRow>& rows) {
    // Emptied before the check for no rows, so an empty result leaves no cards of an earlier build
    // in the list.
    cards_.clear();
    if (rows.isEmpty()) {
        auto* empty = new QLabel(AppLocalizations::orEnglish(this).no_data_here());
        empty->setAlignment(Qt::AlignCenter);
        return empty;
    }
    const bool archived = container_.read(expenseApproverQueryProvider).state().status ==
                          ExpenseApproverStatus::archived;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const ExpenseApproverRow& row : rows) {
        ExpenseApproverCard::Actions actions;
        // The lambdas capture a copy of the row: they run on a later tap, when the list passed in
        // here may no longer exist.
        actions.onEditHistory = [this, row] {
            QCoro::Task<void> shown = showExpenseEditHistorySideSheet(container_, this, row);
            Q_UNUSED(shown);
        };
        // The tab decides the actions: archived cards can be restored, active ones edited or
        // archived, and both show their history.
        if (archived) {
            actions.onRestore = [this, row] { runAction(row, false); };
        } else {
            actions.onEdit = [this, row] {
                QCoro::Task<void> shown = showExpenseApproverFormSideSheet(container_, this, row);
                Q_UNUSED(shown);
            };
            actions.onArchive = [this, row] { runAction(row, true); };
        }
        // An empty busyId_ equals no id. A card rebuilt while its request is running gets its busy
        // mark from the start, without waiting for the next action state.
        auto* card =
            new ExpenseApproverCard(container_, row, std::move(actions), busyId_ == row.id, host);
        cards_.append(card);
        column->addWidget(card);
    }
    column->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

void ExpensesApproverPage::onActionState(const ExpenseApproverActionState& state) {
    busyId_ = state.busyId;
    for (ExpenseApproverCard* card : cards_) {
        card->setBusy(busyId_ == card->row().id);
    }
    // Only a change counts as news. An error "X" shows a toast; another state still carrying "X"
    // shows none; once it has been cleared, a second "X" shows a toast again.
    const bool newSuccess = state.success && !lastSuccess_;
    const bool newError = state.error && state.error != lastError_;
    // Stored before the early return, because the cleared state also takes that return and must
    // reset what was last seen.
    lastSuccess_ = state.success;
    lastError_ = state.error;
    if (!newSuccess && !newError) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (newError) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error),
                       {.isError = true});
    } else {
        AppToast::show(texts.ticketTemplateTexts().ticket_template_success(), {.isSuccess = true});
    }
    // Cleared after this notification so the state is not replaced while it is told.
    QPointer<ExpensesApproverPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                self->container_.read(expenseApproverActionProvider).clearMessages();
            }
        },
        Qt::QueuedConnection);
}

// Starts the run and returns at once; progress and outcome come back through onActionState.
void ExpensesApproverPage::runAction(const ExpenseApproverRow& row, bool archive) {
    ExpenseApproverActionNotifier& actions = container_.read(expenseApproverActionProvider);
    QPointer<ExpensesApproverPage> self(this);
    // The question is kept by the notifier's run, which may still be waiting for a request when
    // the page is destroyed. It therefore holds a guarded pointer instead of the page itself.
    ExpenseImpactQuestion question =
        [self, archive](bool impactRequired) -> QCoro::Task<std::optional<ApplyToPending>> {
        // Without a page there is nobody to ask; no answer makes the run stop as if the user had
        // cancelled.
        if (!self) {
            co_return std::nullopt;
        }
        QCoro::Task<std::optional<ApplyToPending>> asking = self->ask(archive, impactRequired);
        const std::optional<ApplyToPending> answer = co_await asking;
        co_return answer;
    };
    QCoro::Task<void> running = archive ? actions.archive(row, std::move(question))
                                        : actions.restore(row, std::move(question));
    Q_UNUSED(running);
}

QCoro::Task<std::optional<ApplyToPending>> ExpensesApproverPage::ask(bool archive,
                                                                     bool impactRequired) {
    // When tickets in progress are touched the sheet's answer is passed on as it is, and no second
    // confirmation follows.
    if (impactRequired) {
        QCoro::Task<std::optional<ApplyToPending>> sheet =
            showConfirmExpenseUpdateSideSheet(container_, this);
        const std::optional<ApplyToPending> answer = co_await sheet;
        co_return answer;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title =
        archive ? texts.ticketTemplateTexts().ticket_template_archive() : texts.restore_action();
    options.message = archive ? texts.expenseApproverTexts().expense_approver_archive_message()
                              : texts.expenseApproverTexts().expense_approver_restore_message();
    options.confirmText = options.title;
    options.cancelText = texts.cancel();
    QCoro::Task<bool> dialog = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await dialog;
    // Two kinds of nothing are kept apart here: a confirmed dialog gives an answer that holds
    // ApplyToPending::none, and the request is sent with it, while a refused one gives an empty
    // optional and no request is sent.
    co_return confirmed ? std::optional<ApplyToPending>(ApplyToPending::none) : std::nullopt;
}

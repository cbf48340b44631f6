/*
 * Fills the still backend with a small, consistent set of approver data, then photographs the real
 * window once for each pairing of four screens and four looks, sixteen pictures in all. Each round
 * pushes a new page on the running Navigator, waits for the served cards, opens a sheet over the
 * page if the screen calls for one, saves the window and pops back to the first route. The data
 * has to be served before the first page is pushed, and the app is left in light English at the
 * end.
 */
#include "expense_approver_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/expense_approver/presentation/offered/expenses_approver_page.h"
#include "features/expense_approver/presentation/pages/expense_approver_card.h"
#include "features/expense_approver/presentation/sheets/confirm_expense_update_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_approver_form_side_sheet.h"
#include "features/expense_approver/presentation/sheets/expense_edit_history_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Positions, people and departments are all served in this one id and name shape, so the same
// helper fills the option lists and the cards.
QJsonObject stillExpenseOption(const char* id, const char* name) {
    return {{"id", id}, {"name", name}};
}

QJsonObject stillExpenseCard(const char* id, const char* type, QJsonArray subjects,
                             QJsonArray departments, qint64 amount, int sortOrder) {
    return {{"id", id},
            {"subject_type", type},
            {"subjects", subjects},
            {"departments", departments},
            {"amount", amount},
            {"sort_order", sortOrder}};
}

// The answers refer to one another by id: the positions p1 to p3 and the departments d1, d2 and d4
// used on the cards also stand in the option lists. A card given a new position or department
// needs it added there as well.
void serveExpenseApproverData(StillBackend& backend) {
    backend.serveJson("/expense-approvers/positions",
                      QJsonObject{{"data", QJsonArray{stillExpenseOption("p1", "Managing Director"),
                                                      stillExpenseOption("p2", "Finance Manager"),
                                                      stillExpenseOption("p3", "Sales Manager")}}});
    backend.serveJson("/expense-approvers/pending-impact",
                      QJsonObject{{"data", QJsonObject{{"requires_confirmation", true}}}});
    // The three cards differ on purpose in shape: one position with no departments, two positions
    // with two departments, and two people with one department. saveExpenseApproverShots waits for
    // exactly this number of cards.
    backend.serveJson(
        "/expense-approvers",
        QJsonObject{
            {"mode", "ladder"},
            {"data",
             QJsonArray{stillExpenseCard("e1", "position",
                                         QJsonArray{stillExpenseOption("p1", "Managing Director")},
                                         QJsonArray{}, 5000000, 1),
                        stillExpenseCard("e2", "position",
                                         QJsonArray{stillExpenseOption("p2", "Finance Manager"),
                                                    stillExpenseOption("p3", "Sales Manager")},
                                         QJsonArray{stillExpenseOption("d1", "Head Office"),
                                                    stillExpenseOption("d4", "Finance")},
                                         2000000, 1),
                        stillExpenseCard("e3", "person",
                                         QJsonArray{stillExpenseOption("u1", "Khin Thida Win"),
                                                    stillExpenseOption("u2", "Ye Yint Aung")},
                                         QJsonArray{stillExpenseOption("d2", "Sales & Marketing")},
                                         500000, 1)}}});
    // The two entries form one history: the older sets 1,500,000 with no previous amount, the
    // newer raises that to 2,000,000, which is the amount on card e2. The older one also has no
    // created_at, so the list shows an entry without a date.
    backend.serveJson(
        "/work-request-change-logs",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "l1"},
                                                    {"subject_label", "Finance Manager"},
                                                    {"previous_amount", 1500000},
                                                    {"updated_amount", 2000000},
                                                    {"affects_in_flight", true},
                                                    {"created_at", "2026-02-14T09:30:00Z"}},
                                        QJsonObject{{"id", "l2"},
                                                    {"subject_label", "Finance Manager"},
                                                    {"previous_amount", QJsonValue::Null},
                                                    {"updated_amount", 1500000},
                                                    {"affects_in_flight", false}}}}});
    backend.serveJson("/departments",
                      QJsonObject{{"data", QJsonArray{stillExpenseOption("d1", "Head Office"),
                                                      stillExpenseOption("d2", "Sales & Marketing"),
                                                      stillExpenseOption("d4", "Finance")}}});
}

} // namespace

bool saveExpenseApproverShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              StillBackend& backend,
                              const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a Navigator there is nowhere to push the page, so this gives up before any data is
    // served or the look is changed.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveExpenseApproverData(backend);
    enum class ExpenseScreen { page, form, confirm, history };
    const std::pair<ExpenseScreen, const char*> screens[] = {
        {ExpenseScreen::page, "expense_approver_page"},
        {ExpenseScreen::form, "expense_approver_form"},
        {ExpenseScreen::confirm, "expense_approver_confirm"},
        {ExpenseScreen::history, "expense_approver_history"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [screen, name] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            // Theme, language and the online flag are set before the page is built, so it starts
            // out in the right state instead of changing after it is shown.
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            container.read(checkHasInternetProvider).set(true);
            // The pointer is used only until popUntilFirst below takes the page off the Navigator;
            // the next round makes its own.
            auto* page = new ExpensesApproverPage(container);
            navigator->push(new PageRoute(page));
            // The 3 has to match the number of cards in serveExpenseApproverData. With a fourth
            // card there the test would not hold once all had loaded, the wait would run to its
            // limit and the picture would be skipped.
            const bool shown = settleUntil([page] { return page->cards().size() == 3; }, 3000);
            settleFor(200);
            if (shown) {
                // Index 1 exists because `shown` means there are three cards. The row is copied
                // out, so the sheets do not depend on a reference into the card.
                const ExpenseApproverRow row = page->cards()[1]->row();
                switch (screen) {
                case ExpenseScreen::page:
                    break;
                case ExpenseScreen::form: {
                    // A QCoro task starts at once and goes on running after its Task object is
                    // gone, so the sheet stays open past the end of this case. Awaiting it would
                    // hold the picture back until the sheet was closed.
                    QCoro::Task<void> opened =
                        showExpenseApproverFormSideSheet(container, page, row);
                    Q_UNUSED(opened);
                    break;
                }
                case ExpenseScreen::confirm: {
                    QCoro::Task<std::optional<ApplyToPending>> opened =
                        showConfirmExpenseUpdateSideSheet(container, page);
                    Q_UNUSED(opened);
                    break;
                }
                case ExpenseScreen::history: {
                    QCoro::Task<void> opened =
                        showExpenseEditHistorySideSheet(container, page, row);
                    Q_UNUSED(opened);
                    break;
                }
                }
            }
            settleFor(600);
            // The form screen in dark Myanmar, for example, becomes
            // "expense_approver_form_dark_my".
            const QString shot =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // If the cards did not arrive, nothing is saved and the result turns false, but the
            // remaining rounds still run. An earlier failure does not stop this save, as `ok` is
            // tested last.
            ok = shown && save(window, shot) && ok;
            // Removes the sheet and the page together, so the next round starts again from the
            // first route.
            navigator->popUntilFirst();
            settleFor(100);
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}

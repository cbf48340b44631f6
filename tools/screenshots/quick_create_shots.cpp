/*
 * Shoots four task creation surfaces per look over a private provider container, whose repository,
 * roster and permissions are replaced by fixed ones. The draft lives in that container and is
 * shared by the inline form, the sheet and the assignee dialog, so it is filled again before each
 * of them. Each surface sits on an empty holder page that is pushed, shot and popped. Typing goes
 * through key events, so the mention list and the search react as they do to a keyboard. The
 * container is local, so everything built on it has to be popped before the function returns.
 */
#include "quick_create_shots.h"

#include "shot_settle.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/session/app_keys.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "features/task/presentation/widgets/quick_create/choose_assignee_dialog.h"
#include "features/task/presentation/widgets/quick_create/choose_due_date_dialog.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_row.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace {

// Nothing is sent from the pictures; the lists behind the row are empty.
class ShotQuickTaskRepository : public TaskRepository {
public:
    // Finishes without suspending and gives a default, empty page of tasks.
    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery) override {
        co_return Success<PaginatedTasks>{};
    }
    QCoro::Task<Result<TaskSummary>> getSummary() override { co_return Success<TaskSummary>{}; }
    QCoro::Task<Result<Task>> getTask(QString) override { co_return Failure{"task_not_found"}; }
    // Reports success without storing anything, so a later getTasks is still empty.
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest) override {
        co_return Success<void>{};
    }
    // The status changes answer with a failure, as there is no task here they could return.
    QCoro::Task<Result<Task>> changeStatus(QString, WorkRequestBoardStatus,
                                           std::optional<QString>) override {
        co_return Failure{"unexpected_error"};
    }
    QCoro::Task<Result<Task>> complete(QString, std::optional<QString>) override {
        co_return Failure{"unexpected_error"};
    }
    QCoro::Task<Result<Task>> forceComplete(QString) override {
        co_return Failure{"unexpected_error"};
    }
};

// Text is read as UTF-8 because some names are in Myanmar script. The email is dereferenced, so it
// must not be null; if it has no characters, the member's field keeps its default.
CompanyMember shotMember(const char* id, const char* name, const char* email) {
    CompanyMember member;
    member.id = QString::fromUtf8(id);
    member.name = QString::fromUtf8(name);
    if (*email) {
        member.email = QString::fromUtf8(email);
    }
    member.active = true;
    return member;
}

// The order matters. fillDraft picks the first five and the sheet picks the second to fourth. Two
// names begin with "Jo", for the "@jo" typed in the form. "aung" in Latin letters occurs only in
// the sixth and ninth entries, outside the first five, so that search leaves the picked members
// out.
QList<CompanyMember> shotRoster() {
    return {
        shotMember("101", "Kyaw Zin Htet", "kyawzinhtet@shwepyitrading.com.mm"),
        shotMember("102", "Thandar Aye", "thandaraye@shwepyitrading.com.mm"),
        shotMember("107", "Joanna Myint", "joannamyint@shwepyitrading.com.mm"),
        shotMember("301", "အောင်ကျော်မင်း", "staff301@shwepyitrading.com.mm"),
        shotMember("304", "Chit Su", "staff304@shwepyitrading.com.mm"),
        shotMember("309", "John Aung", ""),
        shotMember("303", "မြင့်မြင့်ချို", "staff303@shwepyitrading.com.mm"),
        shotMember("310", "Hein Htet", "staff310@shwepyitrading.com.mm"),
        shotMember("106", "Ye Yint Aung", "yeyintaung@shwepyitrading.com.mm"),
    };
}

// Replaces the notifier's loading with the fixed roster, so the member list needs no backend.
class ShotRoster : public CompanySelectMembersNotifier {
protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override { co_return shotRoster(); }
};

// Pushes an empty page with a vertical layout and returns it. The background is filled because a
// plain child widget paints none, and the page below would show through. The pointer is good only
// until the route is popped.
QWidget* pushHolder(Navigator& navigator) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 20, 24, 20);
    navigator.push(new PageRoute(holder, QStringLiteral("quickCreateShots")));
    settleFor(50);
    return holder;
}

// The draft the pictures show, in the look's language.
void fillDraft(ProviderContainer& container, bool myanmar) {
    QuickCreateTaskNotifier& quick =
        container.read(quickCreateTaskNotifierProvider(TaskScope::mine));
    // Collapsing first takes each call through the same opening, whatever the picture before left
    // behind. The description is not set here; the callers type it.
    quick.collapse();
    quick.expand();
    quick.setTitle(myanmar ? QStringLiteral("ကုန်စာရင်း စစ်ဆေးရန်")
                           : QStringLiteral("Count the stock in Yard B"));
    quick.setPriority(RequestTicketPriority::urgent);
    // Counted from today, so the date in the pictures moves with the day they are taken: on the
    // 10th it shows the 13th, at 16:30 local time.
    const QDate day = QDate::currentDate().addDays(3);
    quick.setDueAt(QDateTime(day, QTime(16, 30)));
    const QList<CompanyMember> roster = shotRoster();
    quick.setAssignees(roster.mid(0, 5));
}

} // namespace

bool saveQuickCreateShots(QWidget& window, MyApp& app,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // A container apart from the app's own, so the draft and the fixed roster do not reach the
    // app's state. It is declared before the subscriptions and tasks below and is therefore
    // destroyed after them.
    ProviderContainer container(
        {taskRepositoryProvider.overrideWithValue(std::make_shared<ShotQuickTaskRepository>()),
         companySelectMembersProvider.overrideWith([] { return std::make_unique<ShotRoster>(); }),
         currentPermissionsProvider.overrideWithValue(
             QSet<QString>{QStringLiteral("create_task")})});
    // Keeps the draft and the roster while the pictures change looks.
    auto keepDraft = container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                      [](const QuickCreateTaskState&) {});
    auto keepRoster = container.listen(companySelectMembersProvider, [] {});
    // Keeps the tasks of the sheet and the two dialogs until the function returns, three for each
    // look.
    std::vector<QCoro::Task<void>> shown;
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        fillDraft(container, look.myanmar);

        // The inline form with its chips and the "@" list open under the description.
        QWidget* holder = pushHolder(*navigator);
        auto* row = new QuickCreateTaskRow(container, TaskScope::mine, holder);
        holder->layout()->addWidget(row);
        // The stretch takes up the remaining height, so the row stays at the top. The cast holds
        // because pushHolder gives the holder a QVBoxLayout.
        static_cast<QVBoxLayout*>(holder->layout())->addStretch(1);
        settleFor(150);
        if (QuickCreateTaskForm* form = row->form()) {
            form->descriptionField()->setFocus();
            QTest::keyClicks(form->descriptionField(), QStringLiteral("Check the count with @jo"));
        }
        // Being open is not enough: the list may still be loading or have no match yet, and the
        // picture needs its rows.
        settleUntil(
            [&container] {
                const auto& people =
                    container.read(quickCreatePersonMentionProvider(TaskScope::mine)).state();
                return people.isOpen && !people.isLoading && !people.filtered.isEmpty();
            },
            2000);
        settleFor(300);
        ok = save(window, QStringLiteral("quick_create_inline") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);

        // The sheet with its pills.
        fillDraft(container, look.myanmar);
        // Overrides two of the draft's values, so the sheet shows another priority and three
        // assignees instead of five.
        container.read(quickCreateTaskNotifierProvider(TaskScope::mine))
            .setPriority(RequestTicketPriority::scheduled);
        container.read(quickCreateTaskNotifierProvider(TaskScope::mine))
            .setAssignees(shotRoster().mid(1, 3));
        holder = pushHolder(*navigator);
        shown.push_back(showQuickCreateTaskSheet(holder, container, TaskScope::mine));
        settleFor(600);
        QuickCreateTaskSheet* sheet = nullptr;
        // Sheets of earlier looks may still be children of the navigator, so only a visible one
        // counts, and the last one if there are several. If none is found, the picture is taken
        // without a description.
        for (QuickCreateTaskSheet* shownSheet : navigator->findChildren<QuickCreateTaskSheet*>()) {
            if (shownSheet->isVisible()) {
                sheet = shownSheet;
            }
        }
        if (sheet) {
            sheet->form()->descriptionField()->setFocus();
            QTest::keyClicks(sheet->form()->descriptionField(),
                             QStringLiteral("Bring the signed sheets to the office."));
        }
        settleFor(300);
        ok = save(window, QStringLiteral("quick_create_sheet") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);

        // The assignee dialog, filtered, with picks the filter hides.
        fillDraft(container, look.myanmar);
        // The holder is popped after each picture, so each dialog needs a new one as its context.
        holder = pushHolder(*navigator);
        shown.push_back(showChooseAssigneeDialog(holder, container, TaskScope::mine));
        settleFor(400);
        ChooseAssigneeDialog* dialog = nullptr;
        for (ChooseAssigneeDialog* shownDialog : navigator->findChildren<ChooseAssigneeDialog*>()) {
            if (shownDialog->isVisible()) {
                dialog = shownDialog;
            }
        }
        if (dialog) {
            QLineEdit* search = dialog->findChild<QLineEdit*>();
            if (search) {
                QTest::keyClicks(search, QStringLiteral("aung"));
            }
        }
        settleFor(300);
        ok = save(window, QStringLiteral("quick_create_assignee_dialog") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);

        // The due-date dialog.
        holder = pushHolder(*navigator);
        // Wraps a task that yields a date in one that yields nothing, so that it fits the shown
        // list. The context is a parameter and not a capture: parameters are copied into the
        // coroutine, while captures would go with the lambda at the end of this loop pass, with
        // the coroutine possibly still waiting.
        auto dueDialog = [](QWidget* context) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QDate>> picking = showChooseDueDateDialog(
                context, QDateTime(QDate::currentDate().addDays(3), QTime(9, 0)));
            co_await picking;
        };
        shown.push_back(dueDialog(holder));
        settleFor(500);
        ok = save(window, QStringLiteral("quick_create_due_date_dialog") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);
    }
    // Closes the draft while its container still exists, then leaves the app in the first look of
    // the table.
    container.read(quickCreateTaskNotifierProvider(TaskScope::mine)).collapse();
    kShotLooks[0].apply(app);
    return ok;
}

#include "features/todo/presentation/todo_section.h"

#include "features/client_invitation/presentation/offered/client_invitation_page.h"
#include "features/expense_approver/presentation/offered/expenses_approver_page.h"
#include "features/request_ticket/presentation/offered/tickets_mobile_page.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "features/task/presentation/offered/my_tasks_mobile_page.h"
#include "features/task/presentation/offered/my_tasks_page.h"
#include "features/ticket_template/presentation/offered/ticket_assign_control_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_mobile_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/todo/presentation/pages/todo_section_mobile_page.h"
#include "features/todo/presentation/providers/todo_section_providers.h"
#include "features/todo/presentation/widgets/todo_empty_view.h"
#include "features/todo/presentation/widgets/todo_section_switch_action.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "l10n/texts/todo_texts.h"

#include <memory>

QString TodoSectionDisplay::localizedTitle(TodoSection section, const AppLocalizations& texts) {
    switch (section) {
    case TodoSection::myTasks:
        return texts.todoTexts().todo_my_tasks();
    case TodoSection::tickets:
        return texts.todoTexts().todo_tickets();
    case TodoSection::expensesApprover:
        return texts.todo_expenses_approver();
    case TodoSection::ticketsAssignControl:
        return texts.ticketTemplateTexts().ticket_template_tickets_assign_control();
    case TodoSection::ticketsTemplate:
        return texts.ticketTemplateTexts().ticket_template_tickets_template();
    case TodoSection::clientInvitation:
        return texts.todo_client_invitation();
    }
    return {};
}

// The column tiles and the switch sheet's rows ask for this path on each paint and pass their own
// ink colour, so one asset serves both the selected and the unselected look.
QString TodoSectionDisplay::iconAsset(TodoSection section) {
    switch (section) {
    case TodoSection::myTasks:
        return QStringLiteral("assets/svgs/nav/todo_my_tasks_icon.svg");
    case TodoSection::tickets:
        return QStringLiteral("assets/svgs/nav/ticketing_sidebar_icon.svg");
    case TodoSection::expensesApprover:
        return QStringLiteral("assets/svgs/nav/todo_expenses_approver_icon.svg");
    case TodoSection::ticketsAssignControl:
        return QStringLiteral("assets/svgs/nav/todo_tickets_assign_control_icon.svg");
    case TodoSection::ticketsTemplate:
        return QStringLiteral("assets/svgs/nav/todo_tickets_template_icon.svg");
    case TodoSection::clientInvitation:
        return QStringLiteral("assets/svgs/nav/todo_client_invitation_icon.svg");
    }
    return {};
}

QStringList TodoSectionDisplay::permissionSlugs(TodoSection section) {
    switch (section) {
    case TodoSection::myTasks:
        return {QStringLiteral("view_task")};
    case TodoSection::tickets:
        return {QStringLiteral("view_work_request")};
    case TodoSection::expensesApprover:
        return {QStringLiteral("manage_expense_approver")};
    case TodoSection::ticketsAssignControl:
        return {QStringLiteral("manage_work_request_template")};
    case TodoSection::ticketsTemplate:
        return {QStringLiteral("view_work_request_template")};
    case TodoSection::clientInvitation:
        return {QStringLiteral("invite_work_request_client")};
    }
    return {};
}

bool TodoSectionDisplay::requiresVendorCompany(TodoSection section) {
    return section == TodoSection::clientInvitation;
}

bool TodoSectionDisplay::coversShell(TodoSection section) {
    return section == TodoSection::tickets || section == TodoSection::ticketsAssignControl;
}

// The strings are spelled out by hand, so renaming an enumerator does not change them.
QString TodoSectionDisplay::name(TodoSection section) {
    switch (section) {
    case TodoSection::myTasks:
        return QStringLiteral("TodoSection.myTasks");
    case TodoSection::tickets:
        return QStringLiteral("TodoSection.tickets");
    case TodoSection::expensesApprover:
        return QStringLiteral("TodoSection.expensesApprover");
    case TodoSection::ticketsAssignControl:
        return QStringLiteral("TodoSection.ticketsAssignControl");
    case TodoSection::ticketsTemplate:
        return QStringLiteral("TodoSection.ticketsTemplate");
    case TodoSection::clientInvitation:
        return QStringLiteral("TodoSection.clientInvitation");
    }
    return {};
}

// Both conditions must hold: one needed slug is held, and the company is a vendor where the
// section asks for it. With invite_work_request_client held but isVendorCompany false,
// clientInvitation gives true && (false || false), so it stays hidden; myTasks with view_task
// gives true && (true || false) and shows.
bool todoSectionVisible(TodoSection section, const QSet<QString>& slugs, bool isVendorCompany) {
    const QStringList needed = TodoSectionDisplay::permissionSlugs(section);
    // Starts true only when no slug is needed; otherwise it starts false and a single held slug
    // turns it true.
    bool allowed = needed.isEmpty();
    for (const QString& slug : needed) {
        allowed = allowed || slugs.contains(slug);
    }
    return allowed && (!TodoSectionDisplay::requiresVendorCompany(section) || isVendorCompany);
}

QList<TodoSection> visibleTodoSections(const QSet<QString>& slugs, bool isVendorCompany) {
    QList<TodoSection> visible;
    // Walking the array gives the result the hub's order; the slug set has no order of its own to
    // rely on.
    for (const TodoSection section : kTodoSections) {
        if (todoSectionVisible(section, slugs, isVendorCompany)) {
            visible.append(section);
        }
    }
    return visible;
}

// If tickets is wanted but visible holds only myTasks and ticketsTemplate, the answer is myTasks.
// An unset wish takes the same path to the first entry.
std::optional<TodoSection> resolveTodoSection(std::optional<TodoSection> wanted,
                                              const QList<TodoSection>& visible) {
    if (wanted && visible.contains(*wanted)) {
        return wanted;
    }
    // first() must not be called on an empty list, so a user without sections gets nullopt
    // instead.
    if (!visible.isEmpty()) {
        return visible.first();
    }
    return std::nullopt;
}

// The full-screen flag is written for any section, without asking coversShell.
void openTodoSection(ProviderContainer& container, TodoSection section) {
    container.read(selectedTodoSectionProvider).set(section);
    container.read(todoSectionFullScreenProvider).set(true);
}

// Going through openTodoSection keeps both selections equal after a mobile choice. The reverse
// does not hold: a desktop choice leaves mobileTodoSectionProvider as it was.
void openMobileTodoSection(ProviderContainer& container, TodoSection section) {
    container.read(mobileTodoSectionProvider).set(section);
    openTodoSection(container, section);
}

namespace {

// A plain function, so it can be handed to the pages as a factory. Each call makes a new widget
// without a parent, and whoever calls it must give it one or delete it.
QWidget* todoEmptyView() {
    return new TodoEmptyView;
}

} // namespace

// Makes a new page on each call, owned by parent under Qt's usual rule. Only one case runs, so
// onSectionBack is moved from at most once; the sections that do not take it simply drop it.
QWidget* todoSectionBody(ProviderContainer& container, TodoSection section, QWidget* parent,
                         std::function<void()> onSectionBack) {
    switch (section) {
    case TodoSection::myTasks: {
        MyTasksPage::Options options;
        options.emptyView = todoEmptyView;
        return new MyTasksPage(container, TaskScope::mine, std::move(options), parent);
    }
    case TodoSection::tickets: {
        TicketsPage::Options options;
        options.onSectionBack = std::move(onSectionBack);
        options.emptyView = todoEmptyView;
        return new TicketsPage(container, std::move(options), parent);
    }
    case TodoSection::expensesApprover:
        return new ExpensesApproverPage(container, parent);
    case TodoSection::ticketsAssignControl:
        return new TicketAssignControlPage(container, std::move(onSectionBack), parent);
    case TodoSection::ticketsTemplate:
        return new TicketTemplatePage(container, parent);
    case TodoSection::clientInvitation:
        return new ClientInvitationPage(container, parent);
    }
    // Only a value outside the enumerators gets here, and the caller then receives null rather
    // than a page.
    return nullptr;
}

// Each switch action is created without a parent and handed over through unique_ptr, so ownership
// goes to the page. It is given the page's own section, which its sheet marks as current and
// ignores when chosen again.
QWidget* todoSectionMobilePage(ProviderContainer& container, TodoSection section, QWidget* parent) {
    switch (section) {
    case TodoSection::myTasks:
        return new MyTasksMobilePage(container,
                                     std::make_unique<TodoSectionSwitchAction>(container, section),
                                     todoEmptyView, parent);
    case TodoSection::tickets:
        return new TicketsMobilePage(
            container, std::make_unique<TodoSectionSwitchAction>(container, section), parent);
    case TodoSection::ticketsTemplate:
        return new TicketTemplateMobilePage(
            container, std::make_unique<TodoSectionSwitchAction>(container, section), parent);
    // expensesApprover, ticketsAssignControl and clientInvitation share this wrapper, which
    // receives the section itself. Because of the default, a newly added section also lands here
    // without a compiler warning.
    default:
        return new TodoSectionMobilePage(container, section, parent);
    }
}

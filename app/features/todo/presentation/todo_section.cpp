#include "features/todo/presentation/todo_section.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "features/client_invitation/presentation/offered/client_invitation_page.h"
#include "features/expense_approver/presentation/offered/expenses_approver_page.h"
#include "features/request_ticket/presentation/offered/tickets_page.h"
#include "features/ticket_template/presentation/offered/ticket_assign_control_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/todo/presentation/widgets/todo_empty_view.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "l10n/texts/todo_texts.h"

#include <QLabel>

QString todoSectionTitle(TodoSection section, const AppLocalizations& texts) {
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

bool todoSectionListed(ProviderContainer& container, TodoSection section) {
    if (section == TodoSection::expensesApprover) {
        return container.read(currentPermissionsProvider)
            .contains(QStringLiteral("manage_expense_approver"));
    }
    return true;
}

QWidget* todoSectionBody(ProviderContainer& container, TodoSection section, QWidget* parent,
                         std::function<void()> onSectionBack) {
    if (section == TodoSection::ticketsTemplate) {
        return new TicketTemplatePage(container, parent);
    }
    if (section == TodoSection::ticketsAssignControl) {
        return new TicketAssignControlPage(container, std::move(onSectionBack), parent);
    }
    if (section == TodoSection::expensesApprover) {
        return new ExpensesApproverPage(container, parent);
    }
    if (section == TodoSection::clientInvitation) {
        return new ClientInvitationPage(container, parent);
    }
    if (section == TodoSection::tickets) {
        TicketsPage::Options options;
        options.onSectionBack = std::move(onSectionBack);
        options.emptyView = [] { return new TodoEmptyView; };
        return new TicketsPage(container, std::move(options), parent);
    }
    auto* pending = new QLabel(parent);
    pending->setText(AppLocalizations::orEnglish(nullptr).todoTexts().todo_not_available_yet());
    pending->setAlignment(Qt::AlignCenter);
    pending->setEnabled(false);
    return pending;
}

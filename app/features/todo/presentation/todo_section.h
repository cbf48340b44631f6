#pragma once

#include <QString>

#include <functional>

class AppLocalizations;
class ProviderContainer;
class QWidget;

// The sections of the To Do List hub, in the hub's order.
enum class TodoSection {
    myTasks,
    tickets,
    expensesApprover,
    ticketsAssignControl,
    ticketsTemplate,
    clientInvitation
};

inline constexpr TodoSection kTodoSections[] = {
    TodoSection::myTasks,          TodoSection::tickets,
    TodoSection::expensesApprover, TodoSection::ticketsAssignControl,
    TodoSection::ticketsTemplate,  TodoSection::clientInvitation};

QString todoSectionTitle(TodoSection section, const AppLocalizations& texts);

// Whether the hub lists the section for the current member: the expenses approver only for
// members holding "manage_expense_approver".
bool todoSectionListed(ProviderContainer& container, TodoSection section);

// The body of one section; sections whose screens have not landed say so. `parent` should
// already sit in the window: pages pick their desktop or narrow layout as they are built.
QWidget* todoSectionBody(ProviderContainer& container, TodoSection section, QWidget* parent,
                         std::function<void()> onSectionBack = {});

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

// The body of one section; sections whose screens have not landed say so.
QWidget* todoSectionBody(ProviderContainer& container, TodoSection section,
                         std::function<void()> onSectionBack = {});

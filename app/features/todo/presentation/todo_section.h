#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppLocalizations;
class ProviderContainer;
class QWidget;

// The sections of the To Do List hub; the declaration order is the hub's order.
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

// What the hub shows of a section and who may see it.
struct TodoSectionDisplay {
    static QString localizedTitle(TodoSection section, const AppLocalizations& texts);
    static QString iconAsset(TodoSection section);
    // The user must hold any one of them; every section names exactly one.
    static QStringList permissionSlugs(TodoSection section);
    static bool requiresVendorCompany(TodoSection section);
    // Opens over the hub's title bar and column, with a back control that reveals them.
    static bool coversShell(TodoSection section);
    // "TodoSection.myTasks".
    static QString name(TodoSection section);
};

bool todoSectionVisible(TodoSection section, const QSet<QString>& slugs, bool isVendorCompany);
// In the hub's order.
QList<TodoSection> visibleTodoSections(const QSet<QString>& slugs, bool isVendorCompany);

// The wanted section when it is visible, else the first visible one, else none.
std::optional<TodoSection> resolveTodoSection(std::optional<TodoSection> wanted,
                                              const QList<TodoSection>& visible);
// The desktop choice; opening a covering section covers the hub again.
void openTodoSection(ProviderContainer& container, TodoSection section);
// A narrow window's choice, which is also the desktop choice.
void openMobileTodoSection(ProviderContainer& container, TodoSection section);

// The desktop page of a section. `onSectionBack` reaches only the tickets and the assign
// control pages, which show a back control with it. `parent` should already sit in the
// window: pages pick their desktop or narrow layout as they are built.
QWidget* todoSectionBody(ProviderContainer& container, TodoSection section, QWidget* parent,
                         std::function<void()> onSectionBack = {});
// The narrow-window page of a section, carrying the section switch in its app bar.
QWidget* todoSectionMobilePage(ProviderContainer& container, TodoSection section, QWidget* parent);

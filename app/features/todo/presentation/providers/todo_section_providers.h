#pragma once

#include "features/todo/presentation/todo_section.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>

#include <optional>

// Whether a covering section hides the hub's title bar and column; starts covering.
class TodoFullScreenNotifier : public Notifier<bool> {
public:
    void set(bool value) { setState(value); }

protected:
    bool build(Ref&) override { return true; }
};

// The section chosen on desktop: none until the user picks one; kept for the container's
// life, so it survives leaving the tab and switching company.
extern const NotifierProvider<ValueNotifier<std::optional<TodoSection>>>
    selectedTodoSectionProvider;
// The section chosen on a narrow window; starts at myTasks while a hub page watches it.
extern const NotifierProvider<ValueNotifier<TodoSection>> mobileTodoSectionProvider;
extern const NotifierProvider<TodoFullScreenNotifier> todoSectionFullScreenProvider;
// Whether the current company is a vendor company (false without one).
extern const Provider<bool> todoVendorCompanyProvider;
// The sections the user may see, in the hub's order.
extern const Provider<QList<TodoSection>> visibleTodoSectionsProvider;

/*
 * Defines the state behind the to-do hub: three settable values for selection and covering, and
 * two derived ones. The visible sections depend on the permissions and the vendor flag, which in
 * turn depends on the current company, so a change in either runs down the chain through watch.
 */
#include "features/todo/presentation/providers/todo_section_providers.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "features/auth/presentation/session_providers.h"

const NotifierProvider<ValueNotifier<std::optional<TodoSection>>>
    selectedTodoSectionProvider({.name = "selectedTodoSection"});

const NotifierProvider<ValueNotifier<TodoSection>>
    mobileTodoSectionProvider({.name = "mobileTodoSection", .autoDispose = true});

const NotifierProvider<TodoFullScreenNotifier>
    todoSectionFullScreenProvider({.name = "todoSectionFullScreen"});

const Provider<bool> todoVendorCompanyProvider(
    [](Ref& ref) {
        const AsyncValue<std::optional<Company>>& company = ref.watch(auth::currentCompanyProvider);
        // The order matters: the value is read only once there is one, and the company only if the
        // optional holds it. While no value has arrived, or without a company, the result is
        // false.
        return company.hasValue() && company.value() && company.value()->isVendorCompany;
    },
    {.name = "todoVendorCompany", .autoDispose = true});

const Provider<QList<TodoSection>> visibleTodoSectionsProvider(
    [](Ref& ref) {
        return visibleTodoSections(ref.watch(currentPermissionsProvider),
                                   ref.watch(todoVendorCompanyProvider));
    },
    {.name = "visibleTodoSections", .autoDispose = true});

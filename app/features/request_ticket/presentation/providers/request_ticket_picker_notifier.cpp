/*
 * Holds the template picker's filters and selection, and derives the lists it shows. The
 * notifier's setters replace the state through copyWith; pickerFiltersProvider passes that state
 * on without the selection; requestTicketVisibleTemplatesProvider applies it to both catalogues,
 * and requestTicketTemplateGroupsProvider groups the outcome. The internal catalogue decides
 * whether the result is loading, failed or ready, while the external one only adds rows.
 */
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"

#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/state/ref.h"

using request_ticket_sheets::template_picker::TemplateGroup;

RequestTicketPickerState RequestTicketPickerState::copyWith(const Changes& c) const {
    RequestTicketPickerState next = *this;
    if (c.query) {
        next.query = *c.query;
    }
    if (c.kind) {
        next.kind = c.kind;
    }
    if (c.access) {
        next.access = c.access;
    }
    if (c.selectedId) {
        next.selectedId = c.selectedId;
    }
    // Runs after the assignments above, so a change with both a value and its clear flag ends
    // empty. An empty optional alone cannot clear, since it means the field is kept.
    if (c.clearAccess) {
        next.access.reset();
    }
    if (c.clearSelectedId) {
        next.selectedId.reset();
    }
    return next;
}

void RequestTicketPickerNotifier::toggleSelected(const QString& templateId) {
    // An empty selectedId equals no string, not even an empty one. With "a" selected, "a" clears
    // it and "b" replaces it.
    if (state().selectedId == templateId) {
        setState(state().copyWith({.clearSelectedId = true}));
    } else {
        setState(state().copyWith({.selectedId = templateId}));
    }
}

// copyWith reads an empty access as unchanged, so clearAccess is derived from it: external gives
// false and is stored, no value gives true and resets the filter to both catalogues.
void RequestTicketPickerNotifier::setAccess(std::optional<RequestTicketCatalogue> access) {
    setState(state().copyWith(
        {.access = access, .clearAccess = !access.has_value(), .clearSelectedId = true}));
}

void RequestTicketPickerNotifier::setKind(const QString& kind) {
    setState(state().copyWith({.kind = kind, .clearSelectedId = true}));
}

void RequestTicketPickerNotifier::setQuery(const QString& query) {
    setState(state().copyWith({.query = query}));
}

const NotifierProvider<RequestTicketPickerNotifier>
    requestTicketPickerNotifierProvider({.name = "requestTicketPicker", .autoDispose = true});

namespace request_ticket_picker {

QList<RequestTicketTemplateOption>
visibleTemplates(const QList<RequestTicketTemplateOption>& internal,
                 const QList<RequestTicketTemplateOption>* external,
                 const RequestTicketPickerState& filters) {
    // Matched anywhere in the lowered name: " Lap " becomes "lap" and finds "New Laptop". A query
    // of blanks becomes empty and filters nothing.
    const QString query = filters.query.trimmed().toLower();
    QList<RequestTicketTemplateOption> visible;
    auto keep = [&](const QList<RequestTicketTemplateOption>& options) {
        for (const RequestTicketTemplateOption& option : options) {
            if (filters.kind && option.kind != *filters.kind) {
                continue;
            }
            if (filters.access && option.catalogue != *filters.access) {
                continue;
            }
            if (!query.isEmpty() && !option.name.toLower().contains(query)) {
                continue;
            }
            visible.append(option);
        }
    };
    keep(internal);
    if (external) {
        keep(*external);
    }
    return visible;
}

QList<TemplateGroup> groupsOf(const QList<RequestTicketTemplateOption>& visible) {
    QList<TemplateGroup> groups;
    for (const RequestTicketTemplateOption& option : visible) {
        const bool external = option.catalogue == RequestTicketCatalogue::external;
        const QString company = option.hostCompanyName.value_or(QString());
        // Both parts of the key must match, so an internal and an external group with the same
        // company name stay apart. A missing host company counts as an empty name. External
        // options of companies X, Y, X give two groups: X with two options, then Y with one.
        auto found = std::find_if(groups.begin(), groups.end(), [&](const TemplateGroup& group) {
            return group.isExternal == external && group.companyName == company;
        });
        if (found == groups.end()) {
            groups.append({company, external, {option}});
        } else {
            found->options.append(option);
        }
    }
    return groups;
}

} // namespace request_ticket_picker

namespace {

// Only the filters: a selection change leaves the lists alone.
struct PickerFilters {
    RequestTicketPickerState filters;
    bool operator==(const PickerFilters&) const = default;
};

const Provider<PickerFilters> pickerFiltersProvider(
    [](Ref& ref) {
        RequestTicketPickerState filters = ref.watch(requestTicketPickerNotifierProvider).state();
        // Without this reset, two states differing only in the selection would compare unequal,
        // and the filtering would run again.
        filters.selectedId.reset();
        return PickerFilters{filters};
    },
    {.name = "requestTicketPickerFilters", .autoDispose = true});

} // namespace

const Provider<AsyncValue<QList<RequestTicketTemplateOption>>>
    requestTicketVisibleTemplatesProvider(
        [](Ref& ref) -> AsyncValue<QList<RequestTicketTemplateOption>> {
            const RequestTicketPickerState& filters = ref.watch(pickerFiltersProvider).filters;
            const auto& internal =
                ref.watch(requestTicketTemplateOptionsProvider(RequestTicketCatalogue::internal))
                    .state();
            // Watched before the returns below, so the dependency on both catalogues exists even
            // while the internal one is loading.
            const auto& external =
                ref.watch(requestTicketTemplateOptionsProvider(RequestTicketCatalogue::external))
                    .state();
            if (!internal.hasValue()) {
                if (internal.hasError()) {
                    return AsyncValue<QList<RequestTicketTemplateOption>>::error(
                        internal.error().message, internal.error().exception);
                }
                return AsyncValue<QList<RequestTicketTemplateOption>>::loading();
            }
            // An external list without a value arrives as null and leaves the internal templates
            // alone on show; its error is not reported here.
            auto visible = request_ticket_picker::visibleTemplates(internal.value(),
                                                                   external.valueOrNull(), filters);
            auto result = AsyncValue<QList<RequestTicketTemplateOption>>::data(std::move(visible));
            // The internal list can hold a value along with an error or a reload: the rows are
            // kept and only the phase is carried over.
            if (internal.hasError()) {
                return result.toError(internal.error().message, internal.error().exception);
            }
            return internal.isLoading() ? result.toLoading() : result;
        },
        {.name = "requestTicketVisibleTemplates", .autoDispose = true});

const Provider<AsyncValue<QList<TemplateGroup>>> requestTicketTemplateGroupsProvider(
    [](Ref& ref) -> AsyncValue<QList<TemplateGroup>> {
        const auto& visible = ref.watch(requestTicketVisibleTemplatesProvider);
        // Carries the visible list's phase over in the same way, so groups stay on show during a
        // reload or after a failed one.
        if (!visible.hasValue()) {
            return visible.hasError() ? AsyncValue<QList<TemplateGroup>>::error(
                                            visible.error().message, visible.error().exception)
                                      : AsyncValue<QList<TemplateGroup>>::loading();
        }
        auto result = AsyncValue<QList<TemplateGroup>>::data(
            request_ticket_picker::groupsOf(visible.value()));
        if (visible.hasError()) {
            return result.toError(visible.error().message, visible.error().exception);
        }
        return visible.isLoading() ? result.toLoading() : result;
    },
    {.name = "requestTicketTemplateGroups", .autoDispose = true});

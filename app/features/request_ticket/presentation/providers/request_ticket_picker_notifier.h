#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>
#include <QString>

#include <optional>

// The template picker's filters and highlighted template; fresh each time the picker opens.
struct RequestTicketPickerState {
    QString query;
    // "internal" or "support"; once chosen it is only replaced.
    std::optional<QString> kind;
    std::optional<RequestTicketCatalogue> access;
    std::optional<QString> selectedId;

    struct Changes {
        std::optional<QString> query;
        std::optional<QString> kind;
        std::optional<RequestTicketCatalogue> access;
        std::optional<QString> selectedId;
        bool clearAccess = false;
        bool clearSelectedId = false;
    };
    // A value not given is kept; a clear flag wins.
    RequestTicketPickerState copyWith(const Changes& changes) const;

    bool operator==(const RequestTicketPickerState&) const = default;
};

class RequestTicketPickerNotifier : public Notifier<RequestTicketPickerState> {
public:
    // The selected id again clears the selection.
    void toggleSelected(const QString& templateId);
    // Both filters drop the selection; the query keeps it.
    void setAccess(std::optional<RequestTicketCatalogue> access);
    void setKind(const QString& kind);
    void setQuery(const QString& query);

protected:
    RequestTicketPickerState build(Ref&) override { return {}; }
};

// Disposed when the picker closes.
extern const NotifierProvider<RequestTicketPickerNotifier> requestTicketPickerNotifierProvider;

// The templates the picker shows: the internal list's phase; its templates followed by the
// external ones whenever that list has a value (a stale one too), filtered by kind, access and
// the name. A selection change recomputes nothing.
extern const Provider<AsyncValue<QList<RequestTicketTemplateOption>>>
    requestTicketVisibleTemplatesProvider;

// The visible templates grouped by (external, host company), groups in the order of their
// first template.
extern const Provider<AsyncValue<QList<request_ticket_sheets::template_picker::TemplateGroup>>>
    requestTicketTemplateGroupsProvider;

// The pure rules the two providers apply.
namespace request_ticket_picker {

QList<RequestTicketTemplateOption>
visibleTemplates(const QList<RequestTicketTemplateOption>& internal,
                 const QList<RequestTicketTemplateOption>* external,
                 const RequestTicketPickerState& filters);

QList<request_ticket_sheets::template_picker::TemplateGroup>
groupsOf(const QList<RequestTicketTemplateOption>& visible);

} // namespace request_ticket_picker

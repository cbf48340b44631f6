#pragma once

#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <optional>

class TicketTemplateRepository;

// The repository over the one remote data source; building it needs the DEFAULT_URL build
// setting. Both live as long as the container.
extern const Provider<std::shared_ptr<TicketTemplateRepository>> ticketTemplateRepositoryProvider;

// One template's detail while something watches it; a failed load fails with an
// ApiMessageException carrying the repository's message.
class TicketTemplateDetailNotifier : public AsyncNotifier<TicketTemplateDetail> {
public:
    explicit TicketTemplateDetailNotifier(QString templateId);

protected:
    QCoro::Task<TicketTemplateDetail> build(Ref& ref) override;

private:
    QString templateId_;
};

extern const AsyncNotifierProviderFamily<TicketTemplateDetailNotifier, QString>
    ticketTemplateDetailProvider;

// The editor of a new template (no key) or of a copy of the keyed template; discarded when
// the last screen watching it goes.
extern const NotifierProviderFamily<TicketTemplateFormNotifier, std::optional<QString>>
    ticketTemplateFormProvider;

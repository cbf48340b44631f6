#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"

#include <QString>

#include <optional>

class ProviderContainer;

// What the ticket form page keeps for its life: the key its form state is found under and the
// container it reads. Both start unset; the key is fixed on first use, from the resubmit flag,
// the template's layout, the ticket being edited or resubmitted and the template.
class RequestTicketFormPageState {
public:
    const RequestTicketFormKey& formKey(bool resubmit, RequestTicketLayout layout,
                                        const std::optional<QString>& ticketId,
                                        const QString& templateId);
    bool hasFormKey() const { return formKey_.has_value(); }

    ProviderContainer* container = nullptr;

private:
    std::optional<RequestTicketFormKey> formKey_;
};

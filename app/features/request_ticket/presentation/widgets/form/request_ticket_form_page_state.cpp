/*
 * Builds the form key from the first call's arguments and returns that same key afterwards,
 * ignoring whatever later calls pass in.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_page_state.h"

const RequestTicketFormKey&
RequestTicketFormPageState::formKey(bool resubmit, RequestTicketLayout layout,
                                    const std::optional<QString>& ticketId,
                                    const QString& templateId) {
    if (!formKey_) {
        formKey_ = RequestTicketFormKey{resubmit, layout, ticketId, templateId};
    }
    return *formKey_;
}

#include "features/request_ticket/presentation/widgets/form/request_ticket_form_page_state.h"

const QString& RequestTicketFormPageState::formKey(bool resubmit, RequestTicketLayout layout,
                                                   const std::optional<QString>& ticketId,
                                                   const QString& templateId) {
    if (!formKey_) {
        formKey_ = QStringList{resubmit ? QStringLiteral("resubmit") : QStringLiteral("submit"),
                               request_ticket_enums::toString(layout), ticketId.value_or(QString()),
                               templateId}
                       .join(QLatin1Char('|'));
    }
    return *formKey_;
}

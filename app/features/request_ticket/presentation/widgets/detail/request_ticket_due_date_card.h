#pragma once

#include "features/request_ticket/domain/entities/work_request.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"

class QLabel;

// A ticket card: the stopwatch, "Due Date" across the row and the due day at the right ("—"
// without one).
class RequestTicketDueDateCard : public RequestTicketCard {
    Q_OBJECT
public:
    explicit RequestTicketDueDateCard(const WorkRequest& ticket, QWidget* parent = nullptr);
    QLabel* dateLabel() const { return date_; }

private:
    QLabel* date_;
};

#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QWidget>

#include <functional>

class CompactListCard;
class ProviderContainer;
class TicketTemplateRowActions;

// A template row on narrow windows: the name, the kind chip and audience, the creation time
// and the row actions; a tap opens the detail.
class TicketTemplateCard : public QWidget {
    Q_OBJECT
public:
    TicketTemplateCard(ProviderContainer& container, const TicketTemplate& row,
                       std::function<void()> onView, std::function<void()> onDuplicate,
                       QWidget* parent = nullptr);

    QString rowId() const { return rowId_; }
    CompactListCard* card() const { return card_; }
    TicketTemplateRowActions* actions() const { return actions_; }

private:
    QString rowId_;
    CompactListCard* card_;
    TicketTemplateRowActions* actions_;
};

#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class ProviderContainer;

// Raises a ticket from a template and gives the raised ticket's id, or none when the person
// gave up. Until the form exists it opens a page saying raising a ticket is not available yet
// and gives none: nothing is sent.
QCoro::Task<std::optional<QString>> startRequestTicketFlow(QWidget* context,
                                                           ProviderContainer& container);

// The page the flow opens meanwhile.
class RequestTicketRaiseStandInPage : public QWidget {
    Q_OBJECT
public:
    explicit RequestTicketRaiseStandInPage(QWidget* parent = nullptr);
};

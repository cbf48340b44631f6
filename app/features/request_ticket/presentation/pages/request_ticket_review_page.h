#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class Route;

// Where a tapped ticket leads until its review page exists: the ticket named and a line
// saying its review is not available yet. Nothing on it acts on the ticket.
class RequestTicketReviewPage : public QWidget {
    Q_OBJECT
public:
    explicit RequestTicketReviewPage(QString ticketId, QString trackingCode = {},
                                     QWidget* parent = nullptr);

    QString ticketId() const { return ticketId_; }

private:
    QString ticketId_;
};

// Pushes the ticket's review page on the navigator of `context`; null without one.
Route* openRequestTicketReview(QWidget* context, ProviderContainer& container,
                               const QString& ticketId, const QString& trackingCode = {});

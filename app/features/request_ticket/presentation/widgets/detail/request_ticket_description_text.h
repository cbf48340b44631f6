#pragma once

#include <QString>
#include <QWidget>

class DeltaContent;
class ProviderContainer;

// A ticket's or a task's description read-only through the shared content renderer (plain
// text with mentions, or a delta; anything else as plain text), muted, 14 px, no line limit.
class RequestTicketDescriptionText : public QWidget {
    Q_OBJECT
public:
    RequestTicketDescriptionText(ProviderContainer& container, const QString& description,
                                 QWidget* parent = nullptr);
    DeltaContent* content() const { return content_; }

private:
    void restyle();

    DeltaContent* content_;
    QString description_;
};

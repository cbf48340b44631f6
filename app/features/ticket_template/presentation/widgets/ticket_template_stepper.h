#pragma once

#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QWidget>

// The two rungs of the template editor, "Request Information" and "Approval Information",
// joined by a connector: the current rung in the accent colour, a passed rung (the request
// page while it is valid) green with a check mark, and the connector green after it.
class TicketTemplateStepper : public QWidget {
    Q_OBJECT
public:
    enum class RungLook { idle, active, done };

    explicit TicketTemplateStepper(QWidget* parent = nullptr);

    void setState(TicketTemplateFormStep step, bool requestValid);
    RungLook rungLook(int rung) const;
    bool connectorDone() const { return rungLook(0) == RungLook::done; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TicketTemplateFormStep step_ = TicketTemplateFormStep::request;
    bool requestValid_ = false;
};

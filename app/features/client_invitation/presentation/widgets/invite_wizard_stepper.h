#pragma once

#include "features/client_invitation/presentation/client_invitation_state.h"

#include <QRectF>
#include <QWidget>

// The three step markers of the invite form with the bars between them.
class InviteWizardStepper : public QWidget {
    Q_OBJECT
public:
    enum class RungState { done, current, upcoming };

    static constexpr qreal maxRungWidth = 158;
    static constexpr qreal markSize = 30;
    static constexpr qreal connectorTop = 13.15;
    static constexpr qreal connectorHeight = 3.7;

    explicit InviteWizardStepper(InviteStep step = InviteStep::email, QWidget* parent = nullptr);

    void setStep(InviteStep step);
    InviteStep step() const { return step_; }

    // The state of marker `index` and of the bar that ends at it.
    RungState stateOf(int index) const;
    // Where marker `index` sits for a given width: a third of it, at most 158, the three
    // centred together.
    static QRectF rungRect(int index, qreal availableWidth);
    // The bar from the centre of marker `index` to the centre of the next one.
    static QRectF connectorRect(int index, qreal availableWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRung(QPainter& painter, int index) const;
    void paintConnector(QPainter& painter, int index) const;

    InviteStep step_;
};

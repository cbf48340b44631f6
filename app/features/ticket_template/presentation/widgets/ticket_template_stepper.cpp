/*
 * Draws a two-rung progress header entirely by painting, without child widgets. setState stores
 * the current step and whether the request part is valid, rungLook turns that pair into a look for
 * each rung, and painting follows those looks. Texts and theme are fetched on each paint, so a
 * repaint is enough to show a new language. As there are no labels for a screen reader to find,
 * the widget's accessible name carries the current step.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_stepper.h"

#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kStepperCircle = 32;
constexpr int kStepperLabelGap = 8;
constexpr int kStepperConnector = 80;
const QColor kStepperDone = QColor::fromRgba(0xFF10B981);

} // namespace

TicketTemplateStepper::TicketTemplateStepper(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // setState returns early when nothing changes, so the widget needs a name before the first
    // call.
    setAccessibleName(AppLocalizations::orEnglish(parent)
                          .ticketTemplateTexts()
                          .ticket_template_request_information());
}

void TicketTemplateStepper::setState(TicketTemplateFormStep step, bool requestValid) {
    if (step_ == step && requestValid_ == requestValid) {
        return;
    }
    step_ = step;
    requestValid_ = requestValid;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Screen readers hear the current rung.
    setAccessibleName(step == TicketTemplateFormStep::request
                          ? texts.ticketTemplateTexts().ticket_template_request_information()
                          : texts.ticketTemplateTexts().ticket_template_approval_information());
    update();
}

// On the request step the rungs are active and idle. On the approval step the first is done if the
// request is valid and idle if not, and the second is active. The second rung is never done, as no
// step follows it.
TicketTemplateStepper::RungLook TicketTemplateStepper::rungLook(int rung) const {
    if (rung == 0) {
        if (step_ == TicketTemplateFormStep::request) {
            return RungLook::active;
        }
        return requestValid_ ? RungLook::done : RungLook::idle;
    }
    return step_ == TicketTemplateFormStep::approval ? RungLook::active : RungLook::idle;
}

QSize TicketTemplateStepper::sizeHint() const {
    // The height is the circle, the gap, two label lines and 8 spare: a font height of 16 gives 32
    // + 8 + 32 + 8 = 80. With the fixed vertical policy, a layout uses this as the actual height.
    return {400, kStepperCircle + kStepperLabelGap + fontMetrics().height() * 2 + 8};
}

void TicketTemplateStepper::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes the size hint, which the layout reads again only after updateGeometry.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

void TicketTemplateStepper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QColor accent = ticket_template_colors::accent(this);
    QColor muted = theme.colorScheme.onSurface;
    muted.setAlphaF(0.55);
    QColor faint = theme.colorScheme.outlineVariant();
    faint.setAlphaF(0.4);
    const QString labels[2] = {texts.ticketTemplateTexts().ticket_template_request_information(),
                               texts.ticketTemplateTexts().ticket_template_approval_information()};
    QFont labelFont = font();
    // Both rungs get the width of the wider label, which keeps them symmetrical. Labels of 120 and
    // 150 give a slot of 158 and a total of 158 * 2 + 80 = 396.
    const int labelWidth = std::max(fontMetrics().horizontalAdvance(labels[0]),
                                    fontMetrics().horizontalAdvance(labels[1])) +
                           8;
    const int slot = std::max(labelWidth, kStepperCircle);
    const int total = slot * 2 + kStepperConnector;
    // Clamping at 0 keeps the first rung in view when the widget is narrower than the total. At a
    // width of 600 with slots of 158, `left` is 102 and the centres lie at 181 and 419.
    const int left = std::max(0, (width() - total) / 2);
    const int centres[2] = {left + slot / 2, left + slot + kStepperConnector + slot / 2};
    // The circles start at y = 1, so their middle is at 16 + 1 = 17, the height of the connector.
    const qreal cy = kStepperCircle / 2.0 + 1;

    // The connector runs between the two circles.
    p.setPen(QPen(connectorDone() ? kStepperDone : faint, 2));
    // The line stops 6 pixels short of each circle: with centres at 181 and 419 it runs from 203
    // to 397.
    p.drawLine(QPointF(centres[0] + kStepperCircle / 2.0 + 6, cy),
               QPointF(centres[1] - kStepperCircle / 2.0 - 6, cy));

    for (int i = 0; i < 2; ++i) {
        const RungLook look = rungLook(i);
        const QRectF circle(centres[i] - kStepperCircle / 2.0, 1, kStepperCircle, kStepperCircle);
        if (look == RungLook::done) {
            p.setPen(Qt::NoPen);
            p.setBrush(kStepperDone);
            p.drawEllipse(circle);
            QPainterPath check;
            // The tick is placed relative to the circle's centre: a short stroke down to the
            // right, then a longer one up.
            check.moveTo(circle.center() + QPointF(-6, 0));
            check.lineTo(circle.center() + QPointF(-2, 4));
            check.lineTo(circle.center() + QPointF(6, -4));
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        } else {
            p.setBrush(theme.colorScheme.surface);
            p.setPen(QPen(look == RungLook::active ? accent : faint, 1.5));
            // The inset is half of the 1.5 pen, so the ring's outer edge matches the size of a
            // filled done circle.
            p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
            p.setPen(look == RungLook::active ? accent : muted);
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
        // The weight is set on a fresh copy in each pass, so a DemiBold label does not affect the
        // next one.
        QFont f = labelFont;
        f.setWeight(look == RungLook::active ? QFont::DemiBold : QFont::Normal);
        p.setFont(f);
        // A done rung's label takes the accent colour like the active one, but in normal weight.
        p.setPen(look == RungLook::idle ? muted : accent);
        const QRectF labelRect(centres[i] - slot / 2.0, kStepperCircle + kStepperLabelGap, slot,
                               height() - kStepperCircle - kStepperLabelGap);
        // A label too wide for its slot, for instance through the heavier active weight, wraps
        // onto the second line that sizeHint allows for.
        p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, labels[i]);
    }
}

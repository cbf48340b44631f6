/*
 * Paints three numbered steps with labels, joined by bars. There are no child widgets: positions
 * are computed from a rung's index and the widget's width, and colours follow from comparing the
 * index with the current step. A step change therefore needs only a repaint, and layout and
 * painting can't disagree about sizes.
 */
#include "features/client_invitation/presentation/widgets/invite_wizard_stepper.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/client_invitation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kInviteRungCount = 3;
constexpr QRgb kInviteDoneGreen = 0xFF16A34A;
constexpr QRgb kInviteUpcomingLabel = 0xFF979DD6;
constexpr QRgb kInviteUpcomingBar = 0xFFD3D8FF;
constexpr QRgb kInviteLightBrand = 0xFFEBEDFF;
constexpr qreal kInviteLabelGap = 6;
constexpr int kInviteLabelPixels = 12;

} // namespace

InviteWizardStepper::InviteWizardStepper(InviteStep step, QWidget* parent)
    : QWidget(parent), step_(step) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InviteWizardStepper::setStep(InviteStep step) {
    // An unchanged step causes no repaint.
    if (step != step_) {
        step_ = step;
        update();
    }
}

// Compares the rung's index with the numeric value of the step, so the enumerators must count up
// from 0 in the order shown. For a step of value 1, rung 0 is done, rung 1 is current and rung 2
// is upcoming.
InviteWizardStepper::RungState InviteWizardStepper::stateOf(int index) const {
    const int current = int(step_);
    if (index < current) {
        return RungState::done;
    }
    return index == current ? RungState::current : RungState::upcoming;
}

QRectF InviteWizardStepper::rungRect(int index, qreal availableWidth) {
    // The rungs share the width equally up to a cap, and what is left over is split between both
    // sides. At a width of 240, with a cap above 80, each rung is 80 wide and left is 0.
    const qreal width = std::min(availableWidth / kInviteRungCount, maxRungWidth);
    const qreal left = (availableWidth - width * kInviteRungCount) / 2;
    return {left + index * width, 0, width, markSize + kInviteLabelGap + 18};
}

// Starts at the centre of its rung and is one rung wide, so it ends at the centre of the next one.
// The last rung has no connector.
QRectF InviteWizardStepper::connectorRect(int index, qreal availableWidth) {
    const QRectF from = rungRect(index, availableWidth);
    return {from.center().x(), connectorTop, from.width(), connectorHeight};
}

QSize InviteWizardStepper::sizeHint() const {
    // The height of a rung doesn't depend on the width, so 0 will do here.
    return {int(maxRungWidth * kInviteRungCount), int(rungRect(0, 0).height())};
}

QSize InviteWizardStepper::minimumSizeHint() const {
    // A minimum width of 0 lets the stepper shrink with its window; the rungs narrow and their
    // labels are cut with an ellipsis.
    return {0, sizeHint().height()};
}

void InviteWizardStepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Bars first: the marks sit over their ends.
    for (int i = 0; i + 1 < kInviteRungCount; ++i) {
        paintConnector(painter, i);
    }
    for (int i = 0; i < kInviteRungCount; ++i) {
        paintRung(painter, i);
    }
}

void InviteWizardStepper::paintConnector(QPainter& painter, int index) const {
    const AppSemanticColors& colors = appColors(this);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    QColor color;
    // A bar takes the state of the rung it leads to. While the second step is current, the first
    // bar has the accent colour and the second is upcoming.
    switch (stateOf(index + 1)) {
    case RungState::done:
        color = QColor::fromRgba(kInviteDoneGreen);
        break;
    case RungState::current:
        color = colors.accent;
        break;
    case RungState::upcoming:
        color = dark ? colors.brandTintStrongBg : QColor::fromRgba(kInviteUpcomingBar);
        break;
    }
    painter.fillRect(connectorRect(index, width()), color);
}

void InviteWizardStepper::paintRung(QPainter& painter, int index) const {
    const AppSemanticColors& colors = appColors(this);
    const QRectF rung = rungRect(index, width());
    const QRectF mark(rung.center().x() - markSize / 2, 0, markSize, markSize);
    const RungState state = stateOf(index);
    QColor labelColor;
    if (state == RungState::done) {
        labelColor = QColor::fromRgba(kInviteDoneGreen);
        painter.setPen(Qt::NoPen);
        // The bars run to the centre of the mark, so a filled disc goes under the icon to cover
        // them where the icon is transparent.
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawEllipse(mark);
        // Rendered for the screen's pixel ratio, so the check stays sharp on high-density
        // displays.
        const QPixmap check =
            SvgPixmap::render(QStringLiteral("assets/svgs/check_circle_filled_icon.svg"),
                              mark.size().toSize(), devicePixelRatioF());
        painter.drawPixmap(mark.topLeft(), check);
    } else {
        const bool current = state == RungState::current;
        labelColor = current ? colors.brandText : QColor::fromRgba(kInviteUpcomingLabel);
        painter.setPen(current ? Qt::NoPen : QPen(colors.accent, 1));
        painter.setBrush(current ? colors.accent : QColor::fromRgba(kInviteLightBrand));
        painter.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        QFont numberFont = withTextStyle(font(), appTextTheme(this).bodyMediumSemiBold);
        painter.setFont(numberFont);
        painter.setPen(current ? QColor(Qt::white) : colors.accent);
        painter.drawText(mark, Qt::AlignCenter, QString::number(index + 1));
    }
    // Set for each rung, because the number drawn above leaves its own font and pen in the
    // painter.
    QFont labelFont = font();
    labelFont.setPixelSize(kInviteLabelPixels);
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(labelColor);
    const QRectF labelRect(rung.left(), markSize + kInviteLabelGap, rung.width(),
                           rung.height() - markSize - kInviteLabelGap);
    const QString label =
        AppLocalizations::orEnglish(this).clientInvitationTexts().client_invitation_step().arg(
            index + 1);
    // The text is measured with the font it is drawn in, so the ellipsis falls where the rung ends
    // and labels don't run into each other.
    painter.drawText(
        labelRect, Qt::AlignHCenter | Qt::AlignTop,
        QFontMetrics(labelFont).elidedText(label, Qt::ElideRight, int(labelRect.width())));
}

/*
 * Paints a strip of three numbered steps directly, without child widgets. setStep() stores the
 * current step and asks for a repaint, and paintEvent() takes its positions from geometryFor() and
 * its colours from isReached(). The accessible name lists all the steps while the description
 * holds the current one, so both are set again when the language changes.
 */
#include "features/api_integration/presentation/widgets/pbx_setup_stepper.h"

#include "common_widget/brand_accent.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

#include <algorithm>

// Spreads three equal slots so that the first touches the left edge and the last the right. At
// width 660 the slot is capped at 160, the gap between starts is (660 - 160) / 2 = 250, and the
// starts are 0, 250 and 500; the first connector runs from 80 to 330 at y 16.
PbxSetupStepper::Geometry PbxSetupStepper::geometryFor(qreal width) {
    Geometry g;
    g.slotWidth = std::min(width / 3, kMaxSlotWidth);
    const qreal gap = (width - g.slotWidth) / 2;
    const qreal y = kCircle / 2;
    for (int i = 0; i < 3; ++i) {
        g.starts[i] = i * gap;
    }
    for (int i = 1; i < 3; ++i) {
        const qreal from = g.starts[i - 1] + g.slotWidth / 2;
        g.connectors[i - 1] = QLineF(from, y, from + gap, y);
    }
    return g;
}

PbxSetupStepper::PbxSetupStepper(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbxSetupStepper"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(labels().join(QStringLiteral(", ")));
}

void PbxSetupStepper::setStep(PbxSetupStep step) {
    if (step_ != step) {
        step_ = step;
        // Set even when the step is unchanged: the constructor sets only the name, so a first call
        // with the initial step must still supply the description.
        update();
    }
    // Screen readers hear the current rung.
    setAccessibleDescription(labels().at(int(step_)));
}

QStringList PbxSetupStepper::labels() const {
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    return {texts.pbx_step_server(), texts.pbx_step_audio(), texts.pbx_step_routing()};
}

void PbxSetupStepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = brandAccent(this);
    const Geometry g = geometryFor(width());
    // Connectors go first because they run from centre to centre, and the filled circles then
    // cover their ends. Each takes the colour of the rung on its right: at step index 1 the first
    // is accent and the second outline.
    for (int i = 1; i < 3; ++i) {
        painter.setPen(QPen(isReached(i, step_) ? accent : theme.colorScheme.outline(),
                            kConnectorWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(g.connectors[i - 1]);
    }
    const QStringList names = labels();
    const QFont numberFont = AppTheme::font(theme, AppTextStyle{14, 600, 1.0});
    const QFont labelFont = AppTheme::font(theme, AppTextStyle{13, 500, 1.2});
    const QFontMetrics labelMetrics(labelFont);
    for (int i = 0; i < 3; ++i) {
        const bool reached = isReached(i, step_);
        const qreal centre = g.starts[i] + g.slotWidth / 2;
        const QRectF circle(centre - kCircle / 2, 0, kCircle, kCircle);
        painter.setPen(reached ? Qt::NoPen : QPen(accent, 1.5));
        painter.setBrush(reached ? accent : theme.colorScheme.surface);
        // The inset is half the 1.5 px pen, which keeps the outline inside the 32 px circle;
        // filled circles use it too, so both kinds line up.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        painter.setFont(numberFont);
        painter.setPen(reached ? QColor(Qt::white) : theme.colorScheme.onSurface);
        painter.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        painter.setFont(labelFont);
        painter.setPen(reached ? theme.colorScheme.onSurface : QColor::fromRgba(kUnreachedLabel));
        // Starts 8 px below the circle, at y 40, which leaves 66 - 40 = 26 px for one elided line.
        const QRectF label(g.starts[i], kCircle + 8, g.slotWidth, kHeight - kCircle - 8);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         labelMetrics.elidedText(names.at(i), Qt::ElideRight, int(g.slotWidth)));
    }
}

void PbxSetupStepper::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(labels().join(QStringLiteral(", ")));
        setAccessibleDescription(labels().at(int(step_)));
        update();
    }
    QWidget::changeEvent(event);
}

/*
 * Stacks zoom, fit and reset buttons around a percentage label in one column. The panel holds no
 * zoom state: taps run the callbacks given at construction, and the owner reports the resulting
 * scale back through setScale. Button names are set apart from construction, so they can be
 * renewed when the language changes.
 */
#include "features/business_infra/presentation/widgets/business_infra_zoom_panel.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

BusinessInfraZoomPanel::BusinessInfraZoomPanel(Actions actions, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("businessInfraZoomPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(2);
    // Creates a button and appends it to the column at once, so the order of the calls below is
    // the order on screen.
    const auto button = [this, column](const char* icon, const char* name,
                                       std::function<void()> onTap) {
        auto* b = new InkIconButton(QString::fromLatin1(icon), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIconSize(16);
        b->setBoxSize(QSizeF(30, 30));
        b->setThemeTinted(true);
        b->setOnTap(std::move(onTap));
        column->addWidget(b, 0, Qt::AlignHCenter);
        return b;
    };
    zoomIn_ =
        button("assets/icons/lucide/plus.svg", "businessInfraZoomIn", std::move(actions.onZoomIn));
    // Shows 100% until the first setScale call.
    percent_ = new QLabel(percentFor(1.0), this);
    percent_->setObjectName(QStringLiteral("businessInfraZoomPercent"));
    percent_->setAlignment(Qt::AlignCenter);
    // Stops the label from narrowing when the text gets shorter, as from 100% to 50%.
    percent_->setMinimumWidth(40);
    column->addWidget(percent_, 0, Qt::AlignHCenter);
    zoomOut_ = button("assets/icons/lucide/minus.svg", "businessInfraZoomOut",
                      std::move(actions.onZoomOut));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedSize(24, 1);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors(this).divider.name()));
    column->addWidget(divider, 0, Qt::AlignHCenter);
    fit_ = button("assets/icons/lucide/maximize-2.svg", "businessInfraFitView",
                  std::move(actions.onFit));
    reset_ = button("assets/icons/lucide/map-pin.svg", "businessInfraResetView",
                    std::move(actions.onReset));
    // The object name selector keeps the border and background off the child frames and labels.
    // The border colour is written with its alpha, the surface without.
    setStyleSheet(QStringLiteral("#businessInfraZoomPanel { background: %1; border: 1px solid "
                                 "%2; border-radius: 10px; }")
                      .arg(ThemeController::themeOf(this).colorScheme.surface.name(),
                           appColors(this).subtleBorder.name(QColor::HexArgb)));
    // Must come after all four buttons are created, since it sets the name of each.
    retranslate();
}

QString BusinessInfraZoomPanel::percentFor(double scale) {
    // A scale of 0.667 becomes 66.7 and shows as 67%.
    return QString::number(std::llround(scale * 100)) + QLatin1Char('%');
}

void BusinessInfraZoomPanel::setScale(double scale) {
    const QString text = percentFor(scale);
    // Many steps of an animation round to the same text: 1.001 and 1.004 both show 100%. Skipping
    // those saves needless label updates.
    if (percent_->text() != text) {
        percent_->setText(text);
    }
}

QString BusinessInfraZoomPanel::percentText() const {
    return percent_->text();
}

void BusinessInfraZoomPanel::changeEvent(QEvent* event) {
    // Only the button names depend on the language; the percentage stays as it is. The base class
    // still gets the event afterwards.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QFrame::changeEvent(event);
}

void BusinessInfraZoomPanel::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    zoomIn_->setName(texts.businessInfraTexts().business_infra_zoom_in());
    zoomOut_->setName(texts.businessInfraTexts().business_infra_zoom_out());
    fit_->setName(texts.businessInfraTexts().business_infra_fit_to_view());
    reset_->setName(texts.businessInfraTexts().business_infra_reset_view());
}

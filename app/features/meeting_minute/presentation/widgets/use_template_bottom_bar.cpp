/*
 * Offers one template for use and takes itself off the page while that template is the current
 * one. A press only writes the template's id to the provider; the listener registered in the
 * constructor then runs refresh, which compares the provider's id with the bar's own and sets the
 * visibility.
 */
#include "features/meeting_minute/presentation/widgets/use_template_bottom_bar.h"

#include "common_widget/common_button.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"

#include <QVBoxLayout>

// The label is looked up through parent, as the bar itself is still being initialised at that
// point.
UseTemplateBottomBar::UseTemplateBottomBar(ProviderContainer& container, QString templateId,
                                           QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)),
      button_(new CommonButton(
          AppLocalizations::orEnglish(parent).meetingMinuteTexts().meeting_minute_use_template(),
          this)) {
    setObjectName(QStringLiteral("useTemplateBottomBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    button_->setObjectName(QStringLiteral("useTemplateButton"));
    button_->setButtonHeight(52);
    button_->setFontSize(15);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(button_);
    const QString id = templateId_;
    ProviderContainer* held = &container_;
    button_->setOnPressed(
        [held, id] { held->read(currentMeetingMinuteTemplateIdProvider).set(id); });
    container_.listen(currentMeetingMinuteTemplateIdProvider, this, [this] { refresh(); });
    // Sets the visibility for the state as it is now, without waiting for a change.
    refresh();
}

void UseTemplateBottomBar::refresh() {
    setVisible(container_.read(currentMeetingMinuteTemplateIdProvider).state() != templateId_);
}

/*
 * Keeps a single child that is either a button for choosing the template or a marker that it is
 * already chosen. Pressing the button writes the id to the provider, and the listener on that
 * provider calls rebuild, which compares the ids again and puts the fitting child into the layout.
 * The constructor runs rebuild once itself so that there is content from the start.
 */
#include "features/meeting_minute/presentation/widgets/use_template_button.h"

#include "common_widget/common_button.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/current_template_pill.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"

#include <QVBoxLayout>

UseTemplateButton::UseTemplateButton(ProviderContainer& container, QString templateId,
                                     QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(currentMeetingMinuteTemplateIdProvider, this, [this] { rebuild(); });
    rebuild();
}

void UseTemplateButton::rebuild() {
    delete content_;
    const bool current =
        container_.read(currentMeetingMinuteTemplateIdProvider).state() == templateId_;
    if (current) {
        content_ = new CurrentTemplatePill(false);
    } else {
        auto* button = new CommonButton(
            AppLocalizations::orEnglish(this).meetingMinuteTexts().meeting_minute_use_template());
        button->setObjectName(QStringLiteral("useTemplateButton"));
        button->setButtonWidth(164);
        button->setButtonHeight(44);
        button->setFontSize(14);
        const QString id = templateId_;
        ProviderContainer* container = &container_;
        button->setOnPressed(
            [container, id] { container->read(currentMeetingMinuteTemplateIdProvider).set(id); });
        content_ = button;
    }
    // Both kinds of content are created without a parent; adding them to the layout makes this
    // widget their owner.
    layout_->addWidget(content_);
}

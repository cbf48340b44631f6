/*
 * Lays out a switch beside the name of the mode in effect, an info icon and a hint line, and keeps
 * them in step with two flags. The constructor builds the widgets and ends in setValues, which
 * stores the flags, updates the switch and calls retranslate for the texts. A language change
 * calls retranslate alone, so texts are derived from the stored flags and not from arguments.
 */
#include "features/chatting_policy/presentation/widgets/transparency_mode_toggle.h"

#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chatting_policy_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TransparencyModeToggle::TransparencyModeToggle(bool isOn, bool isSaving,
                                               std::function<void(bool)> onChanged,
                                               std::function<void()> onInfo, QWidget* parent)
    : QWidget(parent), isOn_(isOn), isSaving_(isSaving), onChanged_(std::move(onChanged)),
      switch_(new CommonSwitch(isOn, {})), mode_(new QLabel), hint_(new QLabel),
      info_(new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/info_icon.svg"), 16, 16),
                              std::move(onInfo))) {
    info_->setObjectName(QStringLiteral("transparencyInfo"));
    info_->setCursor(Qt::PointingHandCursor);
    mode_->setObjectName(QStringLiteral("transparencyModeLabel"));
    hint_->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(switch_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(mode_);
    head->addWidget(info_);
    head->addStretch();
    texts->addLayout(head);
    texts->addWidget(hint_);
    row->addLayout(texts, 1);
    // The switch was created with an empty handler; this call gives it the real one, unless a save
    // is running, and fills the labels, which are blank until now.
    setValues(isOn, isSaving);
}

// onChanged_ is kept as a member because the switch loses its handler during a save and needs it
// back: setValues(true, true) shows an inert switch that is on, and a later setValues(true, false)
// makes it usable again.
void TransparencyModeToggle::setValues(bool isOn, bool isSaving) {
    isOn_ = isOn;
    isSaving_ = isSaving;
    switch_->setValue(isOn);
    // Without a handler the switch is disabled.
    switch_->setOnChanged(isSaving ? std::function<void(bool)>() : onChanged_);
    retranslate();
}

void TransparencyModeToggle::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    mode_->setText(isOn_ ? texts.chattingPolicyTexts().transparency_mode()
                         : texts.chattingPolicyTexts().privacy_mode());
    // On, the chats are transparent; the label beside it tells the mode in effect.
    switch_->setAccessibleName(texts.chattingPolicyTexts().transparency_mode());
    info_->setAccessibleName(texts.chattingPolicyTexts().chat_modes_info());
    mode_->setFont(AppTheme::font(theme, AppTextStyle{14, 700, 1.3}));
    hint_->setText(isOn_ ? texts.chattingPolicyTexts().transparency_mode_hint()
                         : texts.chattingPolicyTexts().privacy_mode_hint());
    hint_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.4}));
}

// The event still goes to QWidget afterwards, so the base class handles language changes too.
void TransparencyModeToggle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

/*
 * Lays out a row with a back button, an elided title that takes the free width, and the filter
 * action. Texts and colours are set by two separate steps, retranslate and applyTheme, both run
 * once at the end of the constructor. Afterwards a theme change calls applyTheme directly, while
 * language and style changes arrive through changeEvent.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_header.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_action.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>

MeetingMinuteListHeader::MeetingMinuteListHeader(ProviderContainer& container, QWidget* parent)
    : QWidget(parent),
      back_(new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this)),
      title_(new ElidedLabel({}, this)) {
    setObjectName(QStringLiteral("meetingMinuteListHeader"));
    // Makes the widget paint its palette's Window colour, which applyTheme sets; without it the
    // surface colour would not show.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    back_->setObjectName(QStringLiteral("meetingMinuteListBack"));
    back_->setIconSize(16);
    back_->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->maybePop();
        }
    });
    row->addWidget(back_);
    title_->setObjectName(QStringLiteral("meetingMinuteListTitle"));
    title_->setFullTextTooltip(false);
    applyTextStyle(title_, appTextTheme(title_).bodyLargeSemiBold);
    row->addWidget(title_, 1);
    auto* filter = new MeetingMinuteFilterAction(container, this);
    row->addWidget(filter);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteListHeader::applyTheme);
    applyTheme();
    retranslate();
}

// Gives the whole title, even when the label on screen is cut short.
QString MeetingMinuteListHeader::title() const {
    return title_->fullText();
}

void MeetingMinuteListHeader::applyTheme() {
    const auto& scheme = ThemeController::themeOf(this).colorScheme;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, scheme.surface);
    // Setting the palette raises PaletteChange, which changeEvent leaves alone, so this does not
    // call itself in a loop.
    setPalette(palette);
    applyTextColor(title_, AppTextColorRole::onSurface);
    back_->setIconColor(appColors(this).brandText);
}

void MeetingMinuteListHeader::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setFullText(texts.meetingMinuteTexts().mm_meeting_minutes());
    back_->setToolTip(texts.back());
}

void MeetingMinuteListHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts are replaced at once, while the colours below wait for the event loop, when the
        // repolishing is over.
        retranslate();
    }
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::StyleChange) {
        // Repolishing puts back the first palette; the theme's colours go on again after it.
        QMetaObject::invokeMethod(this, &MeetingMinuteListHeader::applyTheme, Qt::QueuedConnection);
    }
}

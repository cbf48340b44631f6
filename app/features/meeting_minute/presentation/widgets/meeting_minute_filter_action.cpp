/*
 * Shows a tappable icon that opens the filter side sheet on the container it was given, and renews
 * its tooltip on a language change and its icon colour on a palette change.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_action.h"

#include "features/meeting_minute/presentation/widgets/meeting_minute_filter_sheet.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPointer>

MeetingMinuteFilterAction::MeetingMinuteFilterAction(ProviderContainer& container, QWidget* parent)
    : InkIconButton(QStringLiteral("assets/svgs/billing_filter_icon.svg"), parent),
      container_(container) {
    setObjectName(QStringLiteral("meetingMinuteFilterAction"));
    setOnTap([this] {
        // QCoro starts the task at once and lets it run on after the Task object is destroyed, so
        // the handler need not wait for the sheet to close.
        QCoro::Task<void> showing = showMeetingMinuteFilterSideSheet(this, container_);
        Q_UNUSED(showing);
    });
    applyTheme();
    retranslate();
}

void MeetingMinuteFilterAction::changeEvent(QEvent* event) {
    InkIconButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        applyTheme();
    }
}

void MeetingMinuteFilterAction::retranslate() {
    setToolTip(AppLocalizations::orEnglish(this).meeting_minute_filter());
}

void MeetingMinuteFilterAction::applyTheme() {
    setIconColor(ThemeController::themeOf(this).colors.brandText);
}

/*
 * Stacks an app bar over the detail panel, which takes all the remaining height; the panel gets
 * the container and does the rest of the work.
 */
#include "features/meeting_minute/presentation/pages/meeting_minute_detail_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_detail_panel.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"

#include <QEvent>
#include <QVBoxLayout>

MeetingMinuteDetailPage::MeetingMinuteDetailPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("meetingMinuteDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new CommonAppBar(
        AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_meeting_minutes(), this);
    bar_->setContainer(&container);
    column->addWidget(bar_);
    panel_ = new MeetingMinuteDetailPanel(container, this);
    column->addWidget(panel_, 1);
}

// The title was passed to the bar as finished text when the page was built, so it has to be looked
// up and set again after a change of language.
void MeetingMinuteDetailPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        bar_->setTitle(AppLocalizations::orEnglish(this).meetingMinuteTexts().mm_meeting_minutes());
    }
}

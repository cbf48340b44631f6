/*
 * Shows a centred "no minute found" view and replaces it with a newly built one whenever the
 * language changes, because its texts are passed in at construction.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_empty_state.h"

#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"

#include <QEvent>
#include <QVBoxLayout>

MeetingMinuteEmptyState::MeetingMinuteEmptyState(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("meetingMinuteEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    build();
}

// Used for the first build and for each rebuild. The constructor must have installed the
// QVBoxLayout before, since the cast below is unchecked. The old view is deleted at once, so a
// pointer obtained from view() does not survive a language change.
void MeetingMinuteEmptyState::build() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* view = new EmptyStateView(QStringLiteral("assets/svgs/meeting_minute_empty.svg"),
                                    texts.meetingMinuteTexts().mm_no_minute_found(),
                                    texts.meetingMinuteTexts().mm_no_minute_found_hint(),
                                    EmptyStateStyle{100, 16, 13, 16});
    view->setObjectName(QStringLiteral("meetingMinuteEmptyView"));
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (view_) {
        column->removeWidget(view_);
        delete view_;
    }
    view_ = view;
    column->addWidget(view_, 0, Qt::AlignCenter);
}

void MeetingMinuteEmptyState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && view_) {
        build();
    }
}

/*
 * Keeps one child widget in step with the selected template: its document, or a no-data notice
 * when nothing is selected. Each change of the selection replaces the child as a whole.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_detail_panel.h"

#include "common_widget/views/no_data_widget.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_document.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"

#include <QVBoxLayout>

MeetingMinuteTemplateDetailPanel::MeetingMinuteTemplateDetailPanel(ProviderContainer& container,
                                                                   QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinuteTemplateDetailPanel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(selectedMeetingMinuteTemplateProvider, this, [this] { rebuild(); });
    // Fills the panel for the current selection; the listener above takes care of later changes.
    rebuild();
}

void MeetingMinuteTemplateDetailPanel::rebuild() {
    const std::optional<MeetingMinuteTemplate> selected =
        container_.read(selectedMeetingMinuteTemplateProvider);
    if (content_) {
        // The old content is hidden and taken out of the layout at once, so it never shares the
        // panel with its successor. Deletion waits for the event loop, in case this runs from one
        // of that widget's own handlers. On the first call there is nothing to remove.
        content_->hide();
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    if (selected) {
        content_ = new MeetingMinuteTemplateDocument(container_, *selected, true);
    } else {
        content_ = new NoDataWidget(AppLocalizations::orEnglish(this).no_data_available(), 18, 18);
    }
    layout_->addWidget(content_);
}

/*
 * Lays out the template list, either beside a detail panel on desktop or alone under an app bar.
 * rebuild() measures the page, throws the old content away and builds the form that fits; it runs
 * once at construction and again when a resize crosses the desktop limit. The pick lives in the
 * container and not in the panels, and the page's listener holds it, so it outlasts a rebuild.
 */
#include "features/meeting_minute/presentation/pages/meeting_minute_template_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_detail_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_list_panel.h"
#include "features/meeting_minute/presentation/widgets/template_panel_divider.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MeetingMinuteTemplatePage::MeetingMinuteTemplatePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("meetingMinuteTemplatePage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setAutoFillBackground(true);
    applyThemeColors();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MeetingMinuteTemplatePage::applyThemeColors);
    // Holds the pick while the page lives.
    container_.listen(selectedMeetingMinuteTemplateIdProvider, this, [] {});
    rebuild();
}

// Starts from the current palette and changes only the window colour, which autoFillBackground
// then paints behind the content.
void MeetingMinuteTemplatePage::applyThemeColors() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, appColors(this).pageBg);
    setPalette(palette);
}

void MeetingMinuteTemplatePage::rebuild() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    // Null on the first call from the constructor. Later the old content leaves the layout at once
    // and is deleted from the event loop, so old and new never share the space.
    if (content_) {
        content_->hide();
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = new QWidget;
    if (desktop_) {
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        list_ = new MeetingMinuteTemplateListPanel(container_);
        list_->setFixedWidth(360);
        row->addWidget(list_);
        row->addWidget(new TemplatePanelDivider);
        detail_ = new MeetingMinuteTemplateDetailPanel(container_);
        row->addWidget(detail_, 1);
    } else {
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new CommonAppBar(
            AppLocalizations::orEnglish(this).meetingMinuteTexts().meeting_minute_template()));
        list_ = new MeetingMinuteTemplateListPanel(container_);
        column->addWidget(list_, 1);
        // The former panel goes away with the old content; a plain pointer doesn't clear itself,
        // so detailPanel() would otherwise return a deleted widget.
        detail_ = nullptr;
    }
    layout_->addWidget(content_);
}

void MeetingMinuteTemplatePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // desktop_ still holds the form last built, so resizing within the same form keeps the panels
    // and whatever state they hold.
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        rebuild();
    }
}

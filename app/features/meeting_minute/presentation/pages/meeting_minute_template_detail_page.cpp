/*
 * Shows one template's document across the whole body, with the use bar floating over its bottom
 * edge. A layout would put the two side by side or one below the other, so they are plain children
 * of body_ and placeBar() positions them by hand whenever the event filter sees the body resized.
 */
#include "features/meeting_minute/presentation/pages/meeting_minute_template_detail_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_document.h"
#include "features/meeting_minute/presentation/widgets/use_template_bottom_bar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QVBoxLayout>

// document_ and bar_ take body_ as their parent, so body_ has to stay declared before them in the
// class: members are initialised in order of declaration.
MeetingMinuteTemplateDetailPage::MeetingMinuteTemplateDetailPage(ProviderContainer& container,
                                                                 const MeetingMinuteTemplate& entry,
                                                                 QWidget* parent)
    : QWidget(parent), body_(new QWidget),
      document_(new MeetingMinuteTemplateDocument(container, entry, false, body_)),
      bar_(new UseTemplateBottomBar(container, entry.id, body_)) {
    setObjectName(QStringLiteral("meetingMinuteTemplateDetailPage"));
    setAutoFillBackground(true);
    const auto applyThemeColors = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, appColors(this).pageBg);
        setPalette(palette);
    };
    applyThemeColors();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, applyThemeColors);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CommonAppBar(entry.name));
    column->addWidget(body_, 1);
    body_->installEventFilter(this);
}

bool MeetingMinuteTemplateDetailPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) {
        placeBar();
    }
    // The event is only observed and goes on to the body as usual.
    return QWidget::eventFilter(watched, event);
}

// With a body 700 px high and a bar hint of 72, the document gets all 700 and the bar starts at y
// = 628. raise() keeps the bar above the document it overlaps.
void MeetingMinuteTemplateDetailPage::placeBar() {
    document_->setGeometry(body_->rect());
    const int height = bar_->sizeHint().height();
    bar_->setGeometry(0, body_->height() - height, body_->width(), height);
    bar_->raise();
}

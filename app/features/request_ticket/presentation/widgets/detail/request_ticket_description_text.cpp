/*
 * Shows a fixed description through one content widget that fills it. The constructor sets the
 * font once, then restyle() hands over text and colour together and runs again on each theme
 * change.
 */
#include "features/request_ticket/presentation/widgets/detail/request_ticket_description_text.h"

#include "common_widget/delta_content/delta_content.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QVBoxLayout>

RequestTicketDescriptionText::RequestTicketDescriptionText(ProviderContainer& container,
                                                           const QString& description,
                                                           QWidget* parent)
    : QWidget(parent), content_(new DeltaContent(&container, {}, this)), description_(description) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content_);
    QFont font = content_->font();
    font.setPixelSize(AppTextScale::scaled(14));
    content_->setFont(font);
    restyle();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
}

// Builds the options from scratch on each call, which is why description_ is kept: the text has to
// go in again along with the new colour.
void RequestTicketDescriptionText::restyle() {
    DeltaContentOptions options;
    options.content = description_;
    QTextCharFormat style;
    style.setForeground(
        textColor(ThemeController::themeOf(this), AppTextColorRole::onSurfaceVariant));
    options.style = style;
    content_->setOptions(std::move(options));
}

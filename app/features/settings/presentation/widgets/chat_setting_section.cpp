/*
 * Places the sorting options beside a picture of the result. The two halves never call each other:
 * a click in ChatSettingContent changes the draft in chatSettingProvider, and ChatSettingPreview,
 * subscribed to the same provider, redraws from it. The preview thus shows a choice before it is
 * saved.
 */
#include "features/settings/presentation/widgets/chat_setting_section.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/presentation/widgets/chat_setting_content.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ChatSettingPreview::ChatSettingPreview(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), picture_(new CommonSvg(QString(), this)) {
    setObjectName(QStringLiteral("chatSettingPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(50, 50, 50, 50);
    picture_->setFit(CommonSvgFit::contain);
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(picture_);
    container_.listen(chatSettingProvider, this, [this] { render(); });
    // The picture's file name depends on the brightness as well as on the draft, so a theme change
    // needs a render of its own.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { render(); });
    render();
}

// The path set by the last render(), not one worked out anew.
QString ChatSettingPreview::shownPicture() const {
    return picture_->iconPath();
}

void ChatSettingPreview::render() {
    picture_->setIconPath(
        chatSortingPicture(container_.read(chatSettingProvider).state().draftStrategy,
                           ThemeController::themeOf(this).brightness == AppBrightness::dark));
}

ChatSettingSection::ChatSettingSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("chatSettingSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    content_ = new ChatSettingContent(container, 620, scroll);
    scroll->setWidget(content_);
    // Stretch factors 3 and 2 share the width: of 1000 px the options get about 600 and the
    // preview about 400.
    row->addWidget(scroll, 3);
    preview_ = new ChatSettingPreview(container, this);
    row->addWidget(preview_, 2);
}

/*
 * Places the scrolling settings content beside the phone preview; both get the same container, so
 * they work on the same draft.
 */
#include "features/settings/presentation/widgets/display_setting_section.h"

#include "features/settings/presentation/widgets/display_setting_content.h"
#include "features/settings/presentation/widgets/display_setting_preview.h"

#include <QHBoxLayout>
#include <QScrollArea>

DisplaySettingSection::DisplaySettingSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("displaySettingSection"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width.
    scroll->setWidgetResizable(true);
    content_ = new DisplaySettingContent(container, 620, scroll);
    scroll->setWidget(content_);
    // Stretch 1 against 0 gives the spare width to the content.
    row->addWidget(scroll, 1);
    preview_ = new DisplaySettingPreview(container, this);
    row->addWidget(preview_, 0);
}

/*
 * Lays out a badge and an optional subtitle in one row and lets the conversation's confidential
 * flag decide whether the badge shows. The constructor applies the current flag and then listens
 * for changes, both through apply().
 */
#include "features/conversation/presentation/widgets/confidential_header_subtitle.h"

#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/confidential_badge.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>

ConfidentialHeaderSubtitle::ConfidentialHeaderSubtitle(ProviderContainer& container, QString slug,
                                                       QWidget* subtitle, QWidget* parent)
    : QWidget(parent), slug_(std::move(slug)), subtitle_(subtitle),
      badge_(new ConfidentialBadge(badgeSize)), layout_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("confidentialHeaderSubtitle"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(badge_);
    if (subtitle_) {
        // The subtitle gives way before the badge does.
        subtitle_->setSizePolicy(QSizePolicy::Preferred, subtitle_->sizePolicy().verticalPolicy());
        // An explicit minimum overrides the subtitle's own minimum size hint; 0 would count as
        // unset and bring that hint back.
        subtitle_->setMinimumWidth(1);
        layout_->addWidget(subtitle_, 1);
    }
    // No wider than its content.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    apply(container.read(isConversationConfidentialProvider(slug_)));
    container.listen(isConversationConfidentialProvider(slug_), this,
                     [this](const bool& confidential) { apply(confidential); });
}

bool ConfidentialHeaderSubtitle::showsBadge() const {
    // Reads the badge's own hidden flag, so the answer holds even before the header is on screen.
    return !badge_->isHidden();
}

void ConfidentialHeaderSubtitle::apply(bool confidential) {
    badge_->setVisible(confidential);
    // Without badge and subtitle the row is empty and takes no room.
    layout_->setSpacing(confidential && subtitle_ ? gap : 0);
}

#include "features/conversation/presentation/widgets/bubble/message_expiry_chip.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

MessageExpiryChip::MessageExpiryChip(ProviderContainer& container, qint64 autoDeleteSeconds,
                                     std::optional<ExpiringMessage> clock, QWidget* parent)
    : QFrame(parent), container_(container), autoDeleteSeconds_(autoDeleteSeconds),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("messageExpiryChip"));
    const AppSemanticColors& colors = appColors(this);
    setStyleSheet(QStringLiteral("#messageExpiryChip{background:%1;border-radius:8px;}"
                                 "#messageExpiryChip QLabel{color:%2;font-size:10px;"
                                 "font-weight:600;background:transparent;}")
                      .arg(colors.brandTintBg.name(), colors.accent.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    if (showsSeenBadge()) {
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/delete_after_seen_icon.svg"), 30, 30,
                              colors.accent, this);
        row->addWidget(icon_);
    } else {
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/clock_outline.svg"), 11, 11,
                              colors.accent, this);
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("messageExpiryLabel"));
        row->addWidget(icon_);
        row->addWidget(label_);
    }
    refresh();
}

qint64 MessageExpiryChip::shownSeconds(qint64 autoDeleteSeconds,
                                       const std::optional<ExpiringMessage>& clock,
                                       const QDateTime& now) {
    if (!clock || clock->isFired) {
        return autoDeleteSeconds;
    }
    const qint64 remainingMs = std::max<qint64>(0, clock->remainingAt(now).count());
    return (remainingMs + 999) / 1000;
}

void MessageExpiryChip::setClock(std::optional<ExpiringMessage> clock) {
    if (clock == clock_) {
        return;
    }
    clock_ = std::move(clock);
    refresh();
}

QString MessageExpiryChip::text() const {
    return label_ ? label_->text() : QString();
}

void MessageExpiryChip::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (showsSeenBadge()) {
        setToolTip(texts.bubble_delete_after_seen());
        return;
    }
    const bool running = clock_ && !clock_->isFired;
    if (running && !ticking_) {
        // Only a running countdown follows the session's one-second tick.
        ticking_ = true;
        container_.listen(expiryTickProvider, this, [this](const QDateTime&) { refresh(); });
    }
    const QDateTime now = running ? container_.read(expiryTickProvider).state() : QDateTime();
    label_->setText(expiryShortLabel(texts, shownSeconds(autoDeleteSeconds_, clock_, now)));
}

void MessageExpiryChip::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

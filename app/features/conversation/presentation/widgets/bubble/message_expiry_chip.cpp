#include "features/conversation/presentation/widgets/bubble/message_expiry_chip.h"

#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>

#include <cmath>

MessageExpiryChip::MessageExpiryChip(ProviderContainer& container, qint64 windowSeconds,
                                     std::optional<ExpiringMessage> clock, QWidget* parent)
    : QLabel(parent), container_(container), window_(windowSeconds), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("messageExpiryChip"));
    setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:8px;padding:1px 6px;"
                                 "font-size:10px;}")
                      .arg(appColors(this).brandTintStrongBg.name()));
    refresh();
}

void MessageExpiryChip::setClock(std::optional<ExpiringMessage> clock) {
    clock_ = std::move(clock);
    refresh();
}

void MessageExpiryChip::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (window_ == 1) {
        setText(QStringLiteral("👁 ") + texts.bubble_delete_once_seen());
        return;
    }
    if (!clock_ || clock_->isFired) {
        setText(QStringLiteral("⏱ ") + expiryShortLabel(texts, window_));
        return;
    }
    if (!ticking_) {
        // The countdown follows the session's one-second tick while this chip lives.
        ticking_ = true;
        container_.listen(expiryTickProvider, this, [this](const QDateTime&) { refresh(); });
    }
    const QDateTime now = container_.read(expiryTickProvider).state();
    const qint64 remainingMs = clock_->remainingAt(now).count();
    const qint64 seconds = qint64(std::ceil(remainingMs / 1000.0));
    setText(QStringLiteral("⏱ ") + expiryShortLabel(texts, seconds));
}

void MessageExpiryChip::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

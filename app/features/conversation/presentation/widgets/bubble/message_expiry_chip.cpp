#include "features/conversation/presentation/widgets/bubble/message_expiry_chip.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

MessageExpiryChip::MessageExpiryChip(ProviderContainer& container, qint64 autoDeleteSeconds,
                                     std::optional<ExpiringMessage> clock, QWidget* parent)
    : QFrame(parent), container_(container), autoDeleteSeconds_(autoDeleteSeconds),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("messageExpiryChip"));
    const AppSemanticColors& colors = appColors(this);
    // Painted and set directly: a style sheet per chip costs a polish of its own.
    background_ = colors.brandTintBg;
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
        label_ = new BubbleTextLabel(this);
        label_->setObjectName(QStringLiteral("messageExpiryLabel"));
        QFont font = label_->font();
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
        label_->setFont(font);
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, colors.accent);
        label_->setPalette(palette);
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

void MessageExpiryChip::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), background_);
}

#include "features/conversation/presentation/chat/sheets/pinned_message_banner.h"

#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "l10n/app_localizations.h"
#include "shared/delta/delta_text.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

PinnedMessageBanner::PinnedMessageBanner(ProviderContainer& container, QString slug,
                                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("pinnedMessageBanner"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(2);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    column->addWidget(title_);
    preview_ = new QLabel(this);
    preview_->setTextFormat(Qt::PlainText);
    column->addWidget(preview_);
    setVisible(false);
    container_.listen(
        pinnedMessagesProvider(slug_), this, [this](const PinnedMessagesState&) { refresh(); },
        true);
}

QString PinnedMessageBanner::titleText() const {
    return title_->text();
}

QString PinnedMessageBanner::previewText() const {
    return preview_->text();
}

void PinnedMessageBanner::refresh() {
    const PinnedMessagesState& state = container_.read(pinnedMessagesProvider(slug_)).state();
    if (state.messages.isEmpty()) {
        setVisible(false);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const qint64 total = qMax<qint64>(state.total, state.messages.size());
    title_->setText(total > 1 ? QStringLiteral("%1 (%2)").arg(texts.pinned_messages()).arg(total)
                              : texts.pinned_message());
    const ChatMessage& newest = state.messages.first();
    const QString body = deltaPreviewText(newest.content).simplified();
    preview_->setText(
        newest.senderName.isEmpty() ? body : newest.senderName + QStringLiteral(": ") + body);
    setVisible(true);
}

void PinnedMessageBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
    QWidget::mouseReleaseEvent(event);
}

void PinnedMessageBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

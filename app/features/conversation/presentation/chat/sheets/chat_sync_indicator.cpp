/*
 * Shows the sync state of one conversation as a small pill and lets the user restart a failed
 * sync. A listener on the message list's state maps each change through shownFor() and passes the
 * result to show(), which updates spinner, icon, cursor, focus and text together. Click and key
 * press both end in retry(), which acts only in the failed state. The result of a retry reaches
 * the pill through that same listener.
 */
#include "features/conversation/presentation/chat/sheets/chat_sync_indicator.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

ChatSyncIndicator::Shown ChatSyncIndicator::shownFor(const MessageState& state) {
    // Checked first, so a jumped window hides the pill even while the status is syncing or failed.
    if (state.mode == ChatMode::jumped) {
        return ChatSyncIndicator::Shown::nothing;
    }
    switch (state.syncStatus) {
    case MessageSyncStatus::syncing:
        return ChatSyncIndicator::Shown::syncing;
    case MessageSyncStatus::failed:
        return ChatSyncIndicator::Shown::failed;
    case MessageSyncStatus::idle:
        break;
    }
    return ChatSyncIndicator::Shown::nothing;
}

ChatSyncIndicator::ChatSyncIndicator(ProviderContainer& container, QString slug, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("chatSyncIndicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    spinner_ = new AppLoadingIndicator(12, 2, QColor(), this);
    spinner_->setFixedSize(12, 12);
    row->addWidget(spinner_);
    icon_ = new QLabel(this);
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(14, 14));
    row->addWidget(icon_);
    label_ = new QLabel(this);
    row->addWidget(label_);
    setVisible(false);
    container_.listen(
        messageListProvider(slug_), this,
        [this](const MessageState& state) { show(shownFor(state)); }, true);
}

QString ChatSyncIndicator::text() const {
    // The label keeps the syncing text even while the pill is hidden, so the hidden state is
    // answered here and not from the label.
    return shown_ == Shown::nothing ? QString() : label_->text();
}

// This overload hides QWidget::show() within the class, so visibility is changed through
// setVisible() instead.
void ChatSyncIndicator::show(Shown shown) {
    // Other changes of the conversation's state leave the pill alone.
    if (shown == shown_ && shownOnce_) {
        return;
    }
    // Lets the first call through even when it asks for `nothing`, which shown_ already holds, so
    // that cursor, focus policy and child visibility are set once.
    shownOnce_ = true;
    shown_ = shown;
    spinner_->setVisible(shown == Shown::syncing);
    icon_->setVisible(shown == Shown::failed);
    const bool retryable = shown == Shown::failed;
    setCursor(retryable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The pill takes keyboard focus only while there is something to retry.
    setFocusPolicy(retryable ? Qt::StrongFocus : Qt::NoFocus);
    // Reads shown_, so it must come after the assignment above; adjustSize() in turn needs the new
    // text.
    retranslate();
    setVisible(shown != Shown::nothing);
    adjustSize();
}

void ChatSyncIndicator::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString text =
        shown_ == Shown::failed ? texts.tap_to_retry() : texts.conversationTexts().syncing();
    label_->setText(text);
    setAccessibleName(shown_ == Shown::failed ? text : QString());
}

void ChatSyncIndicator::retry() {
    // Clicks arrive in the other states too, and must not start a sync there.
    if (shown_ != Shown::failed) {
        return;
    }
    QCoro::Task<void> retrying =
        container_.read(messageListProvider(slug_)).notifier().retryMessageSync();
    Q_UNUSED(retrying);
}

void ChatSyncIndicator::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the pill after pressing on it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        retry();
    }
    QWidget::mouseReleaseEvent(event);
}

void ChatSyncIndicator::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        // These keys are consumed even when retry() does nothing.
        retry();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChatSyncIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Base));
    // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half the
    // height gives round ends. The background is drawn here because the widget itself is
    // translucent.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                            height() / 2.0);
}

void ChatSyncIndicator::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

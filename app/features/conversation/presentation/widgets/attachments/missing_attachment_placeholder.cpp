/*
 * Shows a loading box or a cleaned-up notice in place of attachments that a message lacks. The
 * constructor and setMessage() first settle the grace state with armGraceTimer(), then call
 * rebuild(), which asks decide() for the look and swaps the child control when the look has
 * changed. When the grace timer fires, it goes through rebuild() as well. That order matters,
 * since decide() reads the graceExpired_ flag that the timer code sets.
 */
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"

#include "common_widget/app_loading_indicator.h"
#include "features/conversation/presentation/widgets/attachments/cleaned_up_attachment_chip.h"
#include "features/conversation/presentation/widgets/attachments/cleaned_up_image_box.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MissingAttachmentPlaceholder::MissingAttachmentPlaceholder(ProviderContainer& container,
                                                           ChatMessage message,
                                                           bool waitForAttachments,
                                                           bool useImageBox, QWidget* parent)
    : QWidget(parent), time_(container.timeSource()), message_(std::move(message)),
      waitForAttachments_(waitForAttachments), useImageBox_(useImageBox) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    armGraceTimer();
    rebuild();
}

void MissingAttachmentPlaceholder::setMessage(ChatMessage message) {
    // A mere status change keeps the running timer, so updates of the same message don't prolong
    // the grace.
    const bool restart = message.id != message_.id || message.timestamp != message_.timestamp;
    message_ = std::move(message);
    if (restart) {
        armGraceTimer();
    }
    rebuild();
}

void MissingAttachmentPlaceholder::armGraceTimer() {
    if (graceTimer_ != 0) {
        time_.cancel(graceTimer_);
        graceTimer_ = 0;
    }
    // The message's update time; without one the grace is taken as over.
    const qint64 left =
        message_.timestamp.isValid() ? graceMs - message_.timestamp.msecsTo(time_.now()) : 0;
    // With an update time 4 s ago, 10000 − 4000 leaves 6000 ms to wait; at 12 s the result is
    // −2000 and the grace is over without a timer.
    if (left <= 0) {
        graceExpired_ = true;
        return;
    }
    graceExpired_ = false;
    graceTimer_ = time_.singleShot(left, this, [this] {
        // The id is cleared first, so a later armGraceTimer() doesn't cancel a timer that has
        // already fired.
        graceTimer_ = 0;
        graceExpired_ = true;
        rebuild();
    });
}

bool MissingAttachmentPlaceholder::usesImageBox() const {
    return useImageBox_ && message_.messageType == MessageType::image;
}

MissingAttachmentPlaceholder::Look MissingAttachmentPlaceholder::decide() const {
    // The sending status outranks the grace: such a message keeps loading past 10 s, at least
    // until setMessage() brings another status.
    if (message_.status == MessageStatus::sending || (waitForAttachments_ && !graceExpired_)) {
        return Look::loading;
    }
    return usesImageBox() ? Look::imageBox : Look::fileChip;
}

QString MissingAttachmentPlaceholder::text() const {
    if (auto* chip = qobject_cast<CleanedUpAttachmentChip*>(content_)) {
        return chip->noticeText();
    }
    if (auto* box = qobject_cast<CleanedUpImageBox*>(content_)) {
        return box->noticeText();
    }
    return {};
}

void MissingAttachmentPlaceholder::rebuild() {
    const Look next = decide();
    if (content_ && next == look_) {
        return;
    }
    look_ = next;
    // Deleting the old control also takes it out of the layout, so the new one doesn't end up
    // beside it.
    delete content_;
    switch (look_) {
    case Look::loading: {
        content_ = new QWidget(this);
        content_->setObjectName(QStringLiteral("missingAttachmentLoading"));
        content_->setAttribute(Qt::WA_StyledBackground, true);
        content_->setStyleSheet(
            QStringLiteral("#missingAttachmentLoading { background: %1; border-radius: 10px; }")
                .arg(appColors(this).placeholderBg.name()));
        // The size of an image preview not laid out yet, or of a file row.
        content_->setFixedSize(usesImageBox() ? QSize(250, 200) : QSize(120, 52));
        auto* centre = new QVBoxLayout(content_);
        centre->setAlignment(Qt::AlignCenter);
        centre->addWidget(AppLoadingIndicator::centered(18, content_));
        break;
    }
    case Look::imageBox:
        content_ = new CleanedUpImageBox(this);
        break;
    case Look::fileChip:
        content_ = new CleanedUpAttachmentChip(std::nullopt,
                                               message_.messageType == MessageType::image, this);
        break;
    }
    layout()->addWidget(content_);
    // The hint of the loading box covers little more than its indicator; its fixed size counts
    // here through minimumSize().
    setFixedSize(content_->sizeHint().expandedTo(content_->minimumSize()));
}

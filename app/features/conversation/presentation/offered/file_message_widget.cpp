/*
 * Builds the card for a file attachment in a message and decides what a click on it does. A purged
 * attachment gets only a chip and ignores clicks. Otherwise the constructor lays out icon, name,
 * size and a trailing area, then subscribes to providers whose changes rebuild the trailing
 * controls and the watermark. A click opens the document viewer, or falls back to downloading when
 * the kind can't be previewed. Signed PDFs come back from the viewer through callbacks that run
 * coroutines independent of the card's lifetime.
 */
#include "features/conversation/presentation/offered/file_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/replace_message_attachment.h"
#include "features/conversation/presentation/providers/send_signed_attachment_copy.h"
#include "features/conversation/presentation/providers/signed_copy_providers.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/cleaned_up_attachment_chip.h"
#include "features/conversation/presentation/widgets/confidential_badge.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Trims before testing, so a missing name and one made only of spaces both end up as the localized
// fallback. The widget is needed only to find the texts for that fallback.
QString fileCardName(const Attachment& attachment, const QWidget* context) {
    const QString name = attachment.fileName.value_or(QString()).trimmed();
    return name.isEmpty() ? AppLocalizations::orEnglish(context)
                                .conversationTexts()
                                .message_search_file_fallback()
                          : name;
}

// Signing results are written back in the background; the operations log their own
// failures.
// The use case is held by the coroutine, so the outcome reaches the viewer's signing
// controls even when the card is gone by then.
QCoro::Task<Result<>> replaceWithSignedCopy(std::shared_ptr<ReplaceMessageAttachment> replace,
                                            Attachment attachment, QString conversationId,
                                            QString slug,
                                            std::shared_ptr<const ChatMessage> message,
                                            QByteArray signedPdf) {
    // Named first: GCC 12 mishandles the argument temporaries of a call inside a co_await.
    QCoro::Task<Result<>> replacing =
        replace->call(std::move(attachment), std::move(conversationId), std::move(slug),
                      std::move(message), std::move(signedPdf));
    co_return co_await std::move(replacing);
}

// Used when the message belongs to someone else. Parameters are taken by value so they live in the
// coroutine frame; references could dangle once the calling lambda returns and the task is still
// suspended.
QCoro::Task<Result<>> sendSignedCopy(std::shared_ptr<SendSignedAttachmentCopy> send,
                                     Attachment attachment, QString conversationId, QString slug,
                                     std::shared_ptr<const ChatMessage> message,
                                     QByteArray signedPdf) {
    QCoro::Task<Result<>> sending =
        send->call(std::move(attachment), std::move(conversationId), std::move(slug),
                   std::move(message), std::move(signedPdf));
    co_return co_await std::move(sending);
}

} // namespace

FileMessageWidget::FileMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
    // The early return leaves the labels and the trailing area unbuilt and registers no listeners,
    // so the refresh methods, which dereference the trailing area, must not be called on such a
    // card.
    if (inputs_.attachment.isPurged) {
        cleanedUp_ = true;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new CleanedUpAttachmentChip(fileCardName(inputs_.attachment, this), false, this));
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(220);
    setMaximumWidth(320);
    setObjectName(QStringLiteral("fileMessageCard"));
    // A QWidget subclass doesn't paint stylesheet borders by itself; this attribute makes it do
    // so. The object name in the selector keeps the border off the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#fileMessageCard { border: 1px solid #979DD6; "
                                 "border-radius: 10px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    const QString name = fileCardName(inputs_.attachment, this);
    auto* icon = new CommonSvg(FileExtensionIconUtil::iconFor(name), 32, 36, QColor(), this);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    name_ = new QLabel(this);
    applyTextStyle(name_, appTextTheme(name_).labelLarge);
    // Elided once against a fixed 200 pixels, not again on resize. The tooltip keeps the full
    // name.
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, 200));
    name_->setToolTip(name);
    size_ = new QLabel(this);
    applyTextStyle(size_, appTextTheme(size_).bodySmall);
    applyTextColor(size_, AppTextColorRole::mutedText);
    size_->setText(
        UtilFileSizeFormatter::formatOrNull(inputs_.attachment.size).value_or(QString()));
    // An unknown size formats to an empty string, and hiding the label then lets the name sit
    // centred without a blank line beneath it.
    size_->setVisible(!size_->text().isEmpty());
    texts->addWidget(name_);
    texts->addWidget(size_);
    row->addLayout(texts, 1);
    trailing_ = new QWidget(this);
    auto* trailingLayout = new QHBoxLayout(trailing_);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    trailingLayout->setSpacing(6);
    row->addWidget(trailing_, 0, Qt::AlignVCenter);

    // Listeners come after the trailing area exists, because their callback fills it. Passing the
    // card as context ties the subscription to it.
    container_.listen(hasSavedCopyProvider(inputs_.attachment.id), this,
                      [this] { refreshControl(); });
    // The policy is looked up by slug, so without one the card follows only the saved-copy state.
    if (inputs_.slug && !inputs_.slug->isEmpty()) {
        container_.listen(conversationPermissionPolicyProvider(*inputs_.slug), this, [this] {
            refreshControl();
            refreshWatermark();
        });
    }
    // Called directly so the initial state doesn't depend on a provider changing first.
    refreshControl();
    refreshWatermark();
}

// Reads the tooltip because the label may hold a shortened name. Empty for a purged card.
QString FileMessageWidget::nameText() const {
    return name_ ? name_->toolTip() : QString();
}

QString FileMessageWidget::sizeText() const {
    return size_ ? size_->text() : QString();
}

// Works from the raw file name and the URL, not the displayed name, so the localized fallback
// never influences the kind.
DocumentKind FileMessageWidget::kind() const {
    return resolveDocumentKind(inputs_.attachment.fileName.value_or(QString()),
                               inputs_.attachment.fileUrl);
}

bool FileMessageWidget::isPreviewable() const {
    return kind() != DocumentKind::unsupported;
}

// All three values must be present; open() dereferences them without further checks once this
// returns true.
bool FileMessageWidget::canWriteBack() const {
    return inputs_.message.has_value() && inputs_.conversationId &&
           !inputs_.conversationId->isEmpty() && inputs_.slug && !inputs_.slug->isEmpty();
}

void FileMessageWidget::refreshControl() {
    // Kept in a member so open() restricts the viewer by the same decision that shows the badge.
    locked_ = confidentialDocumentSpotlight(container_, inputs_.slug, inputs_.attachment);
    const bool showDownload =
        shouldShowAttachmentDownloadControl(container_, inputs_.attachment, inputs_.slug);
    QLayout* layout = trailing_->layout();
    // takeAt() hands over the item but not its widget's deletion, so both are deleted here.
    // Without the first delete, old badges and indicators would stay as children of the trailing
    // area.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (locked_) {
        badge_ = new ConfidentialBadge(20, trailing_);
        layout->addWidget(badge_);
    }
    if (showDownload) {
        download_ = new AttachmentDownloadIndicator(container_, inputs_.attachment,
                                                    appColors(this).accent, trailing_);
        layout->addWidget(download_);
    }
    // With neither badge nor indicator the count is 0, and hiding the area also drops its 10-pixel
    // gap from the row.
    trailing_->setVisible(layout->count() > 0);
}

void FileMessageWidget::refreshWatermark() {
    const std::optional<QString> name = confidentialWatermarkName(container_, inputs_.slug);
    if (!name) {
        delete watermark_;
        return;
    }
    if (!watermark_) {
        WatermarkParams params;
        params.text = *name;
        params.fontSize = 10;
        params.gap = 24;
        params.rowSpacing = 16;
        watermark_ = new TiledWatermark(params, this);
        // The overlay belongs to no layout, so it is sized by hand here and in resizeEvent(). The
        // explicit show is needed because a child added to an already visible parent starts
        // hidden.
        watermark_->setGeometry(rect());
        watermark_->show();
    }
    // Siblings paint in stacking order; raising keeps the watermark over the icon, texts and
    // controls.
    watermark_->raise();
}

void FileMessageWidget::resizeEvent(QResizeEvent*) {
    if (watermark_) {
        watermark_->setGeometry(rect());
    }
}

void FileMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that took the press even if the pointer has left it, so
    // dragging off the card before letting go cancels the click.
    if (cleanedUp_ || event->button() != Qt::LeftButton ||
        !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    open();
}

void FileMessageWidget::open() {
    if (!isPreviewable()) {
        // Same condition as the visible download control: where that is withheld, clicking an
        // unsupported file does nothing.
        if (shouldShowAttachmentDownloadControl(container_, inputs_.attachment, inputs_.slug)) {
            downloadOrRevealAttachment(this, container_, inputs_.attachment);
        }
        return;
    }
    DocumentViewerOptions options;
    // These permissions are read at the moment of opening and passed on as plain values.
    options.allowSave = allowsAttachmentDownload(container_, inputs_.slug);
    options.watermarkText = confidentialWatermarkName(container_, inputs_.slug);
    options.spotlightOnly = locked_;
    if (canWriteBack()) {
        // The callbacks can outlive the card, so they capture local copies and never the card
        // itself. Using a member inside them would silently capture this through [=]. The
        // container is held by pointer and must outlive the viewer.
        const Attachment attachment = inputs_.attachment;
        const QString conversationId = *inputs_.conversationId;
        const QString slug = *inputs_.slug;
        const auto message = std::make_shared<const ChatMessage>(*inputs_.message);
        ProviderContainer* container = &container_;
        // At most one callback is set: the viewer's own message has its attachment replaced,
        // anyone else's leads to a signed copy being sent. The use case is read from the container
        // when signing finishes, not when the viewer opens.
        if (inputs_.isOwn) {
            options.onReplaceDocument = [=](QByteArray signedPdf) {
                return replaceWithSignedCopy(container->read(replaceMessageAttachmentProvider),
                                             attachment, conversationId, slug, message,
                                             std::move(signedPdf));
            };
        } else {
            options.onSendSignedCopy = [=](QByteArray signedPdf) {
                return sendSignedCopy(container->read(sendSignedAttachmentCopyProvider), attachment,
                                      conversationId, slug, message, std::move(signedPdf));
            };
        }
    }
    showDocumentViewer(this, container_, inputs_.attachment, std::move(options));
}

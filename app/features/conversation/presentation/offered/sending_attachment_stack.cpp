/*
 * Builds the whole pile of tiles in the constructor; nothing is rebuilt later, so a changed set of
 * files needs a new widget. Each shown file gets a frame around a picture or a file-type tile, and
 * the frames are kept front first in tiles_. The veil and the count badge are then laid over the
 * pile. The size comes last, because sizeHint() works from the number of tiles made. Qt parents
 * own the child widgets, so there is no cleanup code.
 */
#include "features/conversation/presentation/offered/sending_attachment_stack.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/file_extension_icon_util.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSendingTileBorderPx = 2;
constexpr int kSendingTileRadiusPx = 10;

} // namespace

SendingAttachmentStack::SendingAttachmentStack(ProviderContainer& container,
                                               QList<Attachment> attachments, bool isSending,
                                               QWidget* parent)
    : QWidget(parent), attachments_(std::move(attachments)) {
    // attachments_ is read here because the parameter has been moved from. Five files give shown =
    // 3 while attachments_ keeps all five for the badge; with no files the loop starts at -1 and
    // makes nothing.
    const int shown = std::min<int>(int(attachments_.size()), maxTiles);
    // Made back to front, so the first file ends on top.
    for (int i = shown - 1; i >= 0; --i) {
        // A framed box: the surface colour shows as a 2-pixel border around the content.
        auto* frame = new QWidget(this);
        // The name ties the style sheet below to the frame alone; without the selector the
        // background would also reach the widgets inside it.
        frame->setObjectName(QStringLiteral("sendingTileFrame"));
        frame->setAttribute(Qt::WA_StyledBackground, true);
        // The outer radius is 10 + 2 = 12 px, so the border stays equally thick round the corners
        // of the content.
        frame->setStyleSheet(
            QStringLiteral("#sendingTileFrame { background: %1; border-radius: %2px; }")
                .arg(appColors(this).panelBg.name())
                .arg(kSendingTileRadiusPx + kSendingTileBorderPx));
        auto* shadow = new QGraphicsDropShadowEffect(frame);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor(0, 0, 0, 40));
        frame->setGraphicsEffect(shadow);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(kSendingTileBorderPx, kSendingTileBorderPx, kSendingTileBorderPx,
                                  kSendingTileBorderPx);
        inner->addWidget(buildTile(container, attachments_[i]));
        // With three files i = 2 lands at 0, i = 1 at 8 and i = 0 at 16.
        const int offset = offsetPx * (shown - 1 - i);
        frame->setGeometry(offset, offset, tilePx, tilePx);
        // Prepending undoes the backward loop, so tiles_.first() is the tile of attachments_[0].
        tiles_.prepend(frame);
    }
    if (isSending && !tiles_.isEmpty()) {
        QWidget* front = tiles_.first();
        // Made after the frame's content and outside its layout, so it lies above the picture and
        // is placed by hand over the full tile, border included.
        veil_ = new QWidget(front);
        veil_->setAttribute(Qt::WA_StyledBackground, true);
        veil_->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 89); border-radius: %1px;")
                                 .arg(kSendingTileRadiusPx));
        veil_->setGeometry(0, 0, tilePx, tilePx);
        auto* centre = new QVBoxLayout(veil_);
        centre->setAlignment(Qt::AlignCenter);
        QWidget* spinner = AppLoadingIndicator::centered(24, veil_);
        spinner->setStyleSheet(QStringLiteral("color: white;"));
        centre->addWidget(spinner);
    }
    if (attachments_.size() >= 2) {
        badge_ = new QLabel(badgeText(), this);
        badge_->setAlignment(Qt::AlignCenter);
        applyTextStyle(badge_, appTextTheme(badge_).bodySmallBold);
        badge_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 153); "
                                             "color: white; border-radius: 11px; }"));
        // Measured after the text and style are set. With three tiles the side is 166; a 40 px
        // hint gives width 54, so the badge sits at x = 106, y = 138, which leaves 6 px free to
        // the right and below.
        const int width = badge_->sizeHint().width() + 14;
        const int side = sidePx(int(tiles_.size()));
        badge_->setGeometry(side - width - 6, side - 28, width, 22);
        badge_->raise();
    }
    setFixedSize(sizeHint());
}

QWidget* SendingAttachmentStack::buildTile(ProviderContainer& container,
                                           const Attachment& attachment) {
    if (attachment.type != AttachmentType::image) {
        return buildFileTile(attachment);
    }
    const QString local = attachment.localPath.value_or(QString());
    // An empty local path counts as none; the resized address comes next and the full one last.
    const QString source =
        !local.isEmpty() ? local : attachment.fileResizeUrl.value_or(attachment.fileUrl);
    // A picture that cannot be shown paints the broken-picture box in its place.
    auto* image = new AttachmentImageView(container, source, this);
    image->setCornerRadius(kSendingTileRadiusPx);
    return image;
}

QWidget* SendingAttachmentStack::buildFileTile(const Attachment& attachment) {
    const QString name = attachment.fileName.value_or(QString());
    auto* tile = new QWidget(this);
    auto* column = new QVBoxLayout(tile);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(6);
    column->addWidget(
        new CommonSvg(FileExtensionIconUtil::iconFor(name), fileIconPx, fileIconPx, QColor(), tile),
        0, Qt::AlignHCenter);
    const QString label = extensionLabel(name);
    // A name that is absent or has no dot leaves just the icon.
    if (!label.isEmpty()) {
        auto* text = new QLabel(label, tile);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    return tile;
}

int SendingAttachmentStack::sidePx(int tiles) {
    // Three tiles give 150 + 8 × 2 = 166. Zero is handled apart, since the formula would give 142.
    return tiles <= 0 ? 0 : tilePx + offsetPx * (tiles - 1);
}

QString SendingAttachmentStack::extensionLabel(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name ending in a dot also gives an empty label, and ".env" gives "ENV".
    return dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
}

QString SendingAttachmentStack::badgeText() const {
    return attachments_.size() >= 2 ? QStringLiteral("× %1").arg(attachments_.size()) : QString();
}

QSize SendingAttachmentStack::sizeHint() const {
    const int side = sidePx(int(tiles_.size()));
    return {side, side};
}

/*
 * Builds a fixed picture of the files of an outgoing message, entirely in the constructor: tiles
 * first, then the badge, then the size. Later steps rely on earlier ones, as both the badge's
 * place and sizeHint() come from the number of tiles in tiles_. The attachments themselves are
 * kept for badgeText(), which counts the full list and not just the tiles shown.
 */
#include "features/conversation/presentation/widgets/attachments/sending_attachment_stack.h"

#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QLabel>

#include <algorithm>

namespace {

QWidget* makeFileTile(const Attachment& attachment, QWidget* parent) {
    auto* tile = new QLabel(parent);
    tile->setAlignment(Qt::AlignCenter);
    tile->setWordWrap(true);
    tile->setMargin(8);
    // Without a file name the last part of the address serves, so "a/b/plan.pdf" shows as
    // "plan.pdf".
    tile->setText(attachment.fileName.value_or(attachment.fileUrl.section(u'/', -1)));
    tile->setAutoFillBackground(true);
    QPalette palette = tile->palette();
    palette.setColor(QPalette::Window, appColors(parent).placeholderBg);
    tile->setPalette(palette);
    return tile;
}

} // namespace

SendingAttachmentStack::SendingAttachmentStack(ProviderContainer& container,
                                               QList<Attachment> attachments, QWidget* parent)
    : QWidget(parent), attachments_(std::move(attachments)) {
    const int shown = std::min<int>(int(attachments_.size()), maxTiles);
    // The first file lies on top: tiles are made back to front.
    for (int i = shown - 1; i >= 0; --i) {
        const Attachment& attachment = attachments_[i];
        QWidget* tile = nullptr;
        if (attachment.type == AttachmentType::image) {
            auto* image = new AttachmentImageView(
                container, attachment.localPath.value_or(attachment.fileUrl), this);
            image->setCornerRadius(10);
            tile = image;
        } else {
            tile = makeFileTile(attachment, this);
        }
        tile->setGeometry(offsetPx * i, offsetPx * i, tilePx, tilePx);
        // Prepending undoes the backward loop, so tiles_ follows the order of the files.
        tiles_.prepend(tile);
    }
    if (attachments_.size() > maxTiles) {
        badge_ = new QLabel(badgeText(), this);
        badge_->setAlignment(Qt::AlignCenter);
        QFont font = badge_->font();
        font.setPixelSize(12);
        font.setWeight(QFont::DemiBold);
        badge_->setFont(font);
        // At least as wide as it is high, so a short count gives a circle; a longer one widens it
        // to a pill.
        const int side = std::max(24, badge_->sizeHint().width() + 10);
        badge_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; "
                                             "border-radius: 12px; }")
                                  .arg(appColors(this).accent.name()));
        const int stack = sidePx(int(tiles_.size()));
        // With three tiles the side is 166, so a 24 px badge starts at 136 and ends at 160, 6 px
        // inside both edges.
        badge_->setGeometry(stack - side - 6, stack - 30, side, 24);
        badge_->raise();
    }
    setFixedSize(sizeHint());
}

int SendingAttachmentStack::sidePx(int tiles) {
    // Without the case for zero, an empty stack would measure 150 − 8 = 142 px.
    return tiles <= 0 ? 0 : tilePx + offsetPx * (tiles - 1);
}

QString SendingAttachmentStack::badgeText() const {
    return attachments_.size() > maxTiles ? QString::number(attachments_.size()) : QString();
}

QSize SendingAttachmentStack::sizeHint() const {
    const int side = sidePx(int(tiles_.size()));
    return {side, side};
}

#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_list.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/document/domain/document_kind.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "features/request_ticket/presentation/widgets/attachments/request_ticket_attachment_viewer.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace attachment_list {

namespace {

constexpr int kTileIconSide = 36;
constexpr qreal kTileRadius = 8;

} // namespace

TileAction tileActionOf(const RequestTicketAttachment& attachment) {
    if (attachment.previewUrl && !attachment.previewUrl->isEmpty()) {
        return TileAction::viewer;
    }
    if (!attachment.attachment) {
        return TileAction::none;
    }
    const Attachment& remote = *attachment.attachment;
    const QString name = remote.fileName.value_or(attachment.name);
    switch (resolveDocumentKind(name, remote.fileUrl)) {
    case DocumentKind::pdf:
    case DocumentKind::wordDocument:
    case DocumentKind::spreadsheet:
    case DocumentKind::video:
        return TileAction::documentViewer;
    default:
        return TileAction::download;
    }
}

Tile::Tile(ProviderContainer& container, RequestTicketAttachment attachment, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      action_(tileActionOf(attachment_)), icon_(FileExtensionIconUtil::iconFor(attachment_.name)),
      name_(new ElidedLabel(attachment_.name, this)) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    // The icon is painted into this slot: a list of fifty files builds no widget for it.
    iconSlot_ =
        new QSpacerItem(kTileIconSide, kTileIconSide, QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addItem(iconSlot_);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    applyTextStyle(name_, AppTextStyle{14, 500});
    applyTextColor(name_, AppTextColorRole::onSurface);
    text->addWidget(name_);
    if (!attachment_.sizeLabel.isEmpty()) {
        size_ = new QLabel(attachment_.sizeLabel, this);
        applyTextStyle(size_, AppTextStyle{12, 400});
        applyTextColor(size_, AppTextColorRole::mutedText);
        text->addWidget(size_);
    }
    text->addStretch(0);
    row->addLayout(text, 1);
    if (attachment_.attachment) {
        indicator_ = new AttachmentDownloadIndicator(container_, *attachment_.attachment,
                                                     appColors(parent).brandText, this);
        row->addWidget(indicator_, 0, Qt::AlignVCenter);
    }
    if (isTappable()) {
        setCursor(Qt::PointingHandCursor);
    }
    setAccessibleName(attachment_.name);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void Tile::activate() {
    switch (action_) {
    case TileAction::viewer:
        // Not awaited: the tile has nothing to do once the viewer closes.
        showRequestTicketAttachmentViewer(this, container_, attachment_);
        break;
    case TileAction::documentViewer:
        showDocumentViewer(this, container_, *attachment_.attachment);
        break;
    case TileAction::download:
        downloadOrRevealAttachment(this, container_, *attachment_.attachment);
        break;
    case TileAction::none:
        break;
    }
}

void Tile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        activate();
    }
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(requestTicketPanelBg(this));
    painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    const QRect slot = iconSlot_->geometry();
    const QRect icon(slot.x(), (height() - kTileIconSide) / 2, kTileIconSide, kTileIconSide);
    CommonSvg::paint(painter, QRectF(icon), icon_);
}

} // namespace attachment_list

RequestTicketAttachmentList::RequestTicketAttachmentList(ProviderContainer& container,
                                                         QList<RequestTicketAttachment> attachments,
                                                         QWidget* parent)
    : QWidget(parent) {
    auto* wrap = new RequestTicketWrapLayout(kGapAcross, kGapDown, this);
    for (RequestTicketAttachment& attachment : attachments) {
        auto* tile = new attachment_list::Tile(container, std::move(attachment), this);
        wrap->addWidget(tile);
        tiles_.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int RequestTicketAttachmentList::tileWidth(int width) const {
    return ScreenSizeUtil::isDesktopSize(this) ? (width - kGapAcross) / 2 : width;
}

void RequestTicketAttachmentList::resizeEvent(QResizeEvent*) {
    const int tile = std::max(0, tileWidth(width()));
    for (attachment_list::Tile* each : tiles_) {
        each->setFixedWidth(tile);
    }
    layout()->activate();
}

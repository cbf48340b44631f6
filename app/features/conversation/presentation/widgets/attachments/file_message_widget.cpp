/*
 * Lays out a clickable file row and keeps its trailing control and its watermark in step with
 * shared state. The constructor builds the fixed parts once, then listens for changes to the saved
 * copy and, when there is a slug, to the conversation's permission policy. Those listeners run
 * refreshControl(), which decides between lock, download control and nothing, and
 * refreshWatermark(), which adds or removes the overlay. The lock decision is kept in locked_, so
 * a click follows the same answer that the row shows.
 */
#include "features/conversation/presentation/widgets/attachments/file_message_widget.h"

#include "common_widget/common_svg.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "features/attachment/presentation/widgets/attachment_download_indicator.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/attachment_open.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/common/file_extension_icon_util.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A padlock: a shackle over a body.
class SpotlightLockGlyph : public QWidget {
public:
    explicit SpotlightLockGlyph(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = appColors(this).mutedText;
        painter.setPen(QPen(color, 2));
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle
        // from (20, 10) over to (8, 10). The two lines carry its ends down to the body at y = 13.
        painter.drawArc(QRectF(8, 4, 12, 12), 0, 180 * 16);
        painter.drawLine(QPointF(8, 10), QPointF(8, 13));
        painter.drawLine(QPointF(20, 10), QPointF(20, 13));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(6, 13, 16, 11), 2, 2);
    }
};

// Takes the trimmed name when it isn't blank, else the last path segment of the URL without its
// query: "files/a.pdf?v=1" gives "a.pdf".
QString fileNameOf(const Attachment& attachment) {
    if (attachment.fileName && !attachment.fileName->trimmed().isEmpty()) {
        return attachment.fileName->trimmed();
    }
    return attachment.fileUrl.section(u'/', -1).section(u'?', 0, 0);
}

} // namespace

// `inputs` is moved into inputs_ here, so the body must read inputs_ only.
FileMessageWidget::FileMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(220);
    setMaximumWidth(320);
    const AppSemanticColors& colors = appColors(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    auto* icon = new CommonSvg(FileExtensionIconUtil::iconFor(fileNameOf(inputs_.attachment)), 32,
                               36, QColor(), this);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    name_ = new QLabel(this);
    QFont nameFont = name_->font();
    nameFont.setPixelSize(14);
    nameFont.setWeight(QFont::Medium);
    name_->setFont(nameFont);
    // Measured with the label's own font, so the font has to be set first. The middle is cut to
    // keep the extension in sight, and the full name goes to the tooltip, where nameText() reads
    // it.
    name_->setText(
        name_->fontMetrics().elidedText(fileNameOf(inputs_.attachment), Qt::ElideMiddle, 200));
    name_->setToolTip(fileNameOf(inputs_.attachment));
    size_ = new QLabel(this);
    QFont sizeFont = size_->font();
    sizeFont.setPixelSize(12);
    size_->setFont(sizeFont);
    QPalette muted = size_->palette();
    muted.setColor(QPalette::WindowText, colors.mutedText);
    size_->setPalette(muted);
    // A missing or zero size leaves the label empty, and it is then hidden so that it takes no
    // room under the name.
    if (inputs_.attachment.size && *inputs_.attachment.size > 0) {
        size_->setText(UtilFileSizeFormatter::format(*inputs_.attachment.size));
    }
    size_->setVisible(!size_->text().isEmpty());
    texts->addWidget(name_);
    texts->addWidget(size_);
    row->addLayout(texts, 1);
    trailing_ = new QWidget(this);
    auto* trailingLayout = new QHBoxLayout(trailing_);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(trailing_, 0, Qt::AlignVCenter);

    container_.listen(hasSavedCopyProvider(inputs_.attachment.id), this,
                      [this] { refreshControl(); });
    // Without a slug there is no conversation policy to follow; the row then refreshes on changes
    // to the saved copy alone.
    if (inputs_.slug && !inputs_.slug->isEmpty()) {
        container_.listen(conversationPermissionPolicyProvider(*inputs_.slug), this, [this] {
            refreshControl();
            refreshWatermark();
        });
    }
    // Sets the first state directly; both calls need the widgets built above.
    refreshControl();
    refreshWatermark();
}

QString FileMessageWidget::nameText() const {
    return name_->toolTip();
}

QString FileMessageWidget::sizeText() const {
    return size_->text();
}

// Rebuilds the trailing area from scratch on each call. The lock wins over the download control,
// and with neither the area is hidden.
void FileMessageWidget::refreshControl() {
    locked_ = confidentialDocumentSpotlight(container_, inputs_.slug, inputs_.attachment);
    const bool showDownload = !locked_ && shouldShowAttachmentDownloadControl(
                                              container_, inputs_.attachment, inputs_.slug);
    QLayout* layout = trailing_->layout();
    // takeAt() hands over the layout item but not its widget, so both are deleted. Deleting the
    // indicator also clears the QPointer download_, so downloadControl() gives null until a new
    // one is made.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (locked_) {
        layout->addWidget(new SpotlightLockGlyph(trailing_));
    } else if (showDownload) {
        download_ = new AttachmentDownloadIndicator(container_, inputs_.attachment,
                                                    appColors(this).accent, trailing_);
        layout->addWidget(download_);
    }
    trailing_->setVisible(layout->count() > 0);
}

// No name means no watermark: the overlay is deleted and its QPointer becomes null, so a later
// call can create it anew.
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
        watermark_->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown.
        watermark_->show();
    }
    // Keeps the overlay above its sibling widgets.
    watermark_->raise();
}

void FileMessageWidget::resizeEvent(QResizeEvent*) {
    if (watermark_) {
        watermark_->setGeometry(rect());
    }
}

// Opens on a left release inside the row. Dragging off before letting go cancels the click, and a
// locked file leaves the event to the base class.
void FileMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) ||
        locked_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    openOrDownloadAttachment(this, container_, inputs_.attachment, inputs_.slug);
}

#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString nonBlank(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

QLabel* makeCardLabel(const QString& text, int pixelSize, int weight, const QColor& color,
                      QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setVisible(!text.isEmpty());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QString LinkPreviewCard::siteLabel(const LinkPreview& preview) {
    const QString site = nonBlank(preview.siteName);
    return site.isEmpty() ? QUrl(preview.url).host() : site;
}

LinkPreviewCard::LinkPreviewCard(ProviderContainer& container, LinkPreview preview,
                                 std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), preview_(std::move(preview)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("linkPreviewCard"));
    const AppSemanticColors& colors = appColors(this);
    setStyleSheet(QStringLiteral("#linkPreviewCard { border: 1px solid %1; border-radius: 8px; }")
                      .arg(colors.subtleBorder.name(QColor::HexArgb)));
    setMaximumWidth(maxWidthPx);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    if (const QString image = nonBlank(preview_.imageUrl); !image.isEmpty()) {
        auto* picture = new AttachmentImageView(container, image, this);
        picture->setFixedHeight(imageHeightPx);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(picture);
    }
    site_ = makeCardLabel(siteLabel(preview_), 12, 500, colors.mutedText, this);
    title_ = makeCardLabel(nonBlank(preview_.title), 14, 600, palette().color(QPalette::WindowText),
                           this);
    auto* description =
        makeCardLabel(nonBlank(preview_.description), 13, 400, colors.mutedText, this);
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 3);
    column->addWidget(site_);
    column->addWidget(title_);
    column->addWidget(description);
}

void LinkPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"

#include "core/audio/audio_player_notifier.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/common/full_file_url.h"
#include "utils/format/date_time_parser.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kAudioButtonPx = 36;
} // namespace

AudioAttachmentWidget::AudioAttachmentWidget(ProviderContainer& container, Attachment attachment,
                                             bool isOwn, std::optional<QString> slug,
                                             QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)), isOwn_(isOwn),
      slug_(std::move(slug)) {
    setMinimumWidth(220);
    setMaximumWidth(300);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kAudioButtonPx + 18, 6, 8, 6);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    name_ = new QLabel(this);
    name_->setText(name_->fontMetrics().elidedText(
        attachment_.fileName.value_or(attachment_.fileUrl.section(u'/', -1)), Qt::ElideMiddle,
        200));
    time_ = new QLabel(this);
    QFont small = time_->font();
    small.setPixelSize(12);
    time_->setFont(small);
    texts->addWidget(name_);
    texts->addWidget(time_);
    row->addLayout(texts, 1);
    setFixedHeight(kAudioButtonPx + 16);
    container_.listen(
        audioPlayerProvider, this,
        [this](const AudioPlayerState& state) { apply(state.viewFor(attachment_.id)); }, true);
}

QString AudioAttachmentWidget::sourceOf(const Attachment& attachment) {
    if (attachment.localPath && !attachment.localPath->isEmpty()) {
        return *attachment.localPath;
    }
    return resolveFullFileUrl(attachment.fileUrl);
}

QString AudioAttachmentWidget::timeText() const {
    return time_->text();
}

void AudioAttachmentWidget::apply(const AudioClipView& view) {
    if (view == view_ && !time_->text().isEmpty()) {
        return;
    }
    view_ = view;
    QString text = formatMsDuration(view.position);
    if (view.duration.count() > 0) {
        text += QStringLiteral(" / ") + formatMsDuration(view.duration);
    }
    time_->setText(text);
    update();
}

QRectF AudioAttachmentWidget::buttonRect() const {
    return {8, (height() - kAudioButtonPx) / 2.0, double(kAudioButtonPx), double(kAudioButtonPx)};
}

void AudioAttachmentWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF button = buttonRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).accent);
    painter.drawEllipse(button);
    painter.setBrush(Qt::white);
    const QPointF c = button.center();
    if (view_.isPlaying) {
        painter.drawRect(QRectF(c.x() - 6, c.y() - 7, 4, 14));
        painter.drawRect(QRectF(c.x() + 2, c.y() - 7, 4, 14));
    } else {
        const QPointF triangle[] = {c + QPointF(-4, -8), c + QPointF(-4, 8), c + QPointF(8, 0)};
        painter.drawPolygon(triangle, 3);
    }
}

void AudioAttachmentWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && buttonRect().contains(event->position())) {
        QCoro::Task<void> toggling = container_.read(audioPlayerProvider)
                                         .toggle(AudioClip{attachment_.id, sourceOf(attachment_)});
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

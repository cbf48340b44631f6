#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"

#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "l10n/app_localizations.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "common_widget/delta_content/delta_content.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCollapsibleToggleGap = 4;

// A label that reports a left click. One line, measured once per text and look: shown
// unsized in a body without a layout, it first sizes itself to its hint.
class ClickableMoreLabel : public BubbleTextLabel {
public:
    using BubbleTextLabel::BubbleTextLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
            return;
        }
        BubbleTextLabel::mouseReleaseEvent(event);
    }
};

} // namespace

// The box the body shows in. While the body is clamped the box draws it, through a layer of
// the part asked for whose alpha falls to nothing over the fade; the body's own paint is held
// back meanwhile. An opacity effect would draw the whole clamped body through two layers of
// its full size at every paint, and mask all of it.
class CollapsibleFadeClip final : public QWidget {
public:
    explicit CollapsibleFadeClip(QWidget* parent) : QWidget(parent) {}

    void setBody(QWidget* body) {
        if (body_) {
            body_->removeEventFilter(this);
        }
        body_ = body;
        if (body_) {
            body_->installEventFilter(this);
        }
    }

    bool isFaded() const { return faded_; }
    void setFaded(bool faded) {
        if (faded_ != faded) {
            faded_ = faded;
            update();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return faded_ && !drawingBody_ && watched == body_ && event->type() == QEvent::Paint;
    }

    void paintEvent(QPaintEvent* event) override {
        if (!faded_ || !body_ || body_->isHidden()) {
            return;
        }
        // Only the part asked for goes through the layer, and only the fade is masked.
        const QRect area = event->rect() & rect();
        if (area.isEmpty()) {
            return;
        }
        const qreal ratio = devicePixelRatioF();
        QImage layer = fadeLayer(area.size() * ratio);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QPainter drawing(&layer);
        const QRect bodyArea = area.translated(-body_->pos());
        if (const auto* text = qobject_cast<const DeltaContent*>(body_.data());
            text && text->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            // Drawn straight: render() would first walk every widget of the window, at each
            // paint of each folded body.
            drawing.save();
            drawing.translate(-bodyArea.topLeft());
            drawing.setFont(text->font());
            text->paintContent(drawing, bodyArea);
            drawing.restore();
        } else {
            drawingBody_ = true;
            body_->render(&drawing, QPoint(), QRegion(bodyArea), QWidget::DrawChildren);
            drawingBody_ = false;
        }
        const int fadeTop = int(
            std::lround(CollapsibleMessageBody::clampHeightPx * CollapsibleMessageBody::fadeStart));
        const QRect band = QRect(0, fadeTop, width(), height() - fadeTop).intersected(area);
        if (!band.isEmpty()) {
            // Opaque down to 224 px of the 252, then fading out, so the cut reads as "more
            // below"; drawn in the clip's coordinates, so any part masks as the whole does.
            drawing.translate(-area.topLeft());
            QLinearGradient mask(0, 0, 0, CollapsibleMessageBody::clampHeightPx);
            mask.setColorAt(0, Qt::black);
            mask.setColorAt(CollapsibleMessageBody::fadeStart, Qt::black);
            mask.setColorAt(1, Qt::transparent);
            drawing.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            drawing.fillRect(band, QBrush(mask));
        }
        drawing.end();
        QPainter painter(this);
        painter.setOpacity(CollapsibleMessageBody::foldedOpacity);
        painter.drawImage(area.topLeft(), layer);
    }

private:
    // An image of `pixels` over memory every clip's paint shares: a window paints many
    // clamped bodies, and a fresh layer of a few hundred KB each time costs its allocation
    // and the page faults of touching it.
    // A clip painted while another's layer is in use (a body nested in a body) gets its own.
    static QImage fadeLayer(const QSize& pixels) {
        static QImage shared;
        static bool inUse = false;
        if (inUse) {
            return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        }
        if (shared.width() < pixels.width() || shared.height() < pixels.height()) {
            shared = QImage(pixels.expandedTo(shared.size()), QImage::Format_ARGB32_Premultiplied);
        }
        if (shared.isNull()) {
            return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        }
        inUse = true;
        return QImage(shared.bits(), pixels.width(), pixels.height(), shared.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied, [](void*) { inUse = false; });
    }

    QPointer<QWidget> body_;
    bool faded_ = false;
    bool drawingBody_ = false;
};

MessageMoreLabelStyle messageMoreLabelStyle(const QWidget* context) {
    MessageMoreLabelStyle style;
    style.font = context ? context->font() : QFont();
    style.font.setPixelSize(13);
    style.font.setWeight(QFont::DemiBold);
    style.color = appColors(context).accent;
    return style;
}

QLabel* makeMessageMoreLabel(QWidget* parent, std::function<void()> onClick) {
    auto* label = new ClickableMoreLabel(parent);
    label->setCursor(onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
    label->onClick = std::move(onClick);
    const MessageMoreLabelStyle style = messageMoreLabelStyle(parent);
    label->setFont(style.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

int lineBreakCount(QStringView text) {
    int count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++count;
        } else if (c == u'\\' && i + 1 < size && text[i + 1] == u'n') {
            ++count;
            ++i;
        }
    }
    return count;
}

int longBodyChars(double width) {
    if (!std::isfinite(width) || width <= 0) {
        width = CollapsibleMessageBody::unboundedWidthPx;
    }
    return int(std::lround(width / 273.0 * 700.0));
}

bool isLongBody(const QString& text, int limit) {
    if (lineBreakCount(text) > 12) {
        return true;
    }
    return text.size() > limit && deltaToReadableText(text).size() > limit;
}

bool CollapsibleMessageBody::isLongAt(const QString& text, int width) {
    return isLongBody(text, longBodyChars(width > 0 ? width : unboundedWidthPx));
}

CollapsibleMessageBody::CollapsibleMessageBody(ProviderContainer& container, QString messageId,
                                               QString text, QWidget* body, QWidget* parent)
    : QWidget(parent), container_(container), messageId_(std::move(messageId)),
      text_(std::move(text)), body_(body) {
    long_ = longAt(unboundedWidthPx);
    // Parented once: a long body goes straight into its clip.
    if (long_) {
        makeClip();
    } else {
        body_->setParent(this);
    }
    // Sized before it shows: a child shown unsized in a parent without a layout first
    // takes its natural size, a full text layout that layoutChildren() replaces at once.
    body_->resize(unboundedWidthPx, 0);
    if (body_->isHidden()) {
        body_->show();
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    container_.listen(expandedMessageIdsProvider, this, [this] { apply(); });
    apply();
}

void CollapsibleMessageBody::refill(QString messageId, QString text) {
    messageId_ = std::move(messageId);
    text_ = std::move(text);
    judgedWidth_ = -1;
    // A resize may not follow when the width stays, so judge at the current one.
    long_ = longAt(width() > 0 ? width() : unboundedWidthPx);
    apply();
    updateGeometry();
}

bool CollapsibleMessageBody::longAt(int width) const {
    const int limit = longBodyChars(width > 0 ? width : unboundedWidthPx);
    if (judgedWidth_ != limit) {
        judgedWidth_ = limit;
        judgedLong_ = isLongBody(text_, limit);
    }
    return judgedLong_;
}

int CollapsibleMessageBody::bodyHeight(int width) const {
    if (!body_) {
        return 0;
    }
    return body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
}

int CollapsibleMessageBody::visibleBodyHeight(int width) const {
    const int full = bodyHeight(width);
    return longAt(width) && !expanded_ ? std::min(full, clampHeightPx) : full;
}

int CollapsibleMessageBody::heightForWidth(int width) const {
    int height = visibleBodyHeight(width);
    if (longAt(width)) {
        height += kCollapsibleToggleGap + ensureToggle()->sizeHint().height();
    }
    return height;
}

QSize CollapsibleMessageBody::sizeHint() const {
    const int width = body_ ? body_->sizeHint().width() : 0;
    return {width, heightForWidth(width > 0 ? width : unboundedWidthPx)};
}

QSize CollapsibleMessageBody::minimumSizeHint() const {
    return {0, 0};
}

void CollapsibleMessageBody::resizeEvent(QResizeEvent*) {
    const bool wasLong = long_;
    long_ = longAt(width());
    layoutChildren();
    if (wasLong != long_) {
        updateGeometry();
    }
}

void CollapsibleMessageBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (long_ && !expanded_ && !clip_) {
        layoutChildren();
    }
}

void CollapsibleMessageBody::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void CollapsibleMessageBody::apply() {
    const bool expanded = container_.read(expandedMessageIdsProvider).state().contains(messageId_);
    const bool changed = expanded != expanded_;
    expanded_ = expanded;
    retranslate();
    if (changed) {
        updateGeometry();
    }
    layoutChildren();
}

void CollapsibleMessageBody::toggleExpanded() {
    auto& holder = container_.read(expandedMessageIdsProvider);
    QSet<QString> ids = holder.state();
    if (ids.contains(messageId_)) {
        ids.remove(messageId_);
    } else {
        ids.insert(messageId_);
    }
    holder.set(std::move(ids));
}

QWidget* CollapsibleMessageBody::clip() const {
    return clip_;
}

bool CollapsibleMessageBody::isFaded() const {
    return long_ && !expanded_;
}

void CollapsibleMessageBody::applyFade() {
    if (clip_) {
        clip_->setFaded(long_ && !expanded_);
    }
}

void CollapsibleMessageBody::makeClip() {
    clip_ = new CollapsibleFadeClip(this);
    clip_->setObjectName(QStringLiteral("collapsibleClip"));
    if (body_) {
        body_->setParent(clip_);
    }
    clip_->setBody(body_);
}

void CollapsibleMessageBody::ensureClip() {
    // Most bodies are short and never clamped; they are spared the box. One judged long
    // only while hidden (a layout pass at a width nobody sees) is spared it too: the box
    // is made when a clamped body shows. A body that has had it keeps it, so opening and
    // closing moves nothing between parents.
    if (clip_ || !long_ || expanded_ || !isVisible()) {
        return;
    }
    const bool bodyShown = body_ && !body_->isHidden();
    makeClip();
    if (bodyShown) {
        body_->show();
    }
    clip_->show();
}

void CollapsibleMessageBody::layoutChildren() {
    ensureClip();
    if (!testAttribute(Qt::WA_Resized)) {
        // Not laid out yet: its first size places the children. A body measured at the
        // size a new control starts with would be laid out at a width nobody paints at.
        showToggle();
        applyFade();
        return;
    }
    const int w = width() > 0 ? width() : unboundedWidthPx;
    const int visible = visibleBodyHeight(w);
    if (clip_) {
        clip_->setGeometry(0, 0, w, visible);
    }
    if (body_) {
        body_->setGeometry(0, 0, w, bodyHeight(w));
    }
    showToggle();
    if (long_) {
        const QSize toggleSize = toggle_->sizeHint();
        toggle_->setGeometry(0, visible + kCollapsibleToggleGap, toggleSize.width(),
                             toggleSize.height());
    }
    applyFade();
}

void CollapsibleMessageBody::retranslate() {
    if (!toggle_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    toggle_->setText(expanded_ ? texts.see_less() : texts.see_more());
}

QLabel* CollapsibleMessageBody::ensureToggle() const {
    if (!toggle_) {
        // Most bodies are short and never show it, so it is made when a body is long.
        auto* self = const_cast<CollapsibleMessageBody*>(this);
        toggle_ = makeMessageMoreLabel(self, [self] { self->toggleExpanded(); });
        toggle_->hide();
        self->retranslate();
    }
    return toggle_;
}

void CollapsibleMessageBody::showToggle() {
    if (long_) {
        ensureToggle()->show();
    } else if (toggle_) {
        toggle_->hide();
    }
}

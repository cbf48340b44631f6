#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"

#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCollapsibleToggleGap = 4;

// A label that reports a left click.
class ClickableMoreLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
            return;
        }
        QLabel::mouseReleaseEvent(event);
    }
};

} // namespace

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

CollapsibleMessageBody::CollapsibleMessageBody(ProviderContainer& container, QString messageId,
                                               QString measureText, QWidget* body, QWidget* parent)
    : QWidget(parent), container_(container), messageId_(std::move(messageId)),
      measureText_(std::move(measureText)), clip_(new QWidget(this)), body_(body),
      toggle_(makeMessageMoreLabel(this, [this] { toggleExpanded(); })) {
    body_->setParent(clip_);
    body_->show();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    container_.listen(expandedMessageIdsProvider, this, [this] { apply(); });
    long_ = isLongText(measureText_, unboundedWidthPx);
    apply();
}

void CollapsibleMessageBody::refill(QString messageId, QString measureText) {
    messageId_ = std::move(messageId);
    measureText_ = std::move(measureText);
    // A resize may not follow when the width stays, so judge at the current one.
    long_ = isLongText(measureText_, width() > 0 ? width() : unboundedWidthPx);
    apply();
    updateGeometry();
}

bool CollapsibleMessageBody::isLongText(const QString& text, int width) {
    const int perLine =
        std::max(1, int(std::floor((width > 0 ? width : unboundedWidthPx) / averageCharWidthPx)));
    int lines = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        lines += std::max<int>(1, int((line.size() + perLine - 1) / perLine));
        if (lines > collapsedLines) {
            return true;
        }
    }
    return false;
}

int CollapsibleMessageBody::bodyHeight(int width) const {
    if (!body_) {
        return 0;
    }
    return body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
}

int CollapsibleMessageBody::visibleBodyHeight(int width) const {
    const int full = bodyHeight(width);
    const bool clamped = isLongText(measureText_, width) && !expanded_;
    return clamped ? std::min(full, collapsedLines * lineHeightPx) : full;
}

int CollapsibleMessageBody::heightForWidth(int width) const {
    int height = visibleBodyHeight(width);
    if (isLongText(measureText_, width)) {
        height += kCollapsibleToggleGap + toggle_->sizeHint().height();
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
    long_ = isLongText(measureText_, width());
    layoutChildren();
    if (wasLong != long_) {
        updateGeometry();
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

void CollapsibleMessageBody::layoutChildren() {
    const int w = width() > 0 ? width() : unboundedWidthPx;
    const int visible = visibleBodyHeight(w);
    clip_->setGeometry(0, 0, w, visible);
    if (body_) {
        body_->setGeometry(0, 0, w, bodyHeight(w));
    }
    toggle_->setVisible(long_);
    const QSize toggleSize = toggle_->sizeHint();
    toggle_->setGeometry(0, visible + kCollapsibleToggleGap, toggleSize.width(),
                         toggleSize.height());
}

void CollapsibleMessageBody::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    toggle_->setText(expanded_ ? texts.see_less() : texts.see_more());
}

#include "features/conversation/presentation/widgets/chat_page/chat_typing_indicator.h"

#include "features/conversation/presentation/report/providers/report_providers.h"
#include "l10n/app_localizations.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {
constexpr QRgb kTypingDotColor = 0xFF979DD6;
constexpr qreal kTypingDotSize = 5.0;
constexpr std::int64_t kTypingDotFrameMs = 50;
} // namespace

ChatTypingIndicator::ChatTypingIndicator(ProviderContainer& container, const QString& slug,
                                         QWidget* parent)
    : QWidget(parent), container_(container) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 2, 16, 4);
    row->setSpacing(4);
    label_ = new QLabel(this);
    QFont small = label_->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    label_->setFont(small);
    dots_ =
        new TypingDotsSequence(container, QColor::fromRgba(kTypingDotColor), kTypingDotSize, this);
    row->addWidget(label_);
    row->addWidget(dots_);
    row->addStretch();
    apply(container.read(messageListProvider(slug)).state().typingUsers);
    container.listen(messageListProvider(slug), this,
                     [this](const MessageState& state) { apply(state.typingUsers); });
}

QString ChatTypingIndicator::summaryText() const {
    if (users_.isEmpty()) {
        return {};
    }
    if (users_.size() == 1) {
        return users_.first().name;
    }
    return AppLocalizations::orEnglish(this).chat_people_typing(QString::number(users_.size()));
}

void ChatTypingIndicator::apply(const QList<TypingUser>& users) {
    users_ = users;
    label_->setText(summaryText());
    setVisible(!users_.isEmpty() && !suppressed_);
}

void ChatTypingIndicator::setSuppressed(bool suppressed) {
    suppressed_ = suppressed;
    setVisible(!users_.isEmpty() && !suppressed_);
}

TypingDotsSequence::TypingDotsSequence(ProviderContainer& container, const QColor& dotColor,
                                       qreal dotSize, QWidget* parent)
    : QWidget(parent), container_(container), dotColor_(dotColor), dotSize_(dotSize) {
}

TypingDotsSequence::~TypingDotsSequence() {
    if (ticker_ != 0) {
        container_.timeSource().cancel(ticker_);
    }
}

int TypingDotsSequence::visibleDotCount(double cycleValue) {
    return std::min(3, int(std::floor(cycleValue * 3)) + 1);
}

int TypingDotsSequence::visibleDots() const {
    const std::int64_t elapsed = container_.timeSource().elapsedMs() - startedMs_;
    return visibleDotCount(double(elapsed % cycleMs) / double(cycleMs));
}

QSize TypingDotsSequence::sizeHint() const {
    return {int(3 * (dotSize_ + 4)), int(dotSize_) + 2};
}

void TypingDotsSequence::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ticker_ == 0) {
        startedMs_ = container_.timeSource().elapsedMs();
        ticker_ = container_.timeSource().periodic(kTypingDotFrameMs, this, [this] { update(); });
    }
}

void TypingDotsSequence::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (ticker_ != 0) {
        container_.timeSource().cancel(ticker_);
        ticker_ = 0;
    }
}

void TypingDotsSequence::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor_);
    const int shown = visibleDots();
    for (int i = 0; i < shown; ++i) {
        const qreal x = 2 + i * (dotSize_ + 4);
        painter.drawEllipse(QRectF(x, (height() - dotSize_) / 2, dotSize_, dotSize_));
    }
}

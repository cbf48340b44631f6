/*
 * Shows an answer while it arrives. New text and cursor blinks both end in refresh(), which gives
 * the view the whole text again, with the cursor and, if needed, a closing fence. The blink timer
 * is started on show and cancelled on hide; finish() ends it for good, after which setText() does
 * nothing.
 */
#include "features/ask/presentation/widgets/streaming_text.h"

#include "framework/async/real_time_source.h"

#include <QVBoxLayout>

namespace ask {

StreamingText::StreamingText(QString text, AskLinkAction linkAction, QWidget* parent,
                             TimeSource* time)
    : QWidget(parent), text_(std::move(text)),
      view_(new AskMarkdownView(false, std::move(linkAction), this)), time_(time) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

StreamingText::~StreamingText() {
    if (timer_) {
        time().cancel(timer_);
    }
}

TimeSource& StreamingText::time() const {
    return time_ ? *time_ : RealTimeSource::instance();
}

QString StreamingText::displayText(const QString& text, bool cursorVisible) {
    QString display = cursorVisible ? text + QChar(cursorChar) : text;
    const QLatin1String fence("```");
    qsizetype fences = 0;
    // The search goes on 3 characters later, so four backticks in a row count as one fence.
    for (qsizetype at = display.indexOf(fence); at >= 0; at = display.indexOf(fence, at + 3)) {
        ++fences;
    }
    // An odd count means a block is still open: "```cpp" with a line of code below counts 1, so a
    // line break and a fence follow the cursor. With two fences nothing is added.
    if (fences % 2 == 1) {
        if (!display.isEmpty() && !display.endsWith(QLatin1Char('\n'))) {
            display += QLatin1Char('\n');
        }
        display += fence;
    }
    return display;
}

void StreamingText::finish(const QString& text) {
    // Also keeps showEvent() from starting the timer again.
    finished_ = true;
    if (timer_) {
        time().cancel(timer_);
        timer_ = 0;
    }
    text_ = text;
    cursorVisible_ = false;
    view_->setSelectable(true);
    view_->setMarkdown(text);
}

void StreamingText::setText(const QString& text) {
    if (finished_ || text == text_) {
        return;
    }
    text_ = text;
    refresh();
}

void StreamingText::refresh() {
    view_->setMarkdown(displayText(text_, cursorVisible_));
}

void StreamingText::tick() {
    if (!isVisible() || finished_) {
        return;
    }
    cursorVisible_ = !cursorVisible_;
    refresh();
}

void StreamingText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!timer_ && !finished_) {
        timer_ = time().periodic(blinkMs, this, [this] { tick(); });
    }
}

void StreamingText::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (timer_) {
        time().cancel(timer_);
        timer_ = 0;
    }
}

} // namespace ask

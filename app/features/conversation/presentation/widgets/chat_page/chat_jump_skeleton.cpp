/*
 * Draws a static arrangement of chat bubbles with shimmering bars over an opaque background. The
 * constructor builds one bubble per table row and records its bars in lines_, and each resize then
 * gives those bars their widths from the same table. lines_ and rows() must therefore stay in the
 * same order.
 */
#include "features/conversation/presentation/widgets/chat_page/chat_jump_skeleton.h"

#include "common_widget/loading/app_skeleton.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kSkeletonPadX = 16;
constexpr int kSkeletonLineHeight = 12;

// The bubble behind a row's lines.
class SkeletonBubble : public QWidget {
public:
    explicit SkeletonBubble(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surfaceContainerHigh());
    }
};

} // namespace

const QList<ChatJumpSkeleton::Row>& ChatJumpSkeleton::rows() {
    static const QList<Row> table = {
        {false, 0.62, 2}, {true, 0.48, 1}, {false, 0.7, 2},
        {false, 0.38, 1}, {true, 0.55, 2}, {false, 0.45, 1},
    };
    return table;
}

ChatJumpSkeleton::ChatJumpSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatJumpSkeleton"));
    // Filling the background with the surface colour hides whatever lies beneath this widget.
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, ThemeController::themeOf(this).colorScheme.surface);
    setPalette(surface);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSkeletonPadX, 12, kSkeletonPadX, 12);
    column->setSpacing(14);
    column->addStretch();
    for (const Row& row : rows()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        // A leading stretch pushes an own row to the right; other rows start with the avatar and
        // get their stretch after the bubble.
        if (row.isMe) {
            line->addStretch();
        } else {
            line->addWidget(AppSkeleton::circle(this), 0, Qt::AlignBottom);
        }
        auto* bubble = new SkeletonBubble(this);
        auto* inner = new QVBoxLayout(bubble);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(6);
        QList<AppSkeleton*> shimmer;
        for (int i = 0; i < row.lines; ++i) {
            // The width of 0 is provisional: applyWidths() sets the real one. Qt delivers a
            // pending resize event before a widget is first shown, so the bars have their size by
            // then.
            auto* bar = new AppSkeleton(0, kSkeletonLineHeight, 6, 1400, bubble);
            inner->addWidget(bar, 0, Qt::AlignLeft);
            shimmer.append(bar);
        }
        lines_.append(shimmer);
        line->addWidget(bubble);
        if (!row.isMe) {
            line->addStretch();
        }
        column->addLayout(line);
    }
    column->addStretch();
}

void ChatJumpSkeleton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidths();
}

// Widths are fractions of the space inside the side margins. At a width of 342 there are 310 px
// available: the first row (0.62, two lines) gets bars of 192 and 115 px, both rounded down. Below
// 32 px the available width is held at 0 rather than going negative.
void ChatJumpSkeleton::applyWidths() {
    const int available = std::max(0, width() - 2 * kSkeletonPadX);
    for (qsizetype r = 0; r < lines_.size(); ++r) {
        const Row& row = rows().at(r);
        const int full = int(row.widthFraction * available);
        for (qsizetype i = 0; i < lines_[r].size(); ++i) {
            // The last line of a longer row is shorter, as a paragraph's is.
            const bool last = row.lines > 1 && i == lines_[r].size() - 1;
            lines_[r][i]->setFixedSize(last ? int(full * 0.6) : full, kSkeletonLineHeight);
        }
    }
}

/*
 * Fills an empty list's area with a message, an optional action button and a faded sketch of rows
 * below them. The constructor stacks the three, and the sketch takes whatever height is left.
 * GhostRows paints its rows into a transparent image first, fades that image, then draws it onto
 * the widget, so the fade touches the rows but not the background.
 */
#include "common_widget/views/empty_list_placeholder.h"

#include "common_widget/common_button.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Excludes the one-pixel divider, so rows start 65 apart.
constexpr qreal kEmptyListPlaceholderRowHeight = 64;

// Eight skeleton rows (avatar, two bars, a dot), fading out to the right.
// Decorative only: nothing here is read out or focused.
class GhostRows : public QWidget {
public:
    explicit GhostRows(QWidget* parent) : QWidget(parent) {
        // Presses pass through the sketch to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override {
        // Eight rows and the seven dividers between them: 64 * 8 + 7 = 519.
        return QSize(320, int(kEmptyListPlaceholderRowHeight * 8 + 7));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor ghost = appColors(theme).brandTintBg;
        // The image is sized in device pixels but drawn in logical ones, which keeps edges sharp
        // on dense screens: 200 by 100 at a ratio of 2 becomes 400 by 200 pixels.
        QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatioF());
        // A new QImage has undefined contents, and the fade relies on the untouched parts being
        // transparent.
        layer.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is drawn onto the widget.
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            for (int i = 0; i < EmptyListPlaceholder::kGhostRowCount; ++i) {
                const qreal top = i * (kEmptyListPlaceholderRowHeight + 1);
                // Stops at the first row below the visible area. At a height of 200, rows start at
                // 0, 65, 130 and 195; the next, at 260, is not painted.
                if (top > height()) {
                    break;
                }
                const qreal mid = top + kEmptyListPlaceholderRowHeight / 2;
                // A radius of half the side turns the square into a circle; the bars and the dot
                // are rounded the same way.
                shape(painter, ghost, QRectF(16, mid - 20, 40, 40), 20);
                shape(painter, ghost, QRectF(68, mid - 9, 124, 6), 3);
                shape(painter, ghost, QRectF(68, mid + 3, 56, 6), 3);
                shape(painter, ghost, QRectF(width() - 36, mid - 10, 20, 20), 10);
                // No divider follows the last row.
                if (i + 1 < EmptyListPlaceholder::kGhostRowCount) {
                    painter.fillRect(QRectF(0, top + kEmptyListPlaceholderRowHeight, width(), 1),
                                     theme.dividerColor);
                }
            }
            // Fade: opaque at the left edge, 0.3 at the right.
            QLinearGradient fade(0, 0, width(), 0);
            fade.setColorAt(0, QColor(0, 0, 0, 255));
            fade.setColorAt(1, QColor(0, 0, 0, 77));
            // This mode keeps the colours already painted and multiplies their opacity by that of
            // the gradient, whose own black never shows. At the right edge 77 / 255 leaves about
            // 0.3.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(rect(), fade);
        }
        QPainter(this).drawImage(0, 0, layer);
    }

private:
    static void shape(QPainter& painter, const QColor& color, const QRectF& rect, qreal radius) {
        painter.setBrush(color);
        painter.drawRoundedRect(rect, radius, radius);
    }
};
} // namespace

EmptyListPlaceholder::EmptyListPlaceholder(const QString& message, CommonButton* action,
                                           QWidget* parent)
    : QWidget(parent), action_(action) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    message_ = new QLabel(message, this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 600, 1.3}));
    layout->addWidget(message_);
    if (action) {
        // The placeholder becomes the button's parent and so deletes it along with itself. A null
        // action simply leaves the button out.
        action->setParent(this);
        layout->addWidget(action, 0, Qt::AlignHCenter);
    }
    // The stretch of 1 gives the sketch the spare height, while the message and button keep their
    // own.
    layout->addWidget(new GhostRows(this), 1);
}

QString EmptyListPlaceholder::message() const {
    return message_->text();
}

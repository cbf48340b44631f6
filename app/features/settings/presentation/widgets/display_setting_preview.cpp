/*
 * Paints a phone mock-up that follows the draft text size. The frame keeps no copy of that size: a
 * change in displaySettingProvider or in the theme only asks for a repaint, and paintEvent then
 * reads both again. rowScale turns the draft into a factor, displayPreviewFont turns the factor
 * into pixel fonts, and rowHeight measures the same fonts, so rows grow with their text. The tabs
 * and conversations come from constant tables.
 */
#include "features/settings/presentation/widgets/display_setting_preview.h"

#include "common_widget/common_svg.h"
#include "features/settings/presentation/settings_providers.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/string_utils.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <optional>

namespace {

// The strings are UTF-8 and are decoded with QString::fromUtf8 while painting; characters such as
// "…" and "’" would be garbled by a Latin-1 decoding.
struct DisplayPreviewRow {
    const char* name;
    const char* preview;
    const char* time;
    // Only the presence of a value decides whether a pill is drawn, so 0 would still give a pill
    // reading "0".
    std::optional<int> unread;
};

// Sample conversations: the same in every language, like a screenshot.
const DisplayPreviewRow kDisplayPreviewRows[] = {
    {"Creative Squad", "Thu : How have you been feeling…", "12:34 AM", 3},
    {"Team Alpha", "Ma : Is everything alright on your…", "12:12 AM", 40},
    {"Wellness Initiative", "Thet : How’s your mood today?", "Apr 1", 2},
    {"Wellness Initiative", "Thet : Are you feeling okay?", "Apr 1", 5},
    {"Group Beta 1", "You : Just checking in, how are you?", "Mar 28", std::nullopt},
    {"Group Beta 2", "You : Hope you’re doing well!", "Mar 28", std::nullopt},
    {"Team Gamma", "You : How’s everything going with you?", "Mar 27", std::nullopt},
    {"Project X", "You : Just wanted to see if you’re alright.", "Mar 27", std::nullopt},
    {"Progress Summary", "Thu : Are you feeling okay these days?", "Mar 25", std::nullopt},
};

struct DisplayPreviewTab {
    const char* icon;
    std::optional<int> count;
};

// paintEvent loops over exactly four entries and splits the width by four, so a change in length
// must be made there too.
const DisplayPreviewTab kDisplayPreviewTabs[] = {
    {"assets/svgs/chat.svg", 50},
    {"assets/svgs/all_client.svg", std::nullopt},
    {"assets/svgs/collection.svg", std::nullopt},
    {"assets/svgs/report_tab_icon.svg", std::nullopt},
};

// Adding 0.5 before the cut to int rounds to the nearest pixel: 14 at a factor of 1.25 is 17.5,
// which becomes 18. The floor of 1 is there because QFont refuses a pixel size of zero or less.
QFont displayPreviewFont(int pixels, int weight, double scale) {
    QFont font;
    font.setFamilies(AppFonts::families());
    font.setPixelSize(qMax(1, int(pixels * scale + 0.5)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The width is at least the height, so a short text gives a circle: with a 12 px font height the
// pill is 14 high, and a 4 px wide digit gives 14 wide too. The painter comes back with its pen,
// brush and font changed, so callers set their own before drawing on.
void drawDisplayPill(QPainter& painter, const QPointF& centre, const QString& text,
                     const QFont& font, const QColor& fill) {
    const QFontMetricsF metrics(font);
    const qreal height = metrics.height() + 2;
    const qreal width = qMax(height, metrics.horizontalAdvance(text) + 10);
    const QRectF pill(centre.x() - width / 2, centre.y() - height / 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, height / 2, height / 2);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(pill, Qt::AlignCenter, text);
}

} // namespace

DisplayPreviewPhoneFrame::DisplayPreviewPhoneFrame(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("displayPreviewPhoneFrame"));
    setMinimumSize(220, 320);
    container_.listen(displaySettingProvider, this, [this] { update(); });
    // Passing this as the context object ends the connection with the frame, while the controller
    // lives on.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

double DisplayPreviewPhoneFrame::rowScale() const {
    return app_setting_options::textScaleFactor(
        container_.read(displaySettingProvider).state().draftSize);
}

// With line heights of 17 and 15 the sum is 52, so the floor of 56 applies; 24 and 20 give 64. The
// floor keeps 8 px above and below the 40 px avatar. The two fonts must match those paintEvent
// uses for name and preview, or the text would no longer fit its row.
int DisplayPreviewPhoneFrame::rowHeight() const {
    const double scale = rowScale();
    const QFontMetricsF name(displayPreviewFont(14, 600, scale));
    const QFontMetricsF preview(displayPreviewFont(12, 400, scale));
    return qMax(56, int(name.height() + preview.height() + 20));
}

QString DisplayPreviewPhoneFrame::countText(int count) {
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// Draws from top to bottom without scrolling; rows past the bottom are cut by the clip. In a
// widget 600 high the list starts at 55 and the frame ends at 599: nine rows of 56 end at 559, but
// nine of 64 would reach 631.
void DisplayPreviewPhoneFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The 2 px border is centred on this rectangle's edge, so the inset of 1 keeps its outer half
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(frame, 24, 24);
    painter.setPen(QPen(theme.colorScheme.outline(), 2));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawPath(outline);
    // Set after the border is drawn, since it would cut off the outer half; from here on square
    // row fills can't spill over the rounded corners.
    painter.setClipPath(outline);
    const double scale = rowScale();
    // The tabs: icons only, the first chosen with its count and a short underline.
    const qreal tabTop = frame.top() + 16;
    // A widget 320 wide gives a frame of 318 and tabs of 79.5, so the first icon starts 28.75 in
    // from the frame's edge.
    const qreal tabWidth = frame.width() / 4;
    // Fixed at 1.0: the draft size changes the rows, not the tabs.
    const QFont pillFont = displayPreviewFont(9, 600, 1.0);
    for (int i = 0; i < 4; ++i) {
        const QRectF icon(frame.left() + i * tabWidth + (tabWidth - 22) / 2, tabTop, 22, 22);
        painter.setOpacity(i == 0 ? 1.0 : 0.4);
        CommonSvg::paint(painter, icon, QString::fromLatin1(kDisplayPreviewTabs[i].icon),
                         theme.colors.brandText);
        // Full strength again before the pill, so a count on a dimmed tab would not be faded with
        // its icon.
        painter.setOpacity(1.0);
        if (kDisplayPreviewTabs[i].count) {
            drawDisplayPill(painter, QPointF(icon.right() + 6, icon.top() + 2),
                            countText(*kDisplayPreviewTabs[i].count), pillFont,
                            theme.colorScheme.error);
        }
        if (i == 0) {
            painter.fillRect(QRectF(icon.center().x() - 13, icon.bottom() + 6, 26, 2),
                             theme.colors.brandText);
        }
    }
    const qreal listTop = tabTop + 22 + 16;
    painter.fillRect(QRectF(frame.left(), listTop - 1, frame.width(), 1), theme.colors.divider);
    const QFont nameFont = displayPreviewFont(14, 600, scale);
    const QFont previewFont = displayPreviewFont(12, 400, scale);
    const QFont timeFont = displayPreviewFont(11, 400, scale);
    const QFont unreadFont = displayPreviewFont(10, 600, scale);
    // The avatar stays 40 px at every size, so its initials don't scale either.
    const QFont initialsFont = displayPreviewFont(13, 600, 1.0);
    const int height = rowHeight();
    qreal y = listTop;
    int index = 0;
    for (const DisplayPreviewRow& row : kDisplayPreviewRows) {
        const QRectF box(frame.left(), y, frame.width(), height);
        if (index == 0) {
            painter.fillRect(box, theme.colors.brandTintBg);
        }
        const QRectF avatar(box.left() + 12, box.center().y() - 20, 40, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colorScheme.surfaceContainerHigh());
        painter.drawEllipse(avatar);
        painter.setPen(theme.colors.brandText);
        painter.setFont(initialsFont);
        painter.drawText(avatar, Qt::AlignCenter, nameInitials(QString::fromUtf8(row.name)));
        const qreal right = box.right() - 12;
        const QFontMetricsF timeMetrics(timeFont);
        const QString time = QString::fromUtf8(row.time);
        const qreal timeWidth = timeMetrics.horizontalAdvance(time);
        const qreal textLeft = avatar.right() + 10;
        // Both lines stop 8 px before the time's column. In a 320 px widget, textLeft is 63 and
        // right is 307, so a time 50 wide leaves 186.
        const qreal textWidth = right - timeWidth - 8 - textLeft;
        const QFontMetricsF nameMetrics(nameFont);
        const QFontMetricsF previewMetrics(previewFont);
        const qreal textTop =
            box.center().y() - (nameMetrics.height() + previewMetrics.height()) / 2;
        painter.setPen(theme.colorScheme.onSurface);
        painter.setFont(nameFont);
        painter.drawText(
            QRectF(textLeft, textTop, textWidth, nameMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            nameMetrics.elidedText(QString::fromUtf8(row.name), Qt::ElideRight, textWidth));
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.setFont(previewFont);
        painter.drawText(
            QRectF(textLeft, textTop + nameMetrics.height(), textWidth, previewMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            previewMetrics.elidedText(QString::fromUtf8(row.preview), Qt::ElideRight, textWidth));
        painter.setFont(timeFont);
        painter.drawText(QRectF(right - timeWidth, textTop, timeWidth, timeMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, time);
        if (row.unread) {
            // The centre is set for a one-digit circle: at a font height of 12 it lies 8 px left
            // of the edge, and the 14 px circle ends 1 px short of it.
            drawDisplayPill(painter,
                            QPointF(right - QFontMetricsF(unreadFont).height() / 2 - 2,
                                    textTop + nameMetrics.height() + previewMetrics.height() / 2),
                            countText(*row.unread), unreadFont, theme.colors.accent);
        }
        y += height;
        ++index;
    }
}

DisplaySettingPreview::DisplaySettingPreview(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), frame_(new DisplayPreviewPhoneFrame(container, this)) {
    setObjectName(QStringLiteral("displaySettingPreview"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 50, 50, 50);
    // The stretch takes the spare width, which holds the frame against the right margin.
    row->addStretch(1);
    frame_->setFixedWidth(320);
    row->addWidget(frame_);
}

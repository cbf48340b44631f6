/*
 * Paints a fixed row of icon tabs by hand on top of QTabBar, which still supplies the layout, the
 * selection and the mouse and keyboard handling. The setters store counts or icon size and ask for
 * a repaint; paintEvent then reads that state for each tab. A tab's index ties together its icon,
 * its count and its title, so their orders must stay the same.
 */
#include "features/conversation/presentation/widgets/chat_list/chat_report_tab_bar.h"

#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

namespace {

// Indexed by tab, in the order of the counts and titles.
constexpr std::array<const char*, ChatReportTabBar::kTabCount> kChatReportTabIcons{
    "assets/svgs/chat.svg", "assets/svgs/all_client.svg", "assets/svgs/collection.svg",
    "assets/svgs/report_tab_icon.svg"};

} // namespace

// The tabs are added without text, since paintEvent draws icons alone; titles arrive later through
// setTitles.
ChatReportTabBar::ChatReportTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("chatReportTabBar"));
    setDrawBase(false);
    setExpanding(true);
    setDocumentMode(true);
    for (int i = 0; i < kTabCount; ++i) {
        addTab(QString());
    }
}

void ChatReportTabBar::setCounts(int chat, int client, int report) {
    // The third slot is the tab without a count; its constant 0 yields an empty pill text.
    // Unchanged totals cause no repaint.
    const std::array<int, kTabCount> next{chat, client, 0, report};
    if (next != counts_) {
        counts_ = next;
        update();
    }
}

void ChatReportTabBar::setTitles(const std::array<QString, kTabCount>& titles) {
    for (int i = 0; i < kTabCount; ++i) {
        setTabToolTip(i, titles[i]);
        setAccessibleTabName(i, titles[i]);
    }
}

void ChatReportTabBar::setLargeIcons(bool large) {
    if (large != largeIcons_) {
        largeIcons_ = large;
        // The icon size changes tabSizeHint, so the layout has to ask for it again before the
        // repaint.
        updateGeometry();
        update();
    }
}

QString ChatReportTabBar::pillText(int tab) const {
    return ConversationRowTexts::badgeText(counts_.at(tab));
}

QSize ChatReportTabBar::tabSizeHint(int index) const {
    Q_UNUSED(index);
    return {64, largeIcons_ ? 52 : 48};
}

// The base class is not called, so the background, the selection line and the pills all have to be
// drawn here.
void ChatReportTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    const QColor accent = theme.colors.accent;
    const int iconSide = largeIcons_ ? 28 : 24;
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i);
        const bool selected = i == currentIndex();
        QColor tint = accent;
        if (!selected) {
            tint.setAlphaF(0.4);
        }
        const QPixmap icon = SvgPixmap::render(QString::fromLatin1(kChatReportTabIcons[i]),
                                               QSize(iconSide, iconSide), dpr, tint);
        const QPointF iconAt(tab.center().x() - iconSide / 2.0, tab.center().y() - iconSide / 2.0);
        painter.drawPixmap(iconAt, icon);
        if (selected) {
            // QRect::bottom() is the last pixel row inside the tab: for a tab at 0 and 48 high it
            // is 47, so the line covers rows 46 and 47.
            painter.fillRect(QRectF(tab.left(), tab.bottom() - 1, tab.width(), 2), accent);
        }
        const QString pill = pillText(i);
        if (pill.isEmpty()) {
            continue;
        }
        QFont font = withTextStyle(this->font(), appTextTheme(this).microSemiBold);
        const QFontMetricsF metrics(font);
        const qreal height = metrics.height() + 2;
        // Never narrower than it is high, so a single digit sits in a circle.
        const qreal width = qMax(height, metrics.horizontalAdvance(pill) + 8);
        // Centred on the icon's top right corner, half of it reaching beyond the icon.
        const QRectF box(iconAt.x() + iconSide - width / 2, iconAt.y() - height / 2, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor::fromRgba(brandColor)
                                  : QColor::fromRgba(pillBackground));
        painter.drawRoundedRect(box, height / 2, height / 2);
        painter.setPen(selected ? QColor(Qt::white) : QColor::fromRgba(brandColor));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, pill);
    }
}

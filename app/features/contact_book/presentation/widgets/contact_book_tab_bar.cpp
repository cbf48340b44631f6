/*
 * Paints a strip of two tabs and reports clicks on them, without child widgets. The setters store
 * the selection, the fixed tab, the disabled tabs and the callback, and paintEvent reads that
 * state afresh on each repaint. Painting and hit testing both walk kContactTabs through tabRect,
 * so a click hits the area that was drawn. A click runs setSelected and then the callback; calling
 * setSelected from outside changes the look without a callback.
 */
#include "features/contact_book/presentation/widgets/contact_book_tab_bar.h"

#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kContactTabHeight = 40;
// labelOf and tabRect treat whatever is not `clients` as the second tab, so a third entry here
// would need both changed first.
constexpr ContactBookTab kContactTabs[] = {ContactBookTab::clients, ContactBookTab::companyMember};
} // namespace

ContactBookTabBar::ContactBookTabBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kContactTabHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ContactBookTabBar::setSelected(ContactBookTab tab) {
    selected_ = tab;
    update();
}

void ContactBookTabBar::setFixedTab(std::optional<ContactBookTab> tab) {
    fixed_ = tab;
    // A fixed tab ignores clicks, so the hand cursor goes as well; nullopt brings both back.
    setCursor(fixed_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void ContactBookTabBar::setDisabledTabs(QList<ContactBookTab> tabs) {
    disabled_ = std::move(tabs);
    update();
}

void ContactBookTabBar::setOnChanged(std::function<void(ContactBookTab)> onChanged) {
    onChanged_ = std::move(onChanged);
}

QString ContactBookTabBar::labelOf(ContactBookTab tab) const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    return tab == ContactBookTab::clients ? texts.contact_book_clients()
                                          : texts.contact_book_company_member();
}

QRect ContactBookTabBar::tabRect(ContactBookTab tab) const {
    // The second tab takes the odd pixel: a width of 321 gives 160 and 161, with no gap.
    const int half = width() / 2;
    return tab == ContactBookTab::clients ? QRect(0, 0, half, height())
                                          : QRect(half, 0, width() - half, height());
}

QSize ContactBookTabBar::sizeHint() const {
    return QSize(320, kContactTabHeight);
}

void ContactBookTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Drawn first, so that the chosen tab's underline covers it: at height 40 the divider is row
    // 39, the underline rows 38 and 39.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.divider);
    for (const ContactBookTab tab : kContactTabs) {
        const QRect box = tabRect(tab);
        const bool chosen = tab == selected();
        QFont font = this->font();
        font.setPixelSize(14);
        font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        QColor text = chosen ? colors.accent : theme.colorScheme.onSurface;
        if (isDisabled(tab)) {
            text.setAlphaF(0.38);
        }
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, labelOf(tab));
        if (chosen) {
            painter.fillRect(QRect(box.left(), height() - 2, box.width(), 2), colors.accent);
        }
    }
}

void ContactBookTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (fixed_ || event->button() != Qt::LeftButton) {
        return;
    }
    for (const ContactBookTab tab : kContactTabs) {
        if (tabRect(tab).contains(event->position().toPoint()) && !isDisabled(tab) &&
            tab != selected_) {
            // Stored before the callback runs, so a handler that looks at the bar finds the new
            // tab.
            setSelected(tab);
            if (onChanged_) {
                onChanged_(tab);
            }
        }
    }
}

void ContactBookTabBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        update();
    }
    QWidget::changeEvent(event);
}

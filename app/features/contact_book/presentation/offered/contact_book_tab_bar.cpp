/*
 * Draws two tabs by hand in a single widget and describes them to screen readers as two child
 * items. Mouse taps and accessible presses both end in choose(), which applies the fixed and
 * disabled rules, stores the tab and then calls the listener. setSelected() skips those rules and
 * the listener, so a host can push its own state in without getting it echoed back. Painting, hit
 * testing and the accessible rectangles share tabRect(), which keeps them in step.
 */
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "common_widget/accessibility/painted_item_accessible.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int kContactTabHeight = 40;
// The order for painting and for screen readers, where the index is the child slot. A further tab
// would also need its own case in labelOf() and tabRect(), which treat whatever is not the clients
// tab as the second half.
constexpr ContactBookTab kContactTabs[] = {ContactBookTab::clients, ContactBookTab::companyMember};

// One painted tab.
class ContactBookTabAccessible final : public ActionablePaintedItemAccessible {
public:
    ContactBookTabAccessible(ContactBookTabBar* bar, ContactBookTab tab)
        : ActionablePaintedItemAccessible(bar), bar_(bar), tab_(tab) {}

    bool isValid() const override { return !bar_.isNull(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && bar_ ? bar_->labelOf(tab_) : QString();
    }
    QRect rect() const override { return bar_ ? onScreen(bar_->tabRect(tab_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Assistive tools may hold this item longer than the bar lives, so a bar that is gone is
        // reported as an invalid state.
        if (!bar_) {
            state.invalid = true;
            return state;
        }
        state.invisible = !bar_->isVisible();
        state.selectable = true;
        // Compares with selected(), not the stored tab, so a fixed tab is announced as the
        // selected one.
        state.selected = bar_->selected() == tab_;
        state.disabled = bar_->isDisabled(tab_);
        return state;
    }
    QStringList actionNames() const override {
        return bar_ && !bar_->isDisabled(tab_) ? QStringList{pressAction()} : QStringList();
    }

private:
    void press() override { bar_->choose(tab_); }

    QPointer<ContactBookTabBar> bar_;
    ContactBookTab tab_;
};

class ContactBookTabBarAccessible final : public PaintedItemsAccessible {
public:
    explicit ContactBookTabBarAccessible(ContactBookTabBar* bar)
        : PaintedItemsAccessible(bar, QAccessible::PageTabList) {}

    int childCount() const override { return int(std::size(kContactTabs)); }

protected:
    // The slot indexes the tab array directly and must lie between 0 and childCount() - 1.
    QAccessibleInterface* createItem(int slot) const override {
        return new ContactBookTabAccessible(static_cast<ContactBookTabBar*>(widget()),
                                            kContactTabs[slot]);
    }
};

// Qt offers objects to each installed factory by class name, and a null answer leaves the object
// to the others. The text has to match the class name recorded through Q_OBJECT, so renaming the
// class means changing it here.
QAccessibleInterface* contactBookTabsFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("ContactBookTabBar") || !object || !object->isWidgetType()) {
        return nullptr;
    }
    return new ContactBookTabBarAccessible(static_cast<ContactBookTabBar*>(object));
}
} // namespace

ContactBookTabBar::ContactBookTabBar(QWidget* parent) : QWidget(parent) {
    // A function-local static runs its initialiser once per process, so the factory is installed
    // with the first bar and not again for later ones.
    static const bool described = [] {
        QAccessible::installFactory(contactBookTabsFactory);
        return true;
    }();
    Q_UNUSED(described);
    setFixedHeight(kContactTabHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ContactBookTabBar::setSelected(ContactBookTab tab) {
    selected_ = tab;
    update();
}

// The stored selection is not overwritten. Passing nullopt makes the bar choosable again and
// brings back the tab that was selected before.
void ContactBookTabBar::setFixedTab(std::optional<ContactBookTab> tab) {
    fixed_ = tab;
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
    return tab == ContactBookTab::clients ? texts.contactBookTexts().contact_book_clients()
                                          : texts.contactBookTexts().contact_book_company_member();
}

// The second tab takes the odd pixel, so the two always cover the full width: at 321 px the first
// is 160 wide and the second starts at 160 and is 161 wide.
QRect ContactBookTabBar::tabRect(ContactBookTab tab) const {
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
    // Painted before the tabs so the 2 px underline of the chosen one covers it. At a height of 40
    // the divider is row 39 and the underline rows 38 and 39.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.divider);
    for (const ContactBookTab tab : kContactTabs) {
        const QRect box = tabRect(tab);
        const bool chosen = tab == selected();
        const AppTextTheme& type = appTextTheme(this);
        QFont font =
            withTextStyle(this->font(), chosen ? type.bodyMediumSemiBold : type.bodyMedium);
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
        if (tabRect(tab).contains(event->position().toPoint())) {
            choose(tab);
        }
    }
}

// Choosing the tab already stored does nothing, so the listener hears real changes only. The new
// tab is stored before the call, and a listener that reads selected() sees it.
void ContactBookTabBar::choose(ContactBookTab tab) {
    if (fixed_ || isDisabled(tab) || tab == selected_) {
        return;
    }
    setSelected(tab);
    if (onChanged_) {
        onChanged_(tab);
    }
}

void ContactBookTabBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Labels are looked up while painting, so a repaint is all a new language needs.
        update();
    }
    QWidget::changeEvent(event);
}

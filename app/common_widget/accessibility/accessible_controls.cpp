#include "common_widget/accessibility/accessible_controls.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace {

// The classes (or a base of theirs) that paint a tappable control themselves.
const QHash<QString, QAccessible::Role>& controlRoles() {
    static const QHash<QString, QAccessible::Role> roles = {
        // Paints its text itself, or shows a child of labels instead of a text.
        {QStringLiteral("CommonButton"), QAccessible::Button},
        {QStringLiteral("CommonOutlinedButton"), QAccessible::Button},
        {QStringLiteral("CommonFloatingActionButton"), QAccessible::Button},
        {QStringLiteral("InkIconButton"), QAccessible::Button},
        {QStringLiteral("CommonInkWell"), QAccessible::Button},
        {QStringLiteral("CompanyPill"), QAccessible::Button},
        {QStringLiteral("SidebarCoreMemoryPin"), QAccessible::Button},
        {QStringLiteral("SidebarLogoHeader"), QAccessible::Button},
        {QStringLiteral("NavigationItem"), QAccessible::PageTab},
        {QStringLiteral("HoverableTableIcon"), QAccessible::Button},
        {QStringLiteral("CommonSelectTrigger"), QAccessible::ComboBox},
        {QStringLiteral("PickerField"), QAccessible::ComboBox},
        {QStringLiteral("CommonPopupMenuButtonBase"), QAccessible::ButtonMenu},
        {QStringLiteral("CommonPopupMenuItem"), QAccessible::MenuItem},
        {QStringLiteral("CommonSplitOutlinedButton"), QAccessible::Button},
        {QStringLiteral("CheckUpdateVersionWidget"), QAccessible::Button},
        {QStringLiteral("CommonColorPicker"), QAccessible::Button},
        {QStringLiteral("ComposerImageTile"), QAccessible::Button},
        {QStringLiteral("ComposerAddTile"), QAccessible::Button},
        {QStringLiteral("EmojiCategoryTab"), QAccessible::PageTab},
        {QStringLiteral("MemberPickerTrigger"), QAccessible::ComboBox},
        {QStringLiteral("StorageActionButton"), QAccessible::Button},
        {QStringLiteral("StorageMemberTypeTab"), QAccessible::PageTab},
        {QStringLiteral("AiBehaviorTab"), QAccessible::PageTab},
        {QStringLiteral("TypeAheadSuggestionRow"), QAccessible::MenuItem},
        {QStringLiteral("PolicyOptionCard"), QAccessible::RadioButton},
        {QStringLiteral("QuillBodyPlaceholderTap"), QAccessible::Button},
        {QStringLiteral("LinkCopyMenuItemBody"), QAccessible::MenuItem},
        {QStringLiteral("MessageSearchResultRow"), QAccessible::Button},
        {QStringLiteral("BehaviorChip"), QAccessible::Button},
        {QStringLiteral("CircleActionButton"), QAccessible::Button},
        {QStringLiteral("SecretPill"), QAccessible::Button},
        {QStringLiteral("ask::ScanTypeChip"), QAccessible::ComboBox},
        {QStringLiteral("ask::ModelMenuTapBox"), QAccessible::Button},
        {QStringLiteral("ask::ModelMenuRow"), QAccessible::MenuItem},
    };
    return roles;
}

QString plainText(const QLabel* label) {
    QString text = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        text.remove(tags);
    }
    return text.simplified();
}

class TappableControlAccessible final : public QAccessibleWidget {
public:
    TappableControlAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        const QWidget* w = widget();
        if (kind == QAccessible::Name) {
            QString name = w->accessibleName();
            if (const auto* button = qobject_cast<const QAbstractButton*>(w);
                button && name.isEmpty()) {
                name = button->text();
            }
            if (name.isEmpty()) {
                name = accessible_controls::shownText(w);
            }
            if (name.isEmpty()) {
                name = w->toolTip();
            }
            return name;
        }
        if (kind == QAccessible::Description && w->accessibleDescription().isEmpty() &&
            w->toolTip() != text(QAccessible::Name)) {
            return w->toolTip();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = widget()->focusPolicy() != Qt::NoFocus;
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // A click in the middle: every control here taps on press and release.
        QPointer<QWidget> target = widget();
        const QPointF local = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        if (!target) {
            return;
        }
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
};

// One painted tab of a CommonTabBar.
class TabBarTabAccessible final : public ActionablePaintedItemAccessible {
public:
    TabBarTabAccessible(CommonTabBar* bar, int index)
        : ActionablePaintedItemAccessible(bar), bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ && index_ < bar_->labels().size(); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? bar_->labels().at(index_) : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(bar_->tabRect(index_).toAlignedRect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !bar_->isVisible();
        state.selectable = true;
        state.selected = bar_->controller() && bar_->controller()->index() == index_;
        return state;
    }

private:
    void press() override {
        if (bar_->controller()) {
            bar_->controller()->setIndex(index_);
        }
    }

    QPointer<CommonTabBar> bar_;
    int index_;
};

// The tab strip as a list of page tabs, each pressable.
class TabBarAccessible final : public PaintedItemsAccessible {
public:
    explicit TabBarAccessible(CommonTabBar* bar)
        : PaintedItemsAccessible(bar, QAccessible::PageTabList) {}

    CommonTabBar* bar() const { return static_cast<CommonTabBar*>(widget()); }
    int childCount() const override { return int(bar()->labels().size()); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new TabBarTabAccessible(bar(), slot);
    }
};

QAccessibleInterface* controlFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("CommonTabBar")) {
        return new TabBarAccessible(static_cast<CommonTabBar*>(object));
    }
    const auto role = controlRoles().constFind(className);
    if (role == controlRoles().constEnd()) {
        return nullptr;
    }
    return new TappableControlAccessible(static_cast<QWidget*>(object), *role);
}

} // namespace

namespace accessible_controls {

void install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(controlFactory);
    }
}

QString shownText(const QWidget* widget) {
    QStringList parts;
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (!child->isVisibleTo(widget)) {
            continue;
        }
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            text = plainText(label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            text = button->text();
        }
        if (!text.isEmpty()) {
            parts << text;
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace accessible_controls

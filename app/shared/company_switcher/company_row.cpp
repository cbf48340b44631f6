/*
 * Builds one company entry of the menu and describes it to assistive technology. The constructor
 * composes glyph and name into the ink well's child and, on the first row made, installs a factory
 * that gives rows their own accessible interface. That interface reads name and current state from
 * the row and turns a press into a Return key event.
 */
#include "shared/company_switcher/company_row.h"

#include "shared/company_switcher/company_switch_glyph.h"
#include "shared/company_switcher/menu_elided_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {

// The current company's tint: fixed brand values, the dark one at 12 %.
QColor companyRowTint(bool dark) {
    QColor tint = QColor::fromRgba(dark ? 0xFF1D2AA6 : 0xFFEBEDFF);
    if (dark) {
        tint.setAlphaF(0.12);
    }
    return tint;
}

// A company of the menu as a menu item: named by the company, checked while it is the
// current one, and switched to by "Press" as by Enter. Registered after the app's control
// descriptions, so it is asked first.
class CompanyRowAccessible final : public QAccessibleWidget {
public:
    explicit CompanyRowAccessible(CompanyRow* row)
        : QAccessibleWidget(row, QAccessible::MenuItem) {}

    // The cast holds because the factory makes this interface for CompanyRow objects only.
    CompanyRow* row() const { return static_cast<CompanyRow*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? row()->name() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        // Extends the widget's own state, so flags such as focus and visibility are kept.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = row()->isCurrent();
        return state;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction()) {
            // sendEvent() delivers before it returns, so the event can live on the stack. The
            // press takes the same path as a real key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(row(), &press);
        }
    }
};

// Returns null for other classes, which lets Qt go on to the remaining factories.
QAccessibleInterface* companyRowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CompanyRow") && object && object->isWidgetType()) {
        return new CompanyRowAccessible(static_cast<CompanyRow*>(object));
    }
    return nullptr;
}

} // namespace

CompanyRow::CompanyRow(ProviderContainer& container, const Company& company, bool isCurrent,
                       std::function<void()> onTap, QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent), isCurrent_(isCurrent),
      companyId_(company.id.value_or(QString())) {
    setObjectName(QStringLiteral("companyRow"));
    // A static local is initialised once, so the factory is installed with the first row and not
    // again for later ones.
    static const bool described = [] {
        QAccessible::installFactory(companyRowFactory);
        return true;
    }();
    Q_UNUSED(described);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("companyRowContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new CompanySwitchGlyph(container, company, isCurrent));
    auto* name = new MenuElidedText(company.name.value_or(QString()));
    name->setObjectName(QStringLiteral("companyName"));
    QFont font = name->font();
    font.setPointSizeF(13);
    font.setBold(isCurrent);
    name->setFont(font);
    applyTextColor(name, isCurrent ? AppTextColorRole::accent : AppTextColorRole::onSurfaceVariant);
    // The name takes the width left beside the glyph.
    row->addWidget(name, 1);
    if (isCurrent) {
        // The row's own fill: the hover and focus washes are drawn over it.
        setBackgroundColor(companyRowTint(theme.isDark()));
    }
    setChild(content);
}

QString CompanyRow::name() const {
    // Found by object name, so this must match the one set in the constructor; fullText() is read
    // because the label may show a shortened name.
    auto* label = findChild<MenuElidedText*>(QStringLiteral("companyName"));
    return label ? label->fullText() : QString();
}

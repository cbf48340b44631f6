/*
 * Draws the rounded pill and turns clicks and keys into its tap callback. Both constructors
 * prepare label and icons and end in build(), which lays out a wide and a narrow face inside one
 * cross fade; setExpanded() then only switches between the faces. Background and washes are
 * painted here from the current theme, with hover tracked by the enter and leave events.
 */
#include "shared/company_switcher/company_pill.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "shared/company_switcher/company_switch_glyph.h"
#include "shared/company_switcher/menu_elided_text.h"
#include "shared/company_switcher/pill_cross_fade.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPillLogoSize = 22;

QWidget* pillApartmentIcon(const QWidget* context) {
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), kPillLogoSize - 4,
                               kPillLogoSize - 4, appColors(context).accent);
    icon->setObjectName(QStringLiteral("pillApartmentIcon"));
    return icon;
}

} // namespace

CompanyPill::CompanyPill(ProviderContainer& container, const std::optional<Company>& company,
                         bool expanded, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    // A logo of blanks alone trims to empty and counts as none, which selects the apartment icon.
    const QString logo = company ? company->profile.value_or(QString()).trimmed() : QString();
    label_ = company ? company->name.value_or(QString()) : QString();
    showsApartmentIcon_ = logo.isEmpty();
    const QString letter = CompanySwitchGlyph::firstLetter(company ? company->name : std::nullopt);
    // Called twice because a widget can sit in one parent only, and each face needs a logo of its
    // own.
    const auto makeLogo = [&]() -> QWidget* {
        if (logo.isEmpty()) {
            return pillApartmentIcon(this);
        }
        auto* avatar = new CommonCachedAvatar(container, logo, kPillLogoSize / 2.0, letter);
        avatar->setObjectName(QStringLiteral("pillLogo"));
        return avatar;
    };
    build(makeLogo(), makeLogo(), expanded);
}

CompanyPill::CompanyPill(const QString& label, bool expanded, std::function<void()> onTap,
                         QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), label_(label), showsApartmentIcon_(true) {
    build(pillApartmentIcon(this), pillApartmentIcon(this), expanded);
}

// Runs once per pill, after label_ is set, since the accessible name and the name text are taken
// from it.
void CompanyPill::build(QWidget* logoExpanded, QWidget* logoCollapsed, bool expanded) {
    setObjectName(QStringLiteral("companyPill"));
    setAccessibleName(label_);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab but not focused by a click, so the focus wash marks keyboard use.
    setFocusPolicy(Qt::TabFocus);
    expanded_ = expanded;
    const AppThemeData& theme = ThemeController::themeOf(this);

    auto* wide = new QWidget;
    wide->setObjectName(QStringLiteral("pillExpanded"));
    auto* wideRow = new QHBoxLayout(wide);
    wideRow->setContentsMargins(6, 0, 8, 0);
    wideRow->setSpacing(8);
    wideRow->addWidget(logoExpanded);
    name_ = new MenuElidedText(label_);
    name_->setObjectName(QStringLiteral("pillName"));
    name_->applyNameStyle(theme.colorScheme.onSurface);
    // The stretch gives the name all the spare width, which keeps the chevron at the right edge.
    wideRow->addWidget(name_, 1);
    wideRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 16, 16,
                                     theme.colorScheme.onSurfaceVariant()));

    auto* narrow = new QWidget;
    narrow->setObjectName(QStringLiteral("pillCollapsed"));
    auto* narrowRow = new QHBoxLayout(narrow);
    narrowRow->setContentsMargins(0, 0, 0, 0);
    narrowRow->addWidget(logoCollapsed, 0, Qt::AlignCenter);

    // The faces are addressed by index: 0 is wide, 1 is narrow, as in setExpanded().
    fade_ = new PillCrossFade(wide, narrow, expanded ? 0 : 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fade_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void CompanyPill::setExpanded(bool expanded, bool animate) {
    expanded_ = expanded;
    fade_->setCurrent(expanded ? 0 : 1, animate);
}

void CompanyPill::setLabel(const QString& label) {
    label_ = label;
    name_->setFullText(label);
    // Collapsed, the name is not shown; a screen reader still reads it.
    setAccessibleName(label);
}

void CompanyPill::paintEvent(QPaintEvent*) {
    const AppSemanticColors& colors = appColors(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const qreal radius = kHeight / 2.0;
    // The half-pixel inset keeps the antialiased edge inside the widget; the radius of 15 on a
    // height of 30 makes the ends round.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, colors.brandTintBg);
    if (hovered_ || hasFocus()) {
        QColor wash = colors.accent;
        // Hover wins over focus: 0.1 when the pointer is over the pill, even with focus, 0.05 for
        // focus alone.
        wash.setAlphaF(hovered_ ? 0.1 : 0.05);
        painter.fillPath(shape, wash);
    }
}

void CompanyPill::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CompanyPill::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the pill cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        // A local copy, since the callback may delete the pill and with it onTap_ while it still
        // runs; no member may be touched after the call.
        auto onTap = onTap_;
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CompanyPill::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        onTap_) {
        // Copied for the same reason as in mouseReleaseEvent().
        auto onTap = onTap_;
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CompanyPill::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void CompanyPill::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

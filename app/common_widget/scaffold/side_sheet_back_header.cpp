/*
 * Lays out a back chevron, a title and an optional badge in a row and paints a rule in the space
 * kept below them. Theme and palette changes restyle the title, and a language change renames the
 * chevron, so the header is never rebuilt. The chevron runs the caller's callback or, without one,
 * asks the navigator to pop.
 */
#include "common_widget/scaffold/side_sheet_back_header.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/scaffold_icon_button.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rule is 1.5 thick and starts at the top of this box, which leaves 0.5 free under it.
constexpr int kRuleBoxHeight = 2;

} // namespace

SideSheetBackHeader::SideSheetBackHeader(const QString& title, std::function<void()> onBack,
                                         QWidget* badge, QWidget* parent)
    : QWidget(parent), title_(title), onBack_(std::move(onBack)),
      back_(makeRoundIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                AppLocalizations::orEnglish(parent).go_back(), 16, 10,
                                [this] { goBack(); })),
      titleLabel_(new QLabel), badge_(badge) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    back_->setObjectName(QStringLiteral("sideSheetBackButton"));
    // Markup characters in a title are shown as typed.
    titleLabel_->setTextFormat(Qt::PlainText);
    // With its width hint ignored, a long title takes the space that is left instead of widening
    // the header.
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(back_);
    row->addWidget(titleLabel_, 1);
    if (badge_) {
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    // The row's widgets were created without a parent; joining the installed column makes them
    // children of the header.
    column->addLayout(row);
    // Room for the rule painted along the bottom.
    column->addSpacing(kRuleBoxHeight);

    setTitle(title);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &SideSheetBackHeader::restyle);
    restyle();
    retranslate();
}

void SideSheetBackHeader::setTitle(const QString& title) {
    title_ = title;
    // Empty, the label still takes the width, keeping the chevron at the start.
    titleLabel_->setText(title);
}

// With a callback set, nothing is popped here: closing the sheet is up to the callback.
void SideSheetBackHeader::goBack() {
    if (onBack_) {
        onBack_();
        return;
    }
    if (Navigator* navigator = Navigator::of(this)) {
        // Asks the route's guard, so a sheet with unsaved work can object.
        navigator->maybePop();
    }
}

void SideSheetBackHeader::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    titleLabel_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
    applyTextColor(titleLabel_, AppTextColorRole::brandText);
    update();
}

void SideSheetBackHeader::retranslate() {
    const QString back = AppLocalizations::orEnglish(this).go_back();
    back_->setAccessibleName(back);
    back_->setToolTip(back);
}

void SideSheetBackHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - kRuleBoxHeight, width(), kRuleThickness),
                     appColors(this).subtleBorder);
}

// A theme switch arrives by signal, while a palette change on the widget arrives here; both end in
// restyle().
void SideSheetBackHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

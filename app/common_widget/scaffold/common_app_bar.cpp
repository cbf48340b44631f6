/*
 * Builds a page's top bar and lays it out by hand, without a QLayout. updateLeading() picks the
 * leading widget, and relayout() reads that choice back through leadingWidget(), then places the
 * actions from the right edge inwards and gives the title the room left between. Setters that
 * change what is shown end in one of these two methods; so do resizes, theme changes and changed
 * size hints of the children. Widgets handed in become children of the bar and are deleted when
 * they are replaced.
 */
#include "common_widget/scaffold/common_app_bar.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/scaffold/scaffold_icon_button.h"
#include "common_widget/scaffold/toggle_app_drawer.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr QRgb kRuleLight = 0xFFDFE2FF;

} // namespace

CommonAppBar::CommonAppBar(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), titleLabel_(new QLabel(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // qCeil(57.5) makes the bar 58 px high, so the rule covers 56.5 to 58 and stays clear of the
    // children, which relayout() keeps within the top 56 px.
    setFixedHeight(sizeHint().height());
    titleLabel_->setObjectName(QStringLiteral("commonAppBarTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CommonAppBar::restyle);
    restyle();
    retranslate();
    updateLeading();
}

void CommonAppBar::setTitle(const QString& title) {
    // The label's text is not set here: relayout() writes it, cut to the room there is, while
    // title_ keeps the full text for when the bar gets wider.
    title_ = title;
    relayout();
}

void CommonAppBar::setTitleWidget(QWidget* titleWidget) {
    // Without this return, passing the current widget again would delete it and then use it.
    if (titleWidget_ == titleWidget) {
        return;
    }
    delete titleWidget_.data();
    titleWidget_ = titleWidget;
    if (titleWidget_) {
        titleWidget_->setParent(this);
        titleWidget_->show();
    }
    // The label is hidden rather than deleted, so that passing null later brings the text back.
    titleLabel_->setVisible(!titleWidget_);
    relayout();
}

void CommonAppBar::setActions(const QList<QWidget*>& actions) {
    // An action that is in both the old and the new list survives; the dropped ones are deleted.
    // An entry turns null when its action is destroyed elsewhere, hence the null check.
    for (const QPointer<QWidget>& action : std::as_const(actions_)) {
        if (action && !actions.contains(action.data())) {
            delete action.data();
        }
    }
    actions_.clear();
    for (QWidget* action : actions) {
        action->setParent(this);
        // setParent() hides a widget it moves, so each action has to be shown again.
        action->show();
        actions_.append(action);
    }
    relayout();
}

void CommonAppBar::setLeading(QWidget* leading) {
    if (leading_ == leading) {
        return;
    }
    delete leading_.data();
    leading_ = leading;
    if (leading_) {
        leading_->setParent(this);
    }
    // Shows the new widget, which setParent() may have hidden, or with null falls back to a
    // computed button.
    updateLeading();
}

void CommonAppBar::setIsMainTab(bool isMainTab) {
    isMainTab_ = isMainTab;
    updateLeading();
}

void CommonAppBar::setOnBack(std::function<void()> onBack) {
    // Read when the chevron is clicked, so it can be set before or after that button is made. It
    // has no say in whether the chevron appears.
    onBack_ = std::move(onBack);
}

void CommonAppBar::setCenterTitle(bool centerTitle) {
    centerTitle_ = centerTitle;
    relayout();
}

QWidget* CommonAppBar::leadingWidget() const {
    for (QWidget* candidate : {leading_.data(), drawerButton_, backButton_}) {
        // Tests isHidden() and not isVisible(): in a bar that is not on screen yet no child is
        // visible, but the chosen one must still get its place.
        if (candidate && !candidate->isHidden()) {
            return candidate;
        }
    }
    return nullptr;
}

QWidget* CommonAppBar::titleView() const {
    return titleWidget_ ? titleWidget_.data() : titleLabel_;
}

bool CommonAppBar::isTitleCentered() const {
    return centerTitle_ && ScreenSizeUtil::isDesktopSize(this);
}

QSize CommonAppBar::sizeHint() const {
    return QSize(200, qCeil(kPreferredHeight));
}

QSize CommonAppBar::minimumSizeHint() const {
    return QSize(0, qCeil(kPreferredHeight));
}

// A given widget wins over the drawer button, and the drawer button over the back chevron, so a
// main tab shows no chevron even on a pushed route.
void CommonAppBar::updateLeading() {
    QWidget* shown = nullptr;
    if (leading_) {
        shown = leading_;
    } else if (isMainTab_) {
        // Made on first need and afterwards only hidden. The click handler reads container_ when
        // it runs, so a later setContainer() still takes effect.
        if (!drawerButton_) {
            drawerButton_ =
                makeRoundIconButton(QStringLiteral("assets/svgs/hamburger_menu_icon.svg"),
                                    AppLocalizations::orEnglish(this).widgetTexts().open_menu(), 28,
                                    6, [this] { toggleAppDrawer(this, container_); });
            drawerButton_->setParent(this);
            drawerButton_->setObjectName(QStringLiteral("appBarDrawerButton"));
        }
        shown = drawerButton_;
    } else if (isPushedRoute(this)) {
        if (!backButton_) {
            backButton_ = makeRoundIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                              AppLocalizations::orEnglish(this).go_back(), 15, 12,
                                              [this] { goBack(); });
            backButton_->setParent(this);
            backButton_->setObjectName(QStringLiteral("appBarBackButton"));
        }
        shown = backButton_;
    }
    // Leaves at most one of the three showing, which leadingWidget() relies on when it returns the
    // first that is not hidden.
    for (QWidget* candidate : {leading_.data(), drawerButton_, backButton_}) {
        if (candidate) {
            candidate->setVisible(candidate == shown);
        }
    }
    retranslate();
    relayout();
}

void CommonAppBar::goBack() {
    // A handler replaces the pop altogether; the route's guard is not asked then.
    if (onBack_) {
        onBack_();
        return;
    }
    if (Navigator* navigator = Navigator::of(this)) {
        // Asks the route's guard, so a page with unsaved work can object.
        navigator->maybePop();
    }
}

// For example, in a bar 400 px wide with a leading button and two 40-px actions, the title starts
// at 56 + 8 = 64, the actions begin at 360 and 320, and the title must end by 320 - 8 = 312, which
// leaves it 248 px.
void CommonAppBar::relayout() {
    const int barHeight = kToolbarHeight;
    const int w = width();

    int start = kTitleSpacing;
    if (QWidget* leading = leadingWidget()) {
        const QSize size = leading->sizeHint().boundedTo(QSize(kToolbarHeight, barHeight));
        leading->setGeometry((kToolbarHeight - size.width()) / 2, (barHeight - size.height()) / 2,
                             size.width(), size.height());
        start = kToolbarHeight + kTitleSpacing;
    }

    int end = w;
    // Goes backwards so that the last action ends at the right edge and the list still reads left
    // to right. Hidden actions take no room.
    for (auto it = actions_.crbegin(); it != actions_.crend(); ++it) {
        QWidget* action = *it;
        if (!action || action->isHidden()) {
            continue;
        }
        // A spacer (a plain widget of a fixed width) has no size hint of its own.
        const QSize hint = action->sizeHint();
        const QSize size = (hint.isValid() ? hint : QSize(0, 0))
                               .expandedTo(action->minimumSize())
                               .boundedTo(QSize(w, barHeight));
        end -= size.width();
        action->setGeometry(end, (barHeight - size.height()) / 2, size.width(), size.height());
    }
    end -= kTitleSpacing;

    QWidget* title = titleView();
    const int available = qMax(0, end - start);
    int natural = 0;
    if (titleWidget_) {
        natural = titleWidget_->sizeHint().width();
    } else {
        // Measures the full title and not the label's present text, so a title that was cut grows
        // back when there is room.
        natural = titleLabel_->fontMetrics().horizontalAdvance(title_) + 1;
        const QString shown =
            titleLabel_->fontMetrics().elidedText(title_, Qt::ElideRight, available);
        titleLabel_->setText(shown);
        titleLabel_->setToolTip(shown == title_ ? QString() : title_);
    }
    const int titleWidth = qMin(natural, available);
    int x = start;
    if (isTitleCentered()) {
        // Centres on the whole bar, then shifts the title off its neighbours. With start 64, end
        // 312 and a 240-px title in 400 px, the centre asks for x = 80, but the upper bound 312 -
        // 240 gives 72. The inner qMax keeps that bound from falling below start.
        x = qBound(start, (w - titleWidth) / 2, qMax(start, end - titleWidth));
    }
    const int titleHeight = qMin(barHeight, title->sizeHint().height());
    title->setGeometry(x, (barHeight - titleHeight) / 2, titleWidth, titleHeight);
}

void CommonAppBar::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    titleLabel_->setFont(AppTheme::font(theme, AppTextStyle{20, 700, 1.2}));
    applyTextColor(titleLabel_, AppTextColorRole::brandText);
    // The new font changes the title's width, and with it where the text is cut.
    relayout();
    update();
}

void CommonAppBar::retranslate() {
    const AppLocalizations* texts = &AppLocalizations::orEnglish(this);
    if (drawerButton_) {
        drawerButton_->setAccessibleName(texts->widgetTexts().open_menu());
        drawerButton_->setToolTip(texts->widgetTexts().open_menu());
    }
    if (backButton_) {
        backButton_->setAccessibleName(texts->go_back());
        backButton_->setToolTip(texts->go_back());
    }
}

void CommonAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    const QColor rule =
        theme.isDark() ? theme.colorScheme.outlineVariant() : QColor::fromRgba(kRuleLight);
    painter.fillRect(QRectF(0, height() - kRuleHeight, width(), kRuleHeight), rule);
}

void CommonAppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void CommonAppBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

bool CommonAppBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // Whether the route can pop is known only once the route is on the
        // navigator's stack, which happens right after its page is shown.
        updateLeading();
        QMetaObject::invokeMethod(this, &CommonAppBar::updateLeading, Qt::QueuedConnection);
        break;
    // Qt posts this to a parent without a layout when a visible child's size hint changes, such as
    // an action whose label grows.
    case QEvent::LayoutRequest:
        relayout();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

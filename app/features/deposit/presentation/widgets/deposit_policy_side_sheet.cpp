/*
 * Builds a panel of fixed, localized policy texts and presents it to suit the window. The
 * constructor lays out a close row, the title box and a scrolling body; open() creates the panel,
 * then puts it in a side sheet on a desktop-size window or in a modal otherwise. Closing goes
 * through the navigator found above the panel, and open() finishes when the awaited sheet does.
 */
#include "features/deposit/presentation/widgets/deposit_policy_side_sheet.h"

#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The title in a tinted box with a dotted brand-accent border (dashes 4 long, gaps 4).
class PolicyTitleBox : public QWidget {
public:
    PolicyTitleBox(const QString& title, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("depositPolicyTitleBox"));
        const AppThemeData& theme = ThemeController::themeOf(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 12, 14, 12);
        auto* label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("depositPolicyTitle"));
        label->setWordWrap(true);
        label->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
        QPalette accent = label->palette();
        accent.setColor(QPalette::WindowText, theme.colors.accent);
        label->setPalette(accent);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme.colors.accent, 1);
        // Dash lengths are counted in pen widths, so they equal pixels only while the pen is 1
        // wide; a pen of 2 would give dashes and gaps of 8.
        pen.setDashPattern({4, 4});
        painter.setPen(pen);
        painter.setBrush(theme.colors.brandTintBg);
        // The pen is centred on the outline. Moving it in by half a pixel keeps the whole 1 px
        // line inside the widget: at a width of 100 it runs from 0.5 to 99.5 and covers pixels 0
        // to 99.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

QLabel* policyHeading(const QString& text, const AppThemeData& theme, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("depositPolicyHeading"));
    heading->setWordWrap(true);
    heading->setFont(AppTheme::font(theme, AppTextStyle{14, 700, 1.4}));
    return heading;
}

// A muted dot level with the first line, and one paragraph: the bold title, then the text.
QWidget* policyBullet(const QString& title, const QString& text, const AppThemeData& theme,
                      QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("depositPolicyBullet"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 0, 6);
    layout->setSpacing(8);
    auto* dot = new QWidget(row);
    dot->setFixedSize(4, 4);
    // A radius of half the 4 px side makes the square a circle. HexArgb keeps the colour's alpha,
    // which the plain name() would drop.
    dot->setStyleSheet(QStringLiteral("background:%1;border-radius:2px;")
                           .arg(theme.colors.mutedText.name(QColor::HexArgb)));
    auto* dotColumn = new QVBoxLayout;
    // The dot spans 9 to 13 px from the row's top, to sit beside the paragraph's first line. A
    // change of the paragraph's font size or line height needs this margin changed as well.
    dotColumn->setContentsMargins(0, 9, 0, 0);
    dotColumn->addWidget(dot);
    dotColumn->addStretch();
    layout->addLayout(dotColumn);
    auto* paragraph = new QLabel(row);
    paragraph->setTextFormat(Qt::RichText);
    paragraph->setWordWrap(true);
    paragraph->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.6}));
    QPalette muted = paragraph->palette();
    muted.setColor(QPalette::WindowText, theme.colors.mutedText);
    paragraph->setPalette(muted);
    // The label reads rich text, so both strings are escaped: an "&" or "<" in a translation shows
    // as itself instead of being parsed as markup. The single arg() call fills all three places in
    // one pass, so a "%" followed by a digit in the title is not taken for a placeholder.
    paragraph->setText(
        QStringLiteral("<b><span style=\"color:%1\">%2</span></b> %3")
            .arg(theme.colorScheme.onSurface.name(), title.toHtmlEscaped(), text.toHtmlEscaped()));
    // The accessible name is the plain text, without the tags and escapes of the displayed one.
    paragraph->setAccessibleName(title + u' ' + text);
    paragraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(paragraph, 1, Qt::AlignTop);
    return row;
}

} // namespace

DepositPolicySideSheet::DepositPolicySideSheet(QWidget* parent)
    : QWidget(parent), close_(new QToolButton(this)), body_(new QScrollArea(this)) {
    setObjectName(QStringLiteral("depositPolicySheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    close_->setObjectName(QStringLiteral("depositPolicyClose"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIconSize(QSize(24, 24));
    // 48 device pixels at a ratio of 2 make the 24 px icon set above, sharp on high-density
    // screens.
    QPixmap cross(48, 48);
    cross.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed and copied into the icon.
        QPainter painter(&cross);
        painter.setRenderHint(QPainter::Antialiasing);
        CommonSvg::paint(painter, QRectF(0, 0, 48, 48),
                         QStringLiteral("assets/svgs/cross_icon.svg"), theme.colorScheme.error);
    }
    // Set after painting on purpose: with the ratio already at 2 the painter's coordinates would
    // end at 24, and the 48-wide rectangle would run off the pixmap.
    cross.setDevicePixelRatio(2);
    close_->setIcon(QIcon(cross));
    close_->setToolTip(texts.deposit_close());
    close_->setAccessibleName(texts.deposit_close());
    connect(close_, &QToolButton::clicked, this, [this] {
        // Looked up at the click and not in the constructor, since open() creates the panel
        // without a parent. With no navigator the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    closeRow->addWidget(close_);
    column->addLayout(closeRow);
    column->addWidget(new PolicyTitleBox(texts.deposit_policy_title(), this));

    body_->setObjectName(QStringLiteral("depositPolicyBody"));
    // The page follows the viewport's width, so its wrapping labels break lines instead of forcing
    // a sideways scroll.
    body_->setWidgetResizable(true);
    body_->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* lines = new QVBoxLayout(page);
    lines->setContentsMargins(0, 0, 4, 0);
    lines->setSpacing(8);
    lines->addWidget(policyHeading(texts.deposit_policy_charged(), theme, page));
    lines->addWidget(policyBullet(texts.deposit_policy_sms_title(), texts.deposit_policy_sms_text(),
                                  theme, page));
    lines->addWidget(policyBullet(texts.deposit_policy_ads_title(), texts.deposit_policy_ads_text(),
                                  theme, page));
    lines->addSpacing(4);
    lines->addWidget(policyHeading(texts.deposit_policy_investment(), theme, page));
    lines->addWidget(policyBullet(texts.deposit_policy_external_title(),
                                  texts.deposit_policy_external_text(), theme, page));
    // Takes up spare height, so short texts stay together at the top.
    lines->addStretch();
    // Called once the page has its layout, as QScrollArea requires; the scroll area owns the page
    // from here on.
    body_->setWidget(page);
    // The body gets all the height left over, which keeps the close row and title in view while it
    // scrolls.
    column->addWidget(body_, 1);
}

QCoro::Task<void> DepositPolicySideSheet::open(QWidget* context) {
    auto* sheet = new DepositPolicySideSheet;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        // The sheet is 497 wide, or as wide as the screen where that is less.
        const double width =
            std::min<double>(desktopWidth, ScreenSizeUtil::getScreenWidth(context));
        QCoro::Task<QVariant> shown =
            AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 6});
        co_await shown;
        co_return;
    }
    // The builder receives its host only when it runs, so the panel is made beforehand and watched
    // by a guarded pointer that turns null, not dangling, if the panel is destroyed first.
    QPointer<DepositPolicySideSheet> content(sheet);
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [content](QWidget* host) -> QWidget* {
            auto* box = new QWidget(host);
            box->setObjectName(QStringLiteral("depositPolicyBox"));
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(content);
            // The height is worked out once from the host, with the fraction cut off: a host 805
            // high gives 644.
            box->setFixedHeight(int(host->height() * mobileHeightFactor));
            return box;
        },
        {.backgroundColor = ThemeController::themeOf(context).colorScheme.surface,
         .isScrollControlled = true,
         .topCornerRadius = 16});
    co_await shown;
}

/*
 * Measures and paints a member's token usage, as a widget of its own or, through the static
 * paintMeter, inside a painted table cell. kindOf sorts the member into unlimited, quota or no
 * quota, and that kind drives the texts, the height and the drawing alike. paintEvent only
 * forwards the widget's rectangle and pill text to paintMeter, so both uses look the same. The
 * height in sizeHint must agree with what paintMeter draws, although the two compute it
 * separately.
 */
#include "features/token_management/presentation/widgets/token_usage_meter.h"

#include "common_widget/common_svg.h"
#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QString unlimitedText(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).tokenManagementTexts().token_unlimited();
}

} // namespace

void paintTokenMeterBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& color,
                        const QColor& track) {
    // Qt limits a corner radius to half the side, so a radius of the full height still gives
    // half-round ends, and a filled part as wide as it is high becomes a dot.
    const double radius = rect.height();
    QPainterPath whole;
    whole.addRoundedRect(rect, radius, radius);
    painter.fillPath(whole, track);
    const double filled = TokenUsageMeter::filledWidth(fraction, rect.width(), rect.height());
    if (filled <= 0) {
        return;
    }
    QPainterPath part;
    part.addRoundedRect(QRectF(rect.left(), rect.top(), filled, rect.height()), radius, radius);
    painter.fillPath(part, color);
}

TokenUsageMeter::TokenUsageMeter(MemberTokenUsage member, bool compact, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), compact_(compact) {
    setObjectName(QStringLiteral("tokenUsageMeter"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the widget its accessible name from the start; later calls come from changeEvent.
    retranslate();
}

// Unlimited is asked first, so it wins whatever hasQuota answers.
TokenUsageMeter::Kind TokenUsageMeter::kindOf(const MemberTokenUsage& member) {
    if (member.isUnlimited()) {
        return Kind::unlimited;
    }
    return member.hasQuota() ? Kind::quota : Kind::noQuota;
}

double TokenUsageMeter::filledWidth(double fraction, double width, double height) {
    if (fraction <= 0 || width <= 0) {
        return 0;
    }
    // In a bar of 200 x 4, a fraction of 0.005 would be 1 wide and is raised to 4, 0.5 gives 100,
    // and 1.3 is clamped to 200. The outer min comes last so that a bar narrower than its height
    // is not overfilled.
    return std::min(width, std::max(height, std::clamp(fraction, 0.0, 1.0) * width));
}

// Serves the accessible name; paintMeter puts the same two parts together itself, because it draws
// them in different colours.
QString TokenUsageMeter::ratioText() const {
    if (kind() != Kind::quota) {
        return {};
    }
    return TokenAmountFormatter::compact(member_.usedTokens()) + u'/' +
           TokenAmountFormatter::compact(member_.monthlyLimit().value_or(0));
}

QString TokenUsageMeter::pillText() const {
    switch (kind()) {
    case Kind::unlimited:
        return unlimitedText(this);
    case Kind::quota:
        return QString::number(member_.usedPercent()) + u'%';
    case Kind::noQuota:
        return AppLocalizations::orEnglish(this).tokenManagementTexts().token_no_quota();
    }
    return {};
}

int TokenUsageMeter::rowHeight() const {
    return rowHeightFor(ThemeController::themeOf(this), compact_);
}

QSize TokenUsageMeter::sizeHint() const {
    // Without a quota no bar is drawn, so neither its gap nor its height is reserved. Otherwise
    // the bar adds 14 + 3 = 17 to the row when compact and 26 + 4 = 30 when large.
    const int bar = kind() == Kind::noQuota ? 0 : barGap() + barHeight();
    return {compact_ ? 140 : 280, rowHeight() + bar};
}

// The height equals the hint's because the vertical policy is Fixed; only the width may shrink.
QSize TokenUsageMeter::minimumSizeHint() const {
    return {60, sizeHint().height()};
}

// A quota meter is announced with both texts, so a member at 45 percent has a name ending in ",
// 45%". The pill is painted rather than held by a label, so a new language also needs the
// update().
void TokenUsageMeter::retranslate() {
    QString name = pillText();
    if (kind() == Kind::quota) {
        name = ratioText() + QStringLiteral(", ") + name;
    }
    setAccessibleName(name);
    update();
}

void TokenUsageMeter::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void TokenUsageMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMeter(painter, QRectF(rect()), member_, compact_, ThemeController::themeOf(this),
               pillText());
}

// The larger of the two heights is taken so that the pill fits into the row and its vertical
// offset in paintMeter is not negative. The font sizes, weights and the 4 px of padding must match
// those used there.
int TokenUsageMeter::rowHeightFor(const AppThemeData& theme, bool compact) {
    const QFontMetrics ratio(AppTheme::font(theme, AppTextStyle{compact ? 12 : 13, 500, 1.0}));
    const QFontMetrics pill(AppTheme::font(theme, AppTextStyle{compact ? 10 : 11, 600, 1.0}));
    return std::max(ratio.height(), pill.height() + 4);
}

// Uses only the top left corner and the width of the area. The height follows from the row and the
// bar and nothing is clipped, so a cell that is too low is painted over its edge.
void TokenUsageMeter::paintMeter(QPainter& painter, const QRectF& area,
                                 const MemberTokenUsage& member, bool compact,
                                 const AppThemeData& theme, const QString& pill) {
    // The painter belongs to the caller, so each way out has to restore it. After the translation
    // all coordinates below count from the area's corner.
    painter.save();
    painter.translate(area.topLeft());
    const double fullWidth = area.width();
    const int row = rowHeightFor(theme, compact);
    const QColor track = token_colors::tokenTrackColor(theme);
    const TokenSeverityStyle severity = TokenSeverityStyle::of(member.usedFraction());
    const Kind what = kindOf(member);
    // The pill on the right.
    const QFont pillFont = AppTheme::font(theme, AppTextStyle{compact ? 10 : 11, 600, 1.0});
    const QFontMetrics pillMetrics(pillFont);
    // 8 px of padding on each side: a text 30 wide makes a pill of 46, which starts at 94 in an
    // area 140 wide.
    const double pillWidth = pillMetrics.horizontalAdvance(pill) + 16;
    const double pillHeight = pillMetrics.height() + 4;
    const QRectF pillRect(fullWidth - pillWidth, (row - pillHeight) / 2, pillWidth, pillHeight);
    QColor pillFg;
    QColor pillBg;
    switch (what) {
    case Kind::unlimited:
        pillFg = theme.colors.accent;
        pillBg = QColor::fromRgba(token_colors::unlimitedBlue);
        pillBg.setAlphaF(0.2);
        break;
    case Kind::quota:
        pillFg = severity.foreground;
        pillBg = severity.background;
        break;
    case Kind::noQuota:
        pillFg = token_colors::noQuotaTextColor(theme);
        pillBg = track;
        break;
    }
    QPainterPath pillPath;
    pillPath.addRoundedRect(pillRect, pillHeight / 2, pillHeight / 2);
    painter.fillPath(pillPath, pillBg);
    painter.setFont(pillFont);
    painter.setPen(pillFg);
    painter.drawText(pillRect, Qt::AlignCenter, pill);

    // The left of the row.
    if (what == Kind::unlimited) {
        const QSizeF icon = compact ? QSizeF(20, 12) : QSizeF(22, 13);
        CommonSvg::paint(painter, QRectF(QPointF(0, (row - icon.height()) / 2), icon),
                         QStringLiteral("assets/svgs/infinity_icon.svg"),
                         QColor::fromRgba(token_colors::unlimitedBlue));
    } else if (what == Kind::quota) {
        const QFont ratioFont = AppTheme::font(theme, AppTextStyle{compact ? 12 : 13, 500, 1.0});
        const QFontMetrics ratioMetrics(ratioFont);
        // Keeps 8 px free before the pill, so a pill starting at 94 leaves 86. A pill wider than
        // the area would make this negative, hence the floor of 0.
        const double room = std::max(0.0, pillRect.left() - 8);
        const QString used = TokenAmountFormatter::compact(member.usedTokens());
        const QString limit =
            u'/' + TokenAmountFormatter::compact(member.monthlyLimit().value_or(0));
        painter.setFont(ratioFont);
        // The used amount takes its space first and the limit gets the rest, so in a tight cell
        // the limit is shortened first. With 86 of room and a used text 30 wide, the limit has 56.
        const QString usedShown = ratioMetrics.elidedText(used, Qt::ElideRight, int(room));
        const double usedWidth = ratioMetrics.horizontalAdvance(usedShown);
        painter.setPen(severity.foreground);
        painter.drawText(QRectF(0, 0, room, row), Qt::AlignLeft | Qt::AlignVCenter, usedShown);
        const QString limitShown =
            ratioMetrics.elidedText(limit, Qt::ElideRight, int(std::max(0.0, room - usedWidth)));
        painter.setPen(token_colors::tokenMutedTextColor(theme));
        painter.drawText(QRectF(usedWidth, 0, std::max(0.0, room - usedWidth), row),
                         Qt::AlignLeft | Qt::AlignVCenter, limitShown);
    }

    // The pill is the whole content here; the early return must still undo the save() above.
    if (what == Kind::noQuota) {
        painter.restore();
        return;
    }
    // The same numbers as barGap() and barHeight(), repeated because this method is static and has
    // no compact_ to read. Changing one place alone would put the bar outside the height that
    // sizeHint reserves.
    const QRectF bar(0, row + (compact ? 14 : 26), fullWidth, compact ? 3 : 4);
    if (what == Kind::unlimited) {
        paintTokenMeterBar(painter, bar, 1.0, QColor::fromRgba(token_colors::unlimitedBlue), track);
    } else {
        paintTokenMeterBar(painter, bar, member.usedFraction(), severity.foreground, track);
    }
    painter.restore();
}

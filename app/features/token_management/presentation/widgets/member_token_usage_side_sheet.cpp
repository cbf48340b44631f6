/*
 * Shows one member's token usage in a sheet, placed at the right on desktop and as a modal sheet
 * on smaller screens. The header comes at once from the member handed in, while the body follows a
 * provider that reads the same member again by id. Daily consumption has its own provider and its
 * own section inside that body. The build methods return new widgets without a parent, and the
 * layouts they are added to take ownership. Texts and colours are read while building.
 */
#include "features/token_management/presentation/widgets/member_token_usage_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/token_management/presentation/providers/token_usage_providers.h"
#include "features/token_management/presentation/widgets/token_daily_usage_chart.h"
#include "features/token_management/presentation/widgets/token_usage_donut.h"
#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "features/token_management/presentation/widgets/token_usage_meter.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const TokenManagementTexts& textsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).tokenManagementTexts();
}

// Makes a label whose font follows the theme found at parent, so parent must not be null. Without
// a colour the label keeps its inherited palette, and letter spacing, in pixels, is set only when
// above 0.
QLabel* label(const QString& text, int size, int weight, QWidget* parent,
              std::optional<QColor> color = std::nullopt, double spacing = 0) {
    auto* shown = new QLabel(text, parent);
    QFont font = AppTheme::font(ThemeController::themeOf(parent), AppTextStyle{size, weight, 1.2});
    if (spacing > 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    shown->setFont(font);
    if (color) {
        QPalette palette = shown->palette();
        // WindowText is the role a QLabel draws its text with.
        palette.setColor(QPalette::WindowText, *color);
        shown->setPalette(palette);
    }
    return shown;
}

// A card with the token gradient behind its children.
class TokenCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Qt paints a parent before its children, so the gradient ends up behind the labels and
    // layouts of the card.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        token_colors::paintTokenCard(painter, QRectF(rect()), ThemeController::themeOf(this));
    }
};

// A thin bar in a provider's colour.
class ProviderBar : public QWidget {
public:
    ProviderBar(double fraction, QColor color, QWidget* parent)
        : QWidget(parent), fraction_(fraction), color_(std::move(color)) {
        // The height is fixed and the width free, so the bar fills the column it is put in.
        setFixedHeight(7);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor track = theme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                            : QColor::fromRgba(0xFFF1F1F6);
        QPainterPath whole;
        // Qt limits a corner radius to half the side, so 4 on a bar 7 high gives fully rounded
        // ends.
        whole.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(whole, track);
        // At 0 only the track is drawn.
        if (fraction_ > 0) {
            QPainterPath part;
            // The clamp keeps overuse inside the bar: at a width of 200, a fraction of 0.25 fills
            // 50 pixels, while 1.3 fills 200 and not 260.
            part.addRoundedRect(QRectF(0, 0, std::clamp(fraction_, 0.0, 1.0) * width(), height()),
                                4, 4);
            painter.fillPath(part, color_);
        }
    }

private:
    double fraction_;
    QColor color_;
};

} // namespace

// Keeps a reference to the container, which must therefore outlive the sheet. The header uses the
// member passed in and is not rebuilt when the details arrive.
MemberTokenUsageSideSheet::MemberTokenUsageSideSheet(ProviderContainer& container,
                                                     MemberTokenUsage member, QWidget* parent)
    : QWidget(parent), container_(container), member_(std::move(member)) {
    setObjectName(QStringLiteral("memberTokenUsageSideSheet"));
    const TokenManagementTexts& texts = textsOf(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.token_close(), this);
    close->setObjectName(QStringLiteral("memberTokenUsageClose"));
    close->setToolTip(texts.token_close());
    // Here the plain name close is the button, so this-> is needed to reach the method, which pops
    // the navigator.
    connect(close, &InkIconButton::clicked, this, [this] { this->close(); });
    closeRow->addWidget(close);
    column->addLayout(closeRow);
    column->addSpacing(12);

    QLabel* title = label(texts.token_member_usage(), 16, 700, this);
    title->setObjectName(QStringLiteral("memberTokenUsageTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new CommonCachedAvatar(container_, member_.profileUrl.value_or(QString()), 20,
                                             member_.name, this));
    auto* who = new QVBoxLayout;
    who->setSpacing(4);
    QLabel* name = label(member_.name, 14, 500, this);
    name->setObjectName(QStringLiteral("memberTokenUsageName"));
    // With an ignored width hint a long name cannot widen the sheet; the label takes what the row
    // leaves it.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    who->addWidget(name);
    QLabel* role = label(member_.role, 12, 400, this, token_colors::tokenMutedTextColor(theme));
    role->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    who->addWidget(role);
    header->addLayout(who, 1);
    column->addLayout(header);
    column->addSpacing(8);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the viewport. With the horizontal bar off, wider
    // content could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detail_ = new AsyncValueWidget;
    detail_->setObjectName(QStringLiteral("memberTokenUsageDetail"));
    detail_->setSkipLoadingOnRefresh(true);
    detail_->setSkipLoadingOnReload(true);
    const QString id = member_.id;
    // Retry drops only this member's state, so the provider reads it again and the listener below
    // receives the outcome.
    detail_->setOnRetry([this, id] { container_.invalidate(memberTokenUsageProvider(id)); });
    scroll->setWidget(detail_);
    column->addWidget(scroll, 1);

    // Comes after detail_ is set up, because the callback writes into it. Loading, error and data
    // all go to that widget, and only data reaches buildBody.
    container_.listen(
        memberTokenUsageProvider(id), detail_,
        [this](const AsyncValue<MemberTokenUsage>& value) {
            detail_->setValue<MemberTokenUsage>(
                value, [this](const MemberTokenUsage& detail) { return buildBody(detail); });
        },
        true);
}

// Builds a complete new tree on each call, including a consumption section that adds its own
// listener. No widget of an earlier body is reused.
QWidget* MemberTokenUsageSideSheet::buildBody(const MemberTokenUsage& detail) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("memberTokenUsageBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Desktop puts the summary at a fixed width beside the utilisation card, which takes the rest.
    // Smaller screens stack the two at full width.
    if (ScreenSizeUtil::isDesktopSize(this)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QWidget* summary = buildSummary(detail);
        summary->setFixedWidth(summaryWidth);
        row->addWidget(summary);
        row->addWidget(buildUtilisation(detail), 1);
        // A layout has no minimum height of its own, so the row needs a widget around it. Setting
        // the layout also gives both cards their parent.
        auto* holder = new QWidget(body);
        holder->setLayout(row);
        holder->setMinimumHeight(130);
        // As the top layout of a widget, the row would otherwise get the style's default margins
        // and stand in from the other sections.
        row->setContentsMargins(0, 0, 0, 0);
        column->addWidget(holder);
    } else {
        column->addWidget(buildSummary(detail));
        column->addSpacing(10);
        column->addWidget(buildUtilisation(detail));
    }
    column->addWidget(buildConsumption());
    // A member without provider usage gets neither the heading nor an empty space for it.
    if (!detail.usages.isEmpty()) {
        column->addSpacing(20);
        const AppThemeData& theme = ThemeController::themeOf(this);
        QLabel* section = label(textsOf(this).token_usage_by_provider().toUpper(), 14, 700, body,
                                token_colors::sectionLabelColor(theme), 0.6);
        section->setObjectName(QStringLiteral("memberTokenUsageProvidersTitle"));
        column->addWidget(section);
        column->addSpacing(12);
        for (int i = 0; i < detail.usages.size(); ++i) {
            // The gap goes between rows only: three rows get two gaps.
            if (i > 0) {
                column->addSpacing(18);
            }
            column->addWidget(buildProviderRow(detail.usages[i]));
        }
    }
    // Takes up spare height, so short content stays at the top and is not spread out.
    column->addStretch(1);
    return body;
}

// Builds the card with the ring and the two figures beside it. An unlimited member and a limit
// that is missing or below 1 are separate cases: the first shows the infinity icon, the second a
// dash.
QWidget* MemberTokenUsageSideSheet::buildSummary(const MemberTokenUsage& detail) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const TokenManagementTexts& texts = textsOf(this);
    auto* card = new TokenCard;
    card->setObjectName(QStringLiteral("memberTokenUsageSummary"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    const bool unlimited = detail.isUnlimited();
    const TokenSeverityStyle severity = TokenSeverityStyle::of(detail.usedFraction());

    auto* centre = new QWidget;
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    centreColumn->setAlignment(Qt::AlignCenter);
    if (unlimited) {
        centreColumn->addWidget(new CommonSvg(QStringLiteral("assets/svgs/infinity_icon.svg"), 22,
                                              13, QColor::fromRgba(token_colors::unlimitedBlue)),
                                0, Qt::AlignCenter);
    } else {
        const std::optional<qint64> limit = detail.monthlyLimit();
        // A percentage needs a limit of at least 1 to mean something, so a limit of 0 shows the
        // dash and not "0%".
        const QString percent = !limit || *limit < 1 ? QStringLiteral("—")
                                                     : QString::number(detail.usedPercent()) + u'%';
        QLabel* value = label(percent, 17, 700, centre);
        value->setObjectName(QStringLiteral("memberTokenUsagePercent"));
        value->setAlignment(Qt::AlignCenter);
        centreColumn->addWidget(value);
    }
    QLabel* caption =
        label(texts.token_used(), 10, 400, centre, token_colors::tokenMutedTextColor(theme));
    caption->setAlignment(Qt::AlignCenter);
    centreColumn->addWidget(caption);
    // Unlimited draws a full ring in blue, as there is no share to show. Otherwise the ring fills
    // by the used fraction in the colour of its severity.
    auto* donut = new TokenUsageDonut(unlimited ? 1.0 : detail.usedFraction(),
                                      unlimited ? QColor::fromRgba(token_colors::unlimitedBlue)
                                                : severity.foreground,
                                      token_colors::tokenTrackColor(theme), 92, centre);
    donut->setObjectName(QStringLiteral("memberTokenUsageDonut"));
    row->addWidget(donut, 0, Qt::AlignVCenter);

    auto* stats = new QVBoxLayout;
    stats->setSpacing(4);
    // Captures by reference, so it must not be kept beyond this method. The name gives way when
    // space is short and the figure keeps its width; rows appear in the order of the calls.
    const auto statRow = [&](const QString& name, const QString& value, std::optional<QColor> color,
                             const char* objectName) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* left = label(name, 12, 400, card);
        left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(left, 1);
        QLabel* right = label(value, 12, 500, card, color);
        right->setObjectName(QLatin1String(objectName));
        line->addWidget(right);
        stats->addLayout(line);
    };
    statRow(texts.token_used_tokens(), TokenAmountFormatter::compact(detail.usedTokens()),
            std::nullopt, "memberTokenUsageUsed");
    QString remaining;
    if (unlimited) {
        remaining = texts.token_unlimited();
    } else if (const std::optional<qint64> left = detail.remainingTokens()) {
        remaining = TokenAmountFormatter::compact(*left);
    } else {
        remaining = QStringLiteral("—");
    }
    // Only the remaining figure turns red at a critical fraction; nullopt leaves it in the normal
    // text colour.
    statRow(texts.token_remaining(), remaining,
            TokenSeverityStyle::isCritical(detail.usedFraction())
                ? std::optional<QColor>(QColor::fromRgba(token_colors::criticalRed))
                : std::nullopt,
            "memberTokenUsageRemaining");
    row->addLayout(stats, 1);
    return card;
}

QWidget* MemberTokenUsageSideSheet::buildUtilisation(const MemberTokenUsage& detail) {
    auto* card = new TokenCard;
    card->setObjectName(QStringLiteral("memberTokenUsageUtilisation"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    column->addWidget(label(textsOf(this).token_current_utilization(), 12, 600, card));
    column->addSpacing(16);
    auto* meter = new TokenUsageMeter(detail, false, card);
    meter->setObjectName(QStringLiteral("memberTokenUsageMeter"));
    column->addWidget(meter);
    // The card may be stretched to the height of the summary beside it, and this keeps title and
    // meter at the top.
    column->addStretch(1);
    return card;
}

// Listens to its own provider, so slow or failed daily figures affect this section alone and the
// cards above stay usable.
QWidget* MemberTokenUsageSideSheet::buildConsumption() {
    auto* section = new AsyncValueWidget;
    section->setObjectName(QStringLiteral("memberTokenUsageConsumption"));
    // Differs from the detail widget, which skips the loading state on refresh as well.
    section->setSkipLoadingOnRefresh(false);
    section->setSkipLoadingOnReload(true);
    container_.listen(
        memberTokenConsumptionProvider(member_.id), section,
        [this, section](const AsyncValue<QList<TokenConsumptionPoint>>& value) {
            section->setValue<QList<TokenConsumptionPoint>>(
                value, [this](const QList<TokenConsumptionPoint>& points) -> QWidget* {
                    auto* box = new QWidget;
                    // The builder has to return a widget even without points, so it returns one of
                    // height 0. The 20 pixel gap above the title belongs to the filled box, so no
                    // blank strip remains here.
                    if (points.isEmpty()) {
                        box->setFixedHeight(0);
                        return box;
                    }
                    auto* column = new QVBoxLayout(box);
                    column->setContentsMargins(0, 20, 0, 0);
                    column->setSpacing(12);
                    // English in both languages.
                    QLabel* title = label(
                        QStringLiteral("Daily Token Consumption (Last %1 Days)").arg(points.size()),
                        14, 700, box,
                        token_colors::sectionLabelColor(ThemeController::themeOf(this)), 0.5);
                    title->setObjectName(QStringLiteral("memberTokenUsageConsumptionTitle"));
                    column->addWidget(title);
                    column->addWidget(new TokenDailyUsageChart(points, 235, box));
                    return box;
                });
        },
        true);
    return section;
}

// Builds one provider's line: icon, then name and amounts above a bar, then a percentage or the
// infinity icon. A missing total means unlimited and changes the amounts, the bar and the end of
// the line.
QWidget* MemberTokenUsageSideSheet::buildProviderRow(const ProviderTokenUsage& usage) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("memberTokenUsageProviderRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(19);
    line->addWidget(new CommonSvg(AiProvider::svgIconForProvider(usage.provider), 43, 43));
    auto* middle = new QVBoxLayout;
    middle->setSpacing(9);
    const QString name =
        AiProviderLabels::localizedName(AppLocalizations::orEnglish(this), usage.provider);
    // With a total the text is " (used/total)", without one " (used)". The leading space parts it
    // from the name in both the visible and the accessible text.
    const QString amounts =
        usage.total ? QStringLiteral(" (%1/%2)")
                          .arg(TokenAmountFormatter::compact(usage.used),
                               TokenAmountFormatter::compact(*usage.total))
                    : QStringLiteral(" (%1)").arg(TokenAmountFormatter::compact(usage.used));
    auto* title = new QLabel(row);
    title->setObjectName(QStringLiteral("memberTokenUsageProviderName"));
    title->setTextFormat(Qt::RichText);
    const QFont nameFont = AppTheme::font(theme, AppTextStyle{16, 700, 1.2});
    title->setFont(nameFont);
    // Name and amounts are escaped because the label reads its text as HTML. All three values go
    // into one arg call, which replaces the markers in a single pass, so a "%2" inside a name is
    // not filled in by mistake.
    title->setText(QStringLiteral("%1<span style=\"font-size:15px; font-weight:400; color:%2\">"
                                  "%3</span>")
                       .arg(name.toHtmlEscaped(), token_colors::sectionLabelColor(theme).name(),
                            amounts.toHtmlEscaped()));
    // Gives assistive tools the plain text instead of the markup.
    title->setAccessibleName(name + amounts);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    middle->addWidget(title);
    // Without a total the bar is drawn full in the provider's colour, like the full ring of an
    // unlimited member.
    middle->addWidget(
        new ProviderBar(usage.total ? usage.usedFraction() : 1.0,
                        QColor::fromRgba(AiProviderLabels::brandColor(usage.provider)), row));
    line->addLayout(middle, 1);
    QWidget* end = nullptr;
    if (usage.total) {
        QLabel* percent =
            label(QString::number(std::lround(usage.usedFraction() * 100)) + u'%', 16, 700, row);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        percent->setObjectName(QStringLiteral("memberTokenUsageProviderPercent"));
        end = percent;
    } else {
        end = new CommonSvg(QStringLiteral("assets/svgs/infinity_icon.svg"), 22, 13,
                            QColor::fromRgba(token_colors::unlimitedBlue));
        end->setObjectName(QStringLiteral("memberTokenUsageProviderUnlimited"));
    }
    auto* endBox = new QWidget(row);
    // The same width for percentage and icon lets the bars of all rows end at the same place; the
    // stretch pushes the content to the right edge.
    endBox->setFixedWidth(43);
    auto* endLayout = new QHBoxLayout(endBox);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->addStretch(1);
    endLayout->addWidget(end);
    line->addWidget(endBox);
    return row;
}

// Does nothing when the sheet is not inside a navigator.
void MemberTokenUsageSideSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

// Takes the member by value, so the coroutine owns its copy while suspended. The container is only
// referenced and must last as long as the sheet. The value the sheet returns is ignored; callers
// learn only that the wait is over.
QCoro::Task<void> MemberTokenUsageSideSheet::open(QWidget* context, ProviderContainer& container,
                                                  MemberTokenUsage member) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        auto* sheet = new MemberTokenUsageSideSheet(container, std::move(member));
        // On a screen narrower than the desktop width the sheet takes the screen's width instead
        // of running over its edge.
        const double width =
            std::min<double>(desktopWidth, ScreenSizeUtil::getScreenWidth(context));
        RightSheetOptions options;
        options.sheetBorderRadius = 6;
        QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width, options);
        co_await shown;
        co_return;
    }
    // Four fifths of the screen: a height of 900 gives a sheet of 720.
    const double height = ScreenSizeUtil::getScreenHeight(context) * 0.8;
    ModalSheetOptions options;
    options.backgroundColor = ThemeController::themeOf(context).colorScheme.surface;
    options.isScrollControlled = true;
    options.topCornerRadius = 16;
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [&container, member, height](QWidget*) -> QWidget* {
            auto* sheet = new MemberTokenUsageSideSheet(container, member);
            sheet->setFixedHeight(int(height));
            return sheet;
        },
        options);
    co_await shown;
}

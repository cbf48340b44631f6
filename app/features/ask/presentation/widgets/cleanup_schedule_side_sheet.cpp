/*
 * Builds the side sheet that asks the user to confirm one cleanup option, together with the icons,
 * texts and day counts that belong to each option. The option is fixed when the sheet is
 * constructed, and the icon, the texts and the returned result all derive from it. The constructor
 * creates the widgets first and then lets retranslate() fill in the localized texts, which a
 * language change does again. show() opens the sheet, suspends until it closes and turns the
 * integer sent by the confirm button back into an option. Nothing is deleted or scheduled here;
 * acting on the answer is left to the caller.
 */
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"

#include "common_widget/decor/dotted_border_painter.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <QVBoxLayout>
#include <cmath>

namespace ask {

namespace {

// Written as 0xAARRGGBB and fully opaque. It is read through QColor::fromRgba, which keeps the
// alpha byte, and cardFill() lowers that alpha for the dark theme.
constexpr QRgb kCleanupSheetRed = 0xFFEF4444;

// A card on the pale red fill; the banner also draws the dashed outline over it.
class CleanupSheetCard : public QWidget {
public:
    explicit CleanupSheetCard(bool dashed) : dashed_(dashed) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The fill is looked up on each paint instead of being stored, so a repaint after a theme
        // change picks up the matching colour.
        painter.setBrush(
            CleanupScheduleSideSheet::cardFill(ThemeController::themeOf(this).isDark()));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // Drawn after the fill so that the dashes lie on top of it.
        if (dashed_) {
            // Dashes of 6 with gaps of 4, the last cut where the outline ends.
            DottedBorderPainter::paintOutline(painter, QRectF(rect()),
                                              QColor::fromRgba(kCleanupSheetRed), 1.5, 8, 6, 4);
        }
    }

private:
    bool dashed_;
};

} // namespace

// The switch has no default, so a compiler that checks enum switches can point out an option added
// later. The option none breaks out and shares the clock icon with any value outside the enum.
QString CleanupOptionLook::buttonIcon(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("assets/svgs/1W.svg");
    case CleanupOption::month:
        return QStringLiteral("assets/svgs/1M.svg");
    case CleanupOption::now:
        return QStringLiteral("assets/svgs/trash.svg");
    case CleanupOption::none:
        break;
    }
    return QStringLiteral("assets/svgs/clock.svg");
}

// Only the now option has an icon of its own here; the others reuse buttonIcon(), so changing a
// week or month icon there changes it in both places.
QString CleanupOptionLook::entryIcon(CleanupOption option) {
    return option == CleanupOption::now ? QStringLiteral("assets/svgs/trash_icon.svg")
                                        : buttonIcon(option);
}

// These labels are fixed English and do not follow the app language, unlike the sheet's own texts.
// The option none gives a null string.
QString CleanupOptionLook::entryLabel(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Delete After 1 Week");
    case CleanupOption::month:
        return QStringLiteral("Delete After 1 Month");
    case CleanupOption::now:
        return QStringLiteral("Clean Now");
    case CleanupOption::none:
        break;
    }
    return {};
}

// The 7 and 30 days are spelled out in the text, so they have to be kept in step with
// retentionDays() by hand. The same holds for successToast().
QString CleanupOptionLook::confirmMessage(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Chat records will be automatically cleared every 7 days.");
    case CleanupOption::month:
        return QStringLiteral("Chat records will be automatically cleared every 30 days.");
    case CleanupOption::now:
        return QStringLiteral("Do you want to delete all chat records.");
    case CleanupOption::none:
        break;
    }
    return {};
}

QString CleanupOptionLook::successToast(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return QStringLiteral("Cleanup scheduled \u2014 chats will clear every 7 days");
    case CleanupOption::month:
        return QStringLiteral("Cleanup scheduled \u2014 chats will clear every 30 days");
    case CleanupOption::now:
        return QStringLiteral("Chat history cleared");
    case CleanupOption::none:
        break;
    }
    return {};
}

// Only the repeating options have a period: week gives 7 and month gives 30. For now and none the
// result is empty rather than 0, so callers must check it before using the number.
std::optional<int> CleanupOptionLook::retentionDays(CleanupOption option) {
    switch (option) {
    case CleanupOption::week:
        return 7;
    case CleanupOption::month:
        return 30;
    default:
        return std::nullopt;
    }
}

// The light fill is an opaque pale red. The dark fill is the sheet's red at 15 % opacity, an alpha
// of about 38 out of 255, so the surface behind the card shows through and affects the final
// shade.
QColor CleanupScheduleSideSheet::cardFill(bool dark) {
    if (!dark) {
        return QColor::fromRgba(0xFFFFDEDF);
    }
    QColor fill = QColor::fromRgba(kCleanupSheetRed);
    fill.setAlphaF(0.15);
    return fill;
}

CleanupScheduleSideSheet::CleanupScheduleSideSheet(CleanupOption option, QWidget* parent)
    : QWidget(parent), option_(option) {
    setObjectName(QStringLiteral("cleanupScheduleSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);

    // Closes the route without passing a value, in contrast to the confirm button, which sends the
    // option along.
    back_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 22,
                                            22, appColors(this).brandText),
                              [this] { Route::closeRouteOf(this); });
    back_->setObjectName(QStringLiteral("cleanupSheetBack"));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setBorderRadius(18);
    back_->setPadding(QMargins(4, 4, 4, 4));
    column->addWidget(back_, 0, Qt::AlignLeft);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off long texts wrap and
    // the sheet scrolls only vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);

    auto* banner = new CleanupSheetCard(true);
    banner->setObjectName(QStringLiteral("cleanupSheetBanner"));
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(16, 14, 16, 14);
    title_ = new QLabel;
    title_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, QColor::fromRgba(kCleanupSheetRed));
    title_->setPalette(titlePalette);
    bannerRow->addWidget(title_);
    inner->addWidget(banner);

    auto* card = new CleanupSheetCard(false);
    card->setObjectName(QStringLiteral("cleanupSheetCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 16, 16, 16);
    cardRow->setSpacing(12);
    // Aligned to the top so the icon stays beside the first line when the info text wraps over
    // several.
    cardRow->addWidget(new CommonSvg(CleanupOptionLook::entryIcon(option), 22, 22,
                                     QColor::fromRgba(kCleanupSheetRed)),
                       0, Qt::AlignTop);
    info_ = new QLabel;
    info_->setWordWrap(true);
    info_->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.5}));
    QPalette infoPalette = info_->palette();
    infoPalette.setColor(QPalette::WindowText, theme.isDark() ? theme.colorScheme.onSurface
                                                              : QColor::fromRgba(kCleanupSheetRed));
    info_->setPalette(infoPalette);
    cardRow->addWidget(info_, 1);
    inner->addWidget(card);
    // Takes up the spare height, keeping both cards at the top when they are shorter than the
    // viewport.
    inner->addStretch(1);
    scroll->setWidget(content);
    // The scroll area gets all the stretch, which holds the confirm button at the bottom of the
    // sheet.
    column->addWidget(scroll, 1);

    confirm_ = new CommonButton;
    confirm_->setObjectName(QStringLiteral("cleanupSheetConfirm"));
    confirm_->setBgColor(QColor::fromRgba(kCleanupSheetRed));
    confirm_->setTextColor(Qt::white);
    confirm_->setButtonHeight(44);
    confirm_->setButtonWidth(130);
    confirm_->setFontSize(14);
    // The option travels as a plain int inside the QVariant. show() reads the result as an int, so
    // both ends must change together.
    confirm_->setOnPressed(
        [this] { Route::closeRouteOf(this, QVariant::fromValue(int(option_))); });
    column->addWidget(confirm_, 0, Qt::AlignRight);
    // Must come last, because it writes to title_, info_ and confirm_, which have to exist by
    // then.
    retranslate();
}

QString CleanupScheduleSideSheet::title() const {
    return title_->text();
}

QString CleanupScheduleSideSheet::infoText() const {
    return info_->text();
}

// Worked out from option_ with the same call the constructor uses for the card's icon, so the two
// agree.
QString CleanupScheduleSideSheet::iconPath() const {
    return CleanupOptionLook::entryIcon(option_);
}

// Sets each text anew from the current localization, so it can be called repeatedly. For none the
// title and info are emptied, while the confirm label is the same for every option.
void CleanupScheduleSideSheet::retranslate() {
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    switch (option_) {
    case CleanupOption::week:
        title_->setText(l.askTexts().ask_schedule_weekly_cleanup());
        info_->setText(l.askTexts().ask_cleanup_weekly_info());
        break;
    case CleanupOption::month:
        title_->setText(l.askTexts().ask_schedule_monthly_cleanup());
        info_->setText(l.askTexts().ask_cleanup_monthly_info());
        break;
    case CleanupOption::now:
        title_->setText(l.askTexts().ask_delete_all_records());
        info_->setText(l.askTexts().ask_cleanup_now_info());
        break;
    case CleanupOption::none:
        title_->clear();
        info_->clear();
        break;
    }
    confirm_->setText(l.askTexts().ask_cleanup_confirm());
}

// The base class handles the event first; a language change then replaces the texts in place, so
// an open sheet keeps its widgets and its option.
void CleanupScheduleSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Gives the confirmed option, or nullopt when the sheet closed without one. After the wait neither
// context nor the sheet is touched, so the coroutine does not need them to outlive the sheet's
// closing.
QCoro::Task<std::optional<CleanupOption>> CleanupScheduleSideSheet::show(QWidget* context,
                                                                         CleanupOption option) {
    RightSheetOptions options;
    options.barrierColor = QColor::fromRgba(kBarrier);
    options.slideMs = kSlideMs;
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(context, new CleanupScheduleSideSheet(option), kWidth, options);
    const QVariant result = co_await showing;
    const std::optional<int> value = sheetResult<int>(result);
    if (!value) {
        co_return std::nullopt;
    }
    // Reverses the int(option_) conversion made by the confirm button: a sheet opened for week
    // sends int(week), which becomes week again here.
    co_return static_cast<CleanupOption>(*value);
}

} // namespace ask

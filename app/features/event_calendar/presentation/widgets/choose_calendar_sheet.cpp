/*
 * Shows a card for each view mode and keeps their selection tied to a shared provider. A tap
 * writes the mode to the provider and pops the sheet; the cards are marked from the provider's
 * state, at opening and on each change it reports. The sheet keeps a reference to the provider
 * container, which must therefore outlive it. The function at the end puts the sheet on screen and
 * waits for it to be dismissed.
 */
#include "features/event_calendar/presentation/widgets/choose_calendar_sheet.h"

#include "features/event_calendar/presentation/providers/calendar_view_mode_notifier.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/mobile_calendar_header.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

ModeCard::ModeCard(CalendarViewMode mode, const QString& label, QWidget* parent)
    : QAbstractButton(parent), mode_(mode) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The size is fixed for both states, so selecting a card enlarges its tile without shifting
    // its neighbours.
    setFixedSize(sizeHint());
}

void ModeCard::setSelected(bool selected) {
    selected_ = selected;
    // The checked state mirrors selected_, which painting uses, so that assistive tools can tell
    // which card is chosen.
    setCheckable(true);
    setChecked(selected);
    update();
}

QSize ModeCard::sizeHint() const {
    // Room for the largest tile (56), a gap of 8 and a label line of 20, the same numbers
    // paintEvent places things by.
    return QSize(84, 56 + 8 + 20);
}

void ModeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the tile, icon and label all fade together.
    painter.setOpacity(selected_ ? 1.0 : 0.5);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const int side = tileSide();
    // Tiles of both sizes end at y 56: a 46-px tile starts at 10 and a 56-px one at 0, which keeps
    // the labels on one line.
    const QRect tile((width() - side) / 2, 56 - side, side, side);
    painter.setPen(QPen(selected_ ? colors.accent : colors.subtleBorder, selected_ ? 1.5 : 1));
    painter.setBrush(selected_ ? colors.brandTintBg : theme.colorScheme.surface);
    painter.drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Gives a 35-px icon in the 56-px tile and a 29-px one in the 46-px tile.
    const int iconSide = qRound(side * 0.62);
    const QPixmap icon =
        SvgPixmap::render(MobileCalendarHeader::modeIcon(mode_), QSize(iconSide, iconSide),
                          devicePixelRatioF(), colors.accent);
    // QRect::center rounds down for even sizes, and the added pixel makes up for it: in a 56-px
    // tile the 35-px icon starts 11 px in and leaves 10 on the other side.
    painter.drawPixmap(tile.center().x() - iconSide / 2 + 1, tile.center().y() - iconSide / 2 + 1,
                       icon);
    painter.setFont(AppTheme::font(theme, AppTextStyle{12, 500, 1.0}));
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRect(0, 56 + 8, width(), 20), Qt::AlignCenter, text());
}

ChooseCalendarSheet::ChooseCalendarSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    const EventCalendarTexts& texts = AppLocalizations::orEnglish(parent).eventCalendarTexts();
    auto* title = new QLabel(texts.ec_choose_calendar(), this);
    AppFonts::apply(*title, 16, QFont::DemiBold);
    CalendarButton::Look crossLook;
    crossLook.icon = QStringLiteral("assets/svgs/cross_icon.svg");
    crossLook.iconSize = 20;
    crossLook.paddingX = 0;
    close_ = new CalendarButton(crossLook, QString(), this);
    close_->setFixedSize(28, 28);
    close_->setAccessibleName(texts.ec_close());
    // This close is the class's own, which hides QWidget::close; it pops the navigator instead of
    // just hiding the widget.
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });

    auto* header = new QHBoxLayout;
    header->addWidget(title, 1);
    header->addWidget(close_);
    auto* row = new QHBoxLayout;
    // One stretch before the first card and one after each card share the spare width equally.
    row->addStretch(1);
    for (const auto& [mode, label] : {std::pair{CalendarViewMode::daily, texts.ec_daily()},
                                      std::pair{CalendarViewMode::weekly, texts.ec_weekly()},
                                      std::pair{CalendarViewMode::monthly, texts.ec_monthly()}}) {
        auto* card = new ModeCard(mode, label, this);
        const CalendarViewMode chosen = mode;
        connect(card, &QAbstractButton::clicked, this, [this, chosen] { apply(chosen); });
        cards_.append(card);
        row->addWidget(card);
        row->addStretch(1);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(24);
    column->addLayout(header);
    column->addLayout(row);
    column->addStretch(1);

    // Listened to first: the provider stays alive while the sheet is open.
    container_.listen(calendarMobileViewModeProvider, this,
                      [this](const CalendarViewMode& mode) { follow(mode); });
    // Marks the cards for the present mode, without waiting for a change to be reported.
    follow(container_.read(calendarMobileViewModeProvider).state());
}

void ChooseCalendarSheet::follow(CalendarViewMode mode) {
    for (ModeCard* card : cards_) {
        // Every card is set, not just the new one, so the card selected before is cleared as well.
        card->setSelected(card->mode() == mode);
    }
}

void ChooseCalendarSheet::apply(CalendarViewMode mode) {
    // The mode is stored before the sheet is popped, and nothing here touches the sheet after
    // that.
    container_.read(calendarMobileViewModeProvider).set(mode);
    close();
}

void ChooseCalendarSheet::close() {
    // Without a navigator above the sheet, closing does nothing.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> showChooseCalendarSheet(QWidget* context, ProviderContainer& container) {
    BottomSheetOptions options;
    options.heightFactor = 0.42;
    QCoro::Task<QVariant> shown =
        AppSideSheet::bottom(context, new ChooseCalendarSheet(container, context), options);
    // The options live in the coroutine's frame, so they last until the sheet is done. Its result
    // is dropped, because the choice is already in the provider.
    co_await shown;
}

/*
 * Builds and paints one selectable template box whose selection lives in the picker's notifier,
 * not in the card. A left release only asks the notifier to toggle this card's id; the listener
 * set up in the constructor then compares the new selectedId with that id and passes the result to
 * setSelected. The name's colour is pushed into the label's palette by restyle, so it has to be
 * renewed on theme changes, while fill and border are worked out afresh in each paint.
 */
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_card.h"

#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

RequestTicketTemplateCard::RequestTicketTemplateCard(ProviderContainer& container,
                                                     RequestTicketTemplateOption option,
                                                     QWidget* parent)
    : QWidget(parent), container_(container), option_(std::move(option)) {
    setObjectName(QStringLiteral("requestTicketTemplateCard"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    name_ = new QLabel(option_.name, this);
    name_->setObjectName(QStringLiteral("requestTicketTemplateName"));
    name_->setWordWrap(true);
    // Must come before the height cap, which is computed from the line spacing of the font set
    // here.
    applyTextStyle(name_, AppTextStyle{16, 600});
    // At most two lines.
    name_->setMaximumHeight(name_->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name_);

    auto* chips = new QWidget(this);
    auto* wrap = new RequestTicketWrapLayout(16, 8, chips);
    const QString kind = option_.isSupport()
                             ? texts.ticketTemplateTexts().ticket_template_support_ticket()
                             : texts.ticketTemplateTexts().ticket_template_request_form();
    auto* kindChip = new TicketKindChip(option_.isSupport() ? TicketTemplateKind::supportTicket
                                                            : TicketTemplateKind::requestForm,
                                        kind, 24, chips);
    wrap->addWidget(kindChip);
    chipTexts_ << kind;
    // A template without a host company gets no chip and no entry in chipTexts_, so the date then
    // sits at index 1 instead of 2.
    if (option_.hostCompanyName) {
        wrap->addWidget(new RequestTicketMetaChip(QStringLiteral("assets/svgs/building_icon.svg"),
                                                  *option_.hostCompanyName, false, chips));
        chipTexts_ << *option_.hostCompanyName;
    }
    if (option_.createdAt) {
        wrap->addWidget(new RequestTicketMetaChip(QStringLiteral("assets/svgs/calendar_date.svg"),
                                                  option_.formattedCreatedAt(), false, chips));
        chipTexts_ << option_.formattedCreatedAt();
    }
    column->addWidget(chips);

    container_.listen(
        requestTicketPickerNotifierProvider, this,
        [this](const RequestTicketPickerState& state) {
            // selectedId is optional: while nothing is selected the comparison is false and the
            // card shows as unselected.
            setSelected(state.selectedId == option_.id);
        },
        false);
    // Assigned directly rather than through setSelected, whose early return would skip restyle for
    // a card that starts unselected and leave its name without the theme colour.
    selected_ =
        container_.read(requestTicketPickerNotifierProvider).state().selectedId == option_.id;
    restyle();
}

void RequestTicketTemplateCard::setSelected(bool selected) {
    // Each card hears about each change of the picker's state, typing in the search field
    // included; this check keeps the unaffected ones from repainting.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    restyle();
    update();
}

void RequestTicketTemplateCard::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Starts from the label's current palette so that only the text colour changes. The dark blue
    // of the border is used for a selected name on light themes only; on dark ones the name keeps
    // onSurface.
    QPalette palette = name_->palette();
    palette.setColor(QPalette::WindowText, selected_ && !theme.isDark()
                                               ? QColor::fromRgba(kSelectedBorder)
                                               : theme.colorScheme.onSurface);
    name_->setPalette(palette);
}

void RequestTicketTemplateCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = selected_ ? 1.5 : 1;
    // A pen is centred on its path, so the box is inset by half the border to keep the whole
    // stroke inside the widget: a 1.5 border on a 200 wide card runs from 0.75 to 199.25.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QColor fill = theme.colorScheme.surface;
    if (selected_) {
        fill = theme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                              : QColor::fromRgba(kSelectedFillLight);
    }
    painter.setBrush(fill);
    painter.setPen(
        QPen(selected_ ? QColor::fromRgba(kSelectedBorder) : requestTicketOutline(this), border));
    painter.drawRoundedRect(box, 8, 8);
}

void RequestTicketTemplateCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the card and released outside it does nothing. selected_ is left
    // alone here; it changes when the notifier reports back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        container_.read(requestTicketPickerNotifierProvider).toggleSelected(option_.id);
    }
}

void RequestTicketTemplateCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Writes to the label's palette, not the card's own, so it does not bring this event back
        // to the card.
        restyle();
    }
}

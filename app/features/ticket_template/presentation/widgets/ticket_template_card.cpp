/*
 * Assembles one template row as a tappable card in a single pass through the constructor. A plain
 * body widget receives the name, then the kind chip and audience, then the date and actions, and
 * is handed to a CompactListCard that fills this widget. The view callback serves both the row
 * actions and the card itself, which fixes the order in which it is copied and moved.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/decor/compact_list_card.h"
#include "common_widget/elided_label.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "features/ticket_template/presentation/widgets/ticket_template_row_actions.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TicketTemplateCard::TicketTemplateCard(ProviderContainer& container, const TicketTemplate& row,
                                       std::function<void()> onView,
                                       std::function<void()> onDuplicate, QWidget* parent)
    : QWidget(parent), rowId_(row.id) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* name = new QLabel(row.name, body);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    // The height is capped at two lines plus 2 pixels, so a line spacing of 20 gives 42 and a
    // longer name is cut off. The text style has to be applied first, because the cap is measured
    // from the label's font.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name);
    auto* kindRow = new QWidget(body);
    auto* flow = new QuillToolbarFlow(kindRow, 8);
    flow->setLineSpacing(6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The card names the kind, not "Default", for a system template.
    flow->addWidget(new TicketKindChip(
        row.kind, TicketTemplateKindDisplay::localizedTitle(row.kind, texts), 24, kindRow));
    auto* audience = new ElidedLabel(row.localizedAudienceLabel(texts), kindRow);
    applyTextStyle(audience, appTextTheme(audience).bodySmall);
    flow->addWidget(audience);
    column->addWidget(kindRow);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    QColor muted = ThemeController::themeOf(parent).colorScheme.onSurface;
    muted.setAlphaF(0.6);
    bottom->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), 14, 14, muted, body));
    auto* created = new ElidedLabel(row.formattedCreatedAt(), body);
    applyTextStyle(created, appTextTheme(created).bodySmall);
    // The stretch of 1 gives the date the spare width, which keeps the actions at the right edge.
    bottom->addWidget(created, 1);
    // `onView` is copied here because the card below still needs it; `onDuplicate` has no later
    // use and is moved.
    actions_ = new TicketTemplateRowActions(container, row, onView, std::move(onDuplicate), body);
    bottom->addWidget(actions_);
    column->addLayout(bottom);
    card_ = new CompactListCard(body, std::move(onView), this);
    card_->setAccessibleName(row.name);
    outer->addWidget(card_);
}

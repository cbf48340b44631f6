/*
 * Shows ticket templates as rows of a ReusableTable, whose cells come from a callback that is
 * given a row index. The rows and both handlers are moved into members first, because that
 * callback reads them whenever it runs, after the constructor has returned. The row list and its
 * count are fixed at construction, so refreshRows passes a refresh on to the table but brings in
 * no new templates.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_table.h"

#include "common_widget/tables/reusable_table.h"
#include "features/ticket_template/presentation/widgets/ticket_template_row_actions.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QVBoxLayout>

namespace {

// Callers give only the horizontal part and vertical centring is added here, so Qt::AlignHCenter
// for the ticket type matches the centred header above it.
TableCell templateTextCell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    TableCell cell = TableCell::ofText(text);
    cell.alignment = alignment | Qt::AlignVCenter;
    return cell;
}

} // namespace

TicketTemplateTable::TicketTemplateTable(ProviderContainer& container, QList<TicketTemplate> rows,
                                         OnRow onView, OnRow onDuplicate, QWidget* parent)
    : QWidget(parent), container_(container), rows_(std::move(rows)), onView_(std::move(onView)),
      onDuplicate_(std::move(onDuplicate)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    table_ = new ReusableTable(
        {{texts.ticketTemplateTexts().ticket_template_created_date(), 166, left},
         {texts.ticketTemplateTexts().ticket_template_template_name(), 310, left},
         {texts.ticketTemplateTexts().ticket_template_template_for(), 200, left},
         {texts.ticketTemplateTexts().ticket_template_ticket_type(), 150, centre},
         {texts.ticketTemplateTexts().ticket_template_action(), 138, centre}},
        [this](int index) {
            // Looked up again on each run, so the audience and kind labels use the texts current
            // at that time, while the column titles are read once.
            const AppLocalizations& texts = AppLocalizations::orEnglish(this);
            const TicketTemplate& row = rows_.at(index);
            // Both handlers capture row by value, which copies the template although row is a
            // reference, so a click handled after this callback returns still has its own template
            // to pass on.
            TableCell actions = TableCell::ofActions(
                ticket_template_row_actions::tableActionsOf(ticket_template_row_actions::of(
                    container_, this, row, [this, row] { onView_(row); },
                    [this, row] { onDuplicate_(row); })));
            actions.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            return QList<TableCell>{
                templateTextCell(row.formattedCreatedAt()), templateTextCell(row.name),
                templateTextCell(row.localizedAudienceLabel(texts)),
                templateTextCell(row.localizedKindLabel(texts), Qt::AlignHCenter), actions};
        },
        int(rows_.size()), this);
    table_->setRowHeight(50);
    table_->setScrollable(false);
    QFont font = table_->font();
    font.setPixelSize(12);
    table_->setFont(font);
    layout->addWidget(table_);
}

void TicketTemplateTable::refreshRows() {
    table_->refreshRows();
}

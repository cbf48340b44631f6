/*
 * Turns a bot member into a fixed row of table cells, with the status cell drawn by callbacks
 * instead of text.
 */
#include "features/member/presentation/widgets/bot_table_cells.h"

#include "features/member/domain/entities/company_member.h"
#include "features/member/presentation/widgets/member_status_pill.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"

#include <QPainter>
#include <QWidget>

QList<TableCell> buildBotTableCells(const std::optional<QList<TableIconAction>>& actions,
                                    const QWidget* context, const CompanyMember& member) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    // Painted only: the table would draw a text under the pill.
    TableCell status;
    // Resolved now, so the paint callback need not hold the context pointer. A null context gives
    // an invalid colour.
    const QColor text = context ? context->palette().color(QPalette::WindowText) : QColor();
    // The callbacks run after this function has returned, so they capture copies of the member and
    // the colour, not references.
    status.paint = [member, text](QPainter& painter, const QRectF& rect) {
        MemberStatusPill::paint(painter, rect, member, text);
    };
    // The cell has no text to measure, so the pill reports its own width.
    status.measure = [member](const QFont& font) {
        return MemberStatusPill::paintedWidth(font, member);
    };
    return {TableCell::ofText(member.name), TableCell::ofText(QStringLiteral("-")),
            TableCell::ofText(texts.memberTexts().bot_label()), status,
            actions ? TableCell::ofActions(*actions) : TableCell{}};
}

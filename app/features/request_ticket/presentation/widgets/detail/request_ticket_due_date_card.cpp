/*
 * Builds a single row and passes it to the card base class as its content. The row has to exist
 * before the base is constructed, so a free function makes it and hands the date label back
 * through a reference.
 */
#include "features/request_ticket/presentation/widgets/detail/request_ticket_due_date_card.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const char kStopwatchIcon[] = "assets/svgs/stopwatch_icon.svg";

// Sets date as a side effect. The context is used just for theme and language; the row itself has
// no parent until the card takes it.
QWidget* dueDateRow(const WorkRequest& ticket, QLabel*& date, QWidget* context) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(new CommonSvg(
        QString::fromLatin1(kStopwatchIcon), 22, 22,
        textColor(ThemeController::themeOf(context), AppTextColorRole::onSurface), row));
    auto* label = new QLabel(
        AppLocalizations::orEnglish(context).requestTicketTexts().request_ticket_due_date(), row);
    applyTextStyle(label, AppTextStyle{16, 600});
    applyTextColor(label, AppTextColorRole::onSurface);
    // The stretch on the caption pushes the date to the right edge.
    box->addWidget(label, 1);
    date = new QLabel(ticket.formattedDueDate(), row);
    applyTextStyle(date, AppTextStyle{14, 500});
    applyTextColor(date, AppTextColorRole::onSurface);
    box->addWidget(date);
    return row;
}

} // namespace

// date_ is filled while the base class argument is evaluated, before members are initialised. Keep
// it without an initialiser: one such as nullptr would run afterwards and wipe the pointer.
RequestTicketDueDateCard::RequestTicketDueDateCard(const WorkRequest& ticket, QWidget* parent)
    : RequestTicketCard(dueDateRow(ticket, date_, parent), QMargins(20, 16, 20, 16), std::nullopt,
                        1, parent) {
}

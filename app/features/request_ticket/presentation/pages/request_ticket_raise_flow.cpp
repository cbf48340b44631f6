/*
 * Opens a page that holds a title and a message, and reports at once that no ticket was raised.
 * The coroutine pushes the page on the navigator found from the calling widget and finishes
 * without waiting for it to close, so the caller has its empty result while the page is still on
 * show.
 */
#include "features/request_ticket/presentation/pages/request_ticket_raise_flow.h"

#include "common_widget/scaffold/side_sheet_back_header.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

RequestTicketRaiseStandInPage::RequestTicketRaiseStandInPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("requestTicketRaiseStandInPage"));
    setAutoFillBackground(true);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    column->addWidget(new SideSheetBackHeader(
        texts.requestTicketTexts().request_ticket_raise_title(), {}, nullptr, this));
    auto* message =
        new QLabel(texts.requestTicketTexts().request_ticket_raise_not_available(), this);
    message->setObjectName(QStringLiteral("requestTicketRaiseStandInMessage"));
    message->setWordWrap(true);
    applyTextStyle(message, appTextTheme(message).bodyMedium);
    applyTextColor(message, AppTextColorRole::onSurfaceVariant);
    column->addWidget(message);
    // Takes up the height left over, so the header and the message stay together at the top.
    column->addStretch();
}

QCoro::Task<std::optional<QString>> startRequestTicketFlow(QWidget* context,
                                                           ProviderContainer& container) {
    Q_UNUSED(container);
    // Without a navigator no page is opened, and the caller still gets the same empty id.
    if (Navigator* navigator = Navigator::of(context)) {
        navigator->push(new PageRoute(new RequestTicketRaiseStandInPage,
                                      QStringLiteral("requestTicketRaise"), QString()));
    }
    co_return std::nullopt;
}

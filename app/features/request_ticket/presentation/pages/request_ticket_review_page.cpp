#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"

#include "common_widget/scaffold/side_sheet_back_header.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

RequestTicketReviewPage::RequestTicketReviewPage(QString ticketId, QString trackingCode,
                                                 QWidget* parent)
    : QWidget(parent), ticketId_(std::move(ticketId)) {
    setObjectName(QStringLiteral("requestTicketReviewPage"));
    setAutoFillBackground(true);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    QString title = texts.requestTicketTexts().request_ticket_review_title();
    title.replace(QLatin1String("{code}"), trackingCode.isEmpty() ? ticketId_ : trackingCode);
    column->addWidget(new SideSheetBackHeader(title, {}, nullptr, this));
    auto* message =
        new QLabel(texts.requestTicketTexts().request_ticket_review_not_available(), this);
    message->setObjectName(QStringLiteral("requestTicketReviewMessage"));
    message->setWordWrap(true);
    applyTextStyle(message, appTextTheme(message).bodyMedium);
    applyTextColor(message, AppTextColorRole::onSurfaceVariant);
    column->addWidget(message);
    column->addStretch();
}

Route* openRequestTicketReview(QWidget* context, ProviderContainer& container,
                               const QString& ticketId, const QString& trackingCode) {
    // The review page will read the ticket's notifiers from the container.
    Q_UNUSED(container);
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        return nullptr;
    }
    return navigator->push(new PageRoute(new RequestTicketReviewPage(ticketId, trackingCode),
                                         QStringLiteral("requestTicketReview"), ticketId));
}

/*
 * Loads one deposit request by its id and lays it out as a box of details, the payment slip if
 * there is one and, for an approved request, a receipt button. Each value of the provider for that
 * id goes through the async view to buildBody(), which builds a complete new body. The receipt
 * download state is shared with the ledger, so a download of the same request started there shows
 * as busy here too. open() wraps the widget in a DepositSheet and waits for it to finish.
 */
#include "features/deposit/presentation/widgets/deposit_request_detail_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/deposit_request_status_pill.h"
#include "features/deposit/presentation/widgets/deposit_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/format/util_date_time_parser.h"

#include <QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString requestDetailDate(const std::optional<QDateTime>& time) {
    return time ? UtilDateTimeParser::formatDateShort(*time) : QStringLiteral("-");
}

// Text made only of spaces counts as missing, so it produces no row or slip of its own.
bool requestDetailHas(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

} // namespace

DepositRequestDetailSheet::DepositRequestDetailSheet(ProviderContainer& container,
                                                     QString requestId, QWidget* parent)
    : QWidget(parent), container_(container), requestId_(std::move(requestId)),
      body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("depositRequestDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    // Retry invalidates the same id-keyed provider that is listened to below, so the new result
    // reaches this view. From the initializer list on, only requestId_ holds the id; the parameter
    // has been moved from.
    body_->setOnRetry([this] { container_.invalidate(depositRequestDetailProvider(requestId_)); });
    container_.listen(
        depositRequestDetailProvider(requestId_), this,
        [this](const AsyncValue<DepositRequest>& value) {
            body_->setValue<DepositRequest>(
                value, [this](const DepositRequest& request) { return buildBody(request); });
        },
        true);
}

// Returns a widget without a parent for the async view to place. Anything that outlives this call,
// such as the button's callbacks, must copy what it needs from `request`.
QWidget* DepositRequestDetailSheet::buildBody(const DepositRequest& request) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("depositRequestDetailBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const QString low = theme.colorScheme.surfaceContainerLow().name(QColor::HexArgb);
    auto* box = new QFrame(page);
    box->setObjectName(QStringLiteral("depositDetailBox"));
    // The object name in the selector keeps the style on this frame. QLabel derives from QFrame,
    // so a bare QFrame rule would also give the labels inside a background and rounded corners.
    box->setStyleSheet(
        QStringLiteral("QFrame#depositDetailBox{background:%1;border-radius:8px;}").arg(low));
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* invoice = new QLabel(
        request.invoiceNo.trimmed().isEmpty() ? QStringLiteral("-") : request.invoiceNo, box);
    invoice->setObjectName(QStringLiteral("depositDetailInvoice"));
    invoice->setFont(AppTheme::font(theme, AppTextStyle{14, 600, 1.2}));
    invoice->setWordWrap(true);
    head->addWidget(invoice, 1);
    // Top alignment keeps the pill at its own height beside the first line when a long invoice
    // number wraps.
    head->addWidget(new DepositRequestStatusPill(request.status, box), 0, Qt::AlignTop);
    lines->addLayout(head);
    // Captures by reference, which holds because it is called only while this function runs.
    const auto line = [&](const QString& label, const QString& value) {
        auto* detail = new DepositDetailLine(label, value, box);
        detail->setObjectName(QStringLiteral("depositDetailLine"));
        lines->addWidget(detail);
    };
    line(texts.deposit_bank(), request.bankName);
    line(texts.deposit_transfer_date(), requestDetailDate(request.transferDate));
    // The optional is read only after the check has found text in it; otherwise the line gets an
    // empty value.
    line(texts.deposit_transaction_no(),
         requestDetailHas(request.transactionNo) ? *request.transactionNo : QString());
    line(texts.deposit_request_date(), requestDetailDate(request.createdAt));
    // The approval date and reject reason get a row only when present, unlike the transfer and
    // request dates, whose rows stay and show "-" when the date is missing.
    if (request.approvedAt) {
        line(texts.deposit_approved_date(), requestDetailDate(request.approvedAt));
    }
    if (requestDetailHas(request.rejectReason)) {
        line(texts.deposit_reject_reason_label(), *request.rejectReason);
    }
    auto* total = new QHBoxLayout;
    const QFont strong = AppTheme::font(theme, AppTextStyle{15, 700, 1.2});
    // Starts from the sheet's own palette and changes only the text colour; the total's label and
    // amount share it.
    QPalette accent = palette();
    accent.setColor(QPalette::WindowText, theme.colors.accent);
    auto* totalLabel = new QLabel(texts.deposit_total_amount(), box);
    totalLabel->setFont(strong);
    totalLabel->setPalette(accent);
    auto* amount = new QLabel(
        PriceFormatter::groupedWhole(double(request.amount)) + u' ' + texts.deposit_ks(), box);
    amount->setObjectName(QStringLiteral("depositDetailTotal"));
    amount->setFont(strong);
    amount->setPalette(accent);
    // The label takes the spare width, which pushes the amount to the right edge.
    total->addWidget(totalLabel, 1);
    total->addWidget(amount);
    lines->addLayout(total);
    column->addWidget(box);

    // Without a slip both the heading and the box are left out, so no empty frame appears.
    if (requestDetailHas(request.slipUrl)) {
        auto* heading = new QLabel(texts.deposit_payment_slip(), page);
        heading->setObjectName(QStringLiteral("depositPaymentSlipHeading"));
        heading->setFont(AppTheme::font(theme, AppTextStyle{13, 600, 1.2}));
        column->addWidget(heading);
        auto* slipBox = new QFrame(page);
        slipBox->setObjectName(QStringLiteral("depositSlipBox"));
        // The fixed height reserves the space at once, so the content below does not move when the
        // image arrives or fails.
        slipBox->setFixedHeight(slipBoxHeight);
        slipBox->setStyleSheet(
            QStringLiteral("QFrame#depositSlipBox{background:%1;border-radius:8px;}").arg(low));
        auto* slipLayout = new QVBoxLayout(slipBox);
        slipLayout->setContentsMargins(0, 0, 0, 0);
        // A stored path is resolved against the content host; nothing is read from disk.
        auto* slip = new CommonCachedImage(container_, *request.slipUrl, slipBox);
        slip->setObjectName(QStringLiteral("depositSlipImage"));
        slip->setHeight(slipBoxHeight);
        // Fits the whole slip into the box with its proportions kept, rather than cropping parts
        // that may need to be read.
        slip->setFit(CommonSvgFit::contain);
        slip->setDecodeWidth(slipDecodeWidth);
        slip->setBorderRadius(CornerRadii::all(8));
        slip->setAccessibleName(texts.deposit_payment_slip());
        // The replacement for a failed image is built ahead and handed to the image below, centred
        // in whatever space it gets.
        auto* broken = new QWidget;
        auto* brokenLayout = new QVBoxLayout(broken);
        brokenLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                              40, 40, theme.colors.mutedText),
                                0, Qt::AlignCenter);
        broken->setObjectName(QStringLiteral("depositSlipBroken"));
        slip->setErrorWidget(broken);
        slipLayout->addWidget(slip);
        column->addWidget(slipBox);
    }

    if (request.status == DepositRequestStatus::approved) {
        auto* download = new CommonButton(texts.deposit_download_receipt(), page);
        download->setObjectName(QStringLiteral("depositDetailDownload"));
        download->setButtonHeight(46);
        download->setAccessibleName(texts.deposit_download_receipt());
        // Copied because the callbacks below run long after the `request` reference has ended.
        const QString id = request.id;
        // The guarded pointer lets follow() notice that the button is gone instead of touching a
        // deleted widget.
        const QPointer<CommonButton> button(download);
        const auto follow = [this, button, id](const DepositReceiptDownloadState& state) {
            if (!button) {
                return;
            }
            // Only a download of this very request makes the button busy; while another receipt is
            // being saved it keeps its press handler.
            const bool busy = state.downloadingId == id;
            button->setIsLoading(busy);
            // Taking the handler away while busy keeps a second press from starting the same
            // download again; it is put back when the state names another id or none.
            if (busy) {
                button->clearOnPressed();
            } else {
                button->setOnPressed([this, id] {
                    QCoro::Task<void> saving =
                        container_.read(depositReceiptDownloadProvider)
                            .download(DepositReceiptTexts::of(
                                          AppLocalizations::orEnglish(this).depositTexts()),
                                      id);
                    // The handle may be dropped, as a QCoro task runs on without it; progress
                    // comes back through the listener below.
                    Q_UNUSED(saving);
                });
            }
        };
        // Tied to the button rather than the sheet, since each new body makes its own button and
        // the listener should end with it. The button gets its press handler only inside follow(),
        // so it needs the current state right away and not just the next change.
        container_.listen(depositReceiptDownloadProvider, download, follow, true);
        column->addWidget(download);
    }
    // Keeps the content at the top when the sheet is taller than it.
    column->addStretch();
    scroll->setWidget(page);
    return scroll;
}

// The id is taken by value, because a coroutine does not extend the life of what its reference
// parameters point to. The title is read and the sheet built before the first suspension.
QCoro::Task<void> DepositRequestDetailSheet::open(QWidget* context, ProviderContainer& container,
                                                  QString requestId) {
    auto* sheet = new DepositSheet(
        AppLocalizations::orEnglish(context).depositTexts().deposit_top_up_detail(),
        new DepositRequestDetailSheet(container, std::move(requestId)));
    QCoro::Task<void> shown = DepositSheet::open(context, sheet);
    co_await shown;
}

/*
 * Builds the form in which a decision is entered and returns what was submitted. The inputs live
 * in a notifier, not in the sheet: radios and text fields write to it, and each change comes back
 * through follow(), which sets the chosen radio, shows or hides the purchase block and turns the
 * submit button on or off. The rules for these choices are in the request_ticket_decision
 * functions. showRequestTicketDecisionSideSheet() opens the sheet, waits for it to close and hands
 * back the result, or nothing if it closed without a submit.
 */
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_decision_side_sheet.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace request_ticket_sheets {

namespace {

constexpr QRgb kBrand = 0xFF1D2AA6;
constexpr int kSidePadding = 22;

// Keeps a fixed-width field at the left edge; the stretch takes the rest of the row.
QWidget* fieldRow(QWidget* field, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(field);
    box->addStretch(1);
    return row;
}

} // namespace

RequestTicketDecisionSideSheet::RequestTicketDecisionSideSheet(
    ProviderContainer& container, RequestTicketDecisionArgs args,
    std::function<void(RequestTicketDecisionResult)> onSubmit, QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)),
      onSubmit_(std::move(onSubmit)) {
    setObjectName(QStringLiteral("requestTicketDecisionSheet"));
    // A sheet still waiting for its deferred deletion must not hand its inputs to this one.
    if (container.exists(requestTicketDecisionNotifierProvider)) {
        container.invalidate(requestTicketDecisionNotifierProvider);
    }
    // The callback is empty because only the subscription itself matters here; changes are
    // followed by the second listener at the end. It comes after the invalidation, so the sheet
    // begins with fresh inputs.
    hold_ = container.listen(requestTicketDecisionNotifierProvider, [] {});
    const RequestTicketTexts& texts = AppLocalizations::orEnglish(parent).requestTicketTexts();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new SideSheetBackHeader(args_.title, {}, nullptr, this);
    column->addWidget(header_);

    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(kSidePadding, 8, kSidePadding, kSidePadding);
    content->setSpacing(0);

    // Without options there is no reason block at all, caption included; the caption also needs
    // its own label.
    if (!args_.options.isEmpty()) {
        if (args_.reasonLabel) {
            auto* caption = new QLabel(*args_.reasonLabel, body);
            applyTextStyle(caption, AppTextStyle{14, 500});
            applyTextColor(caption, AppTextColorRole::mutedText);
            content->addWidget(caption);
            content->addSpacing(10);
        }
        auto* reasons = new QWidget(body);
        auto* wrap = new RequestTicketWrapLayout(48, 8, reasons);
        for (const QString& option : args_.options) {
            // A press only reports the value to the notifier. Which radio looks chosen is settled
            // in follow(), so the group stays in step with the state. The option's text is passed
            // both as the value and as the label.
            auto* radio = new CommonRadio<QString>(
                option, std::nullopt,
                [this](const QString& value) {
                    container_.read(requestTicketDecisionNotifierProvider).setOption(value);
                },
                option, reasons);
            radio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            wrap->addWidget(radio);
            radios_.append(radio);
        }
        content->addWidget(reasons);
        content->addSpacing(20);
    }

    if (!args_.purchaseOptions.isEmpty()) {
        purchase_ = new QWidget(body);
        auto* block = new QVBoxLayout(purchase_);
        // The space below belongs to the block's own margin, so it disappears together with the
        // block; added to the outer layout it would leave a 20 px hole while the block is hidden.
        block->setContentsMargins(0, 0, 0, 20);
        block->setSpacing(0);
        auto* heading = new QLabel(texts.request_ticket_purchase_request(), purchase_);
        applyTextStyle(heading, AppTextStyle{16, 600});
        applyTextColor(heading, AppTextColorRole::onSurface);
        block->addWidget(heading);
        block->addSpacing(12);
        // The amount's caption and hint are English in both languages.
        block->addWidget(
            new decision::Label(QStringLiteral("Purchase Amount (Ks)"), args_.needsAmount));
        block->addSpacing(8);
        amount_ = new CommonTextField(purchase_);
        amount_->setObjectName(QStringLiteral("decisionAmountField"));
        amount_->setHintText(QStringLiteral("Enter amount eg. 100,000,000 Ks"));
        amount_->setKeyboardType(KeyboardType::number);
        amount_->setInputFormatters(
            {TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly())});
        amount_->setFieldWidth(kFieldWidth);
        amount_->setFixedWidth(kFieldWidth);
        // The notifier receives the field's text as it stands, not a number.
        connect(amount_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(requestTicketDecisionNotifierProvider).setAmount(text);
        });
        block->addWidget(fieldRow(amount_, purchase_));
        // Hidden until follow() finds a purchase chosen. Later hiding changes visibility only and
        // leaves the typed text in the field.
        purchase_->setVisible(false);
        content->addWidget(purchase_);
    }

    content->addWidget(new decision::Label(
        AppLocalizations::orEnglish(parent).requestTicketTexts().request_ticket_remark(),
        args_.remarkRequired));
    content->addSpacing(8);
    remark_ = new CommonTextField(body);
    remark_->setObjectName(QStringLiteral("decisionRemarkField"));
    remark_->setHintText(QStringLiteral("Enter remark"));
    remark_->setMinLines(5);
    remark_->setMaxLines(8);
    remark_->setFixedWidth(kFieldWidth);
    connect(remark_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(requestTicketDecisionNotifierProvider).setRemark(text);
    });
    content->addWidget(fieldRow(remark_, body));
    content->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, so the radios wrap again when the sheet gets narrower;
    // that is why no horizontal bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // The footer sits below the scroll area and not in it, so the submit button stays in view
    // however long the form gets.
    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(kSidePadding, 16, kSidePadding, kSidePadding);
    footerRow->addStretch(1);
    submit_ = new CommonButton(texts.request_ticket_submit(), footer);
    submit_->setObjectName(QStringLiteral("decisionSubmitButton"));
    submit_->setBgColor(QColor::fromRgba(kBrand));
    submit_->setButtonWidth(134);
    submit_->setButtonHeight(46);
    submit_->setFixedSize(134, 46);
    footerRow->addWidget(submit_);
    column->addWidget(footer);

    // Comes last because follow() uses the radios, the purchase block and the submit button. The
    // direct call after it brings the widgets in line with the state the form opens with.
    container.listen(
        requestTicketDecisionNotifierProvider, this,
        [this](const RequestTicketDecisionState& state) { follow(state); }, false);
    follow(container.read(requestTicketDecisionNotifierProvider).state());
}

RequestTicketDecisionSideSheet::~RequestTicketDecisionSideSheet() = default;

void RequestTicketDecisionSideSheet::follow(const RequestTicketDecisionState& state) {
    for (CommonRadioBase* radio : radios_) {
        // radios_ is filled only with CommonRadio<QString> in the constructor, which this cast
        // relies on.
        static_cast<CommonRadio<QString>*>(radio)->setGroupValue(state.option);
    }
    // Null when the arguments carry no purchase options.
    if (purchase_) {
        purchase_->setVisible(request_ticket_decision::isPurchase(state, args_));
    }
    if (request_ticket_decision::canSubmit(state, args_)) {
        // Set again on each change that leaves the form submittable. The handler reads the state
        // anew when pressed, because `state` is a reference that is only good during this call.
        submit_->setOnPressed([this] {
            const RequestTicketDecisionState& now =
                container_.read(requestTicketDecisionNotifierProvider).state();
            if (onSubmit_) {
                onSubmit_(request_ticket_decision::resultOf(now, args_));
            }
        });
    } else {
        submit_->clearOnPressed();
    }
}

} // namespace request_ticket_sheets

QCoro::Task<std::optional<RequestTicketDecisionResult>>
showRequestTicketDecisionSideSheet(QWidget* context, ProviderContainer& container,
                                   RequestTicketDecisionArgs args) {
    // The submit callback is made before the sheet it has to close exists, so both sides share two
    // boxes: `self` is filled once the sheet is there, and `result` carries the submitted value
    // back to this coroutine. Shared ownership keeps them valid for whichever side lasts longer.
    auto result = std::make_shared<std::optional<RequestTicketDecisionResult>>();
    auto self = std::make_shared<QPointer<QWidget>>();
    auto* sheet = new request_ticket_sheets::RequestTicketDecisionSideSheet(
        container, std::move(args),
        [result, self](RequestTicketDecisionResult submitted) {
            *result = std::move(submitted);
            if (*self) {
                Route::closeRouteOf(*self);
            }
        },
        context);
    *self = sheet;
    // The sheet is built with `context` as parent so that its constructor finds the texts there,
    // and is detached again before it is handed over to be shown.
    sheet->setParent(nullptr);
    const double width = request_ticket_sheets::sideSheetWidth(
        context, request_ticket_sheets::kDecisionDesktopWidth);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    // The route's own value is ignored. If the sheet is closed by its back button, for example,
    // `result` was not filled and the caller gets an empty optional.
    co_await std::move(shown);
    co_return *result;
}

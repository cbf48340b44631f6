/*
 * Lets the user choose how a call goes to one recipient, then confirm or cancel. The chosen mode
 * lives in transferModeChoiceProvider, not in the cards: a tap writes the provider, and the
 * sheet's listener then tells both cards which one is selected. The phone panel's state sets the
 * busy flag of the action buttons and, after a request, decides whether the sheet closes. Transfer
 * and cancel are coroutines that can resume after the sheet is gone, so each checks a QPointer
 * before touching it. showTransferOptionsSideSheet builds the sheet, detaches it from its context
 * and awaits its closing.
 */
#include "features/call/presentation/widgets/transfer_options_side_sheet.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/transfer_providers.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr double kTransferOptionsSheetWidth = 480;

} // namespace

// The card does not select itself. The radio and a click on the card both just call onTap, and the
// look changes once the owner calls setSelected().
TransferModeOption::TransferModeOption(CallTransferMode mode, bool selected,
                                       std::function<void()> onTap, bool compact, QWidget* parent)
    : QWidget(parent), mode_(mode), selected_(selected), onTap_(std::move(onTap)),
      compact_(compact), title_(new QLabel), pill_(new QLabel), hint_(new QLabel) {
    // Each radio forms a group of one: its group value is the card's own mode when selected and
    // empty otherwise. Exclusivity between the cards therefore comes from the sheet's listener,
    // not from the radios.
    auto* radio = new CommonRadio<CallTransferMode>(
        mode, selected ? std::optional(mode) : std::nullopt, [this](const CallTransferMode&) {
            if (onTap_) {
                onTap_();
            }
        });
    radio_ = radio;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(radio_, 0, Qt::AlignVCenter);
    title_->setWordWrap(true);
    head->addWidget(title_, 1);
    pill_->setAlignment(Qt::AlignCenter);
    head->addWidget(pill_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    hint_->setWordWrap(true);
    styleTransferText(hint_, compact_ ? 11 : 12, 400, TransferTone::muted);
    column->addWidget(hint_);
    setCursor(Qt::PointingHandCursor);
    // The pill's style sheet holds the accent as fixed text, so a repaint alone would keep the old
    // theme's colour; refresh() writes it again.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refresh(); });
    refresh();
}

void TransferModeOption::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    refresh();
}

// Rebuilds the look from mode_, selected_ and compact_ alone, which lets selection, theme and
// language changes share it in whatever order they arrive.
void TransferModeOption::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto& colors = appColors(this);
    static_cast<CommonRadio<CallTransferMode>*>(radio_)->setGroupValue(
        selected_ ? std::optional(mode_) : std::nullopt);
    title_->setText(CallTransferModeApi::localizedTitle(mode_, texts));
    hint_->setText(CallTransferModeApi::localizedHint(mode_, texts));
    setTransferTextStyle(title_, compact_ ? 14 : 16, 600,
                         selected_ ? TransferTone::accent : TransferTone::onSurface);
    pill_->setText(texts.callTexts().transfer_selected());
    pill_->setVisible(selected_);
    QFont pillFont = pill_->font();
    pillFont.setPixelSize(compact_ ? 10 : 12);
    pillFont.setWeight(QFont::Medium);
    pill_->setFont(pillFont);
    pill_->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: "
                                        "9px; padding: 2px 10px; }")
                             .arg(colors.accent.name()));
    update();
}

void TransferModeOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = appColors(this);
    painter.setPen(QPen(selected_ ? colors.accent : colors.subtleBorder, selected_ ? 1.5 : 1));
    painter.setBrush(selected_ ? colors.brandTintBg
                               : ThemeController::themeOf(this).colorScheme.surface);
    // The outline is centred on its path, so the inset is half of the 1.5-px selected pen. On a
    // 300-px wide card the path runs from 0.75 to 299.25 and the stroke fills 0 to 300 without
    // being clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
}

// A left click counts on release and only while the pointer is still over the card, so dragging
// off before letting go cancels it.
void TransferModeOption::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TransferModeOption::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

TransferOptionsSheet::TransferOptionsSheet(ProviderContainer& container, TransferTarget target,
                                           QWidget* parent)
    : QWidget(parent), container_(container), target_(std::move(target)), name_(new QLabel),
      phone_(new QLabel) {
    // Holding the choice keeps it alive while the sheet is open; it starts anew next time.
    choice_ = container_.listen(transferModeChoiceProvider, [] {});
    // The parent serves as the context for texts and window size, because the sheet itself is not
    // placed in a window yet.
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(0);

    auto* header = new QHBoxLayout;
    auto* headings = new QVBoxLayout;
    headings->setSpacing(6);
    auto* title = new QLabel(texts.callTexts().transfer_options_title());
    styleTransferText(title, desktop ? 20 : 17, 600, TransferTone::onSurface);
    title->setWordWrap(true);
    auto* subtitle = new QLabel(texts.callTexts().transfer_options_subtitle());
    styleTransferText(subtitle, desktop ? 12 : 11, 400, TransferTone::muted);
    subtitle->setWordWrap(true);
    headings->addWidget(title);
    headings->addWidget(subtitle);
    header->addLayout(headings, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    close_->setCircular(true);
    close_->setBoxSize({32, 32});
    close_->setIconSize(20);
    close_->setFixedSize(32, 32);
    close_->setIconColor(transfer_colors::red());
    close_->setToolTip(texts.close());
    close_->setAccessibleName(texts.close());
    // The cross only closes the sheet. Unlike the cancel button it does not call cancelTransfer(),
    // so the transfer stays as it is in the panel state.
    close_->setOnTap([this] { close(); });
    header->addWidget(close_, 0, Qt::AlignTop);
    outer->addLayout(header);

    // Only the recipient and the mode cards scroll; the header above and the action buttons below
    // belong to the outer column and stay in view in a low window.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);
    column->addWidget(new CallerInitial(container_, {target_.displayName(), 100, 40, {}, true}), 0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    name_->setText(target_.displayName());
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);
    styleTransferText(name_, desktop ? 20 : 17, 600, TransferTone::onSurface);
    column->addWidget(name_);
    phone_->setText(ActiveCallView::groupDigits(target_.phone));
    phone_->setAlignment(Qt::AlignCenter);
    styleTransferText(phone_, desktop ? 16 : 14, 400, TransferTone::muted);
    // The comparison uses the raw phone, not the grouped digits set above: a display name that is
    // the number itself would otherwise appear twice, once plain and once grouped.
    phone_->setVisible(!target_.phone.isEmpty() && target_.phone != target_.displayName());
    column->addSpacing(4);
    column->addWidget(phone_);
    column->addSpacing(24);
    // Gives the cards their first selection; later changes reach them through the listener at the
    // end of the constructor.
    const CallTransferMode chosen = container_.read(transferModeChoiceProvider).state();
    for (const CallTransferMode mode : {CallTransferMode::attended, CallTransferMode::blind}) {
        // The mode is captured by value because the loop variable is gone by the time of a tap.
        auto* option = new TransferModeOption(
            mode, mode == chosen,
            [this, mode] { container_.read(transferModeChoiceProvider).set(mode); }, !desktop);
        if (!options_.isEmpty()) {
            column->addSpacing(20);
        }
        options_ << option;
        column->addWidget(option);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    actions_ = new TransferActions(
        texts.callTexts().call_transfer(), [this] { return transfer(); },
        texts.callTexts().transfer_cancel(), [this] { return cancel(); });
    outer->addWidget(actions_);

    container_.listen(transferModeChoiceProvider, this, [this](const CallTransferMode& mode) {
        for (TransferModeOption* option : options_) {
            option->setSelected(option->mode() == mode);
        }
    });
    container_.listen(
        phonePanelProvider, this,
        [this](const PhonePanelState& state) {
            // No transfer in the state counts as not busy. The flag follows the shared panel
            // state, so it does not depend on which button or view started the work.
            actions_->setBusy(state.transfer && state.transfer->isBusy);
        },
        true);
}

// Sends the provider's current mode with the target, then closes unless the transfer is still at
// pickTarget. The container pointer is copied to a local so that the code after the await need not
// go through a sheet that may have been deleted.
QCoro::Task<void> TransferOptionsSheet::transfer() {
    QPointer<TransferOptionsSheet> self(this);
    ProviderContainer* container = &container_;
    const CallTransferMode mode = container->read(transferModeChoiceProvider).state();
    QCoro::Task<void> choosing = container->read(phonePanelProvider).chooseTransfer(mode, target_);
    co_await choosing;
    // The order matters: the container is asked only when the sheet still exists, and its
    // providers are read only when it is not disposed.
    if (!self || container->isDisposed()) {
        co_return;
    }
    // Read after the await, since the outcome shows only in the new state. A state with no
    // transfer left also closes the sheet.
    const PhonePanelState& state = container->read(phonePanelProvider).state();
    // A failed attended request leaves the stage at pickTarget: the sheet stays for another try.
    if (!state.transfer || state.transfer->stage != TransferStage::pickTarget) {
        self->close();
    }
}

// Closes whatever state the panel is in afterwards, unlike transfer(). The sheet may already be
// gone when the await ends, hence the check.
QCoro::Task<void> TransferOptionsSheet::cancel() {
    QPointer<TransferOptionsSheet> self(this);
    QCoro::Task<void> cancelling = container_.read(phonePanelProvider).cancelTransfer();
    co_await cancelling;
    if (self) {
        self->close();
    }
}

void TransferOptionsSheet::close() {
    Route::closeRouteOf(this);
}

QCoro::Task<void> showTransferOptionsSideSheet(ProviderContainer& container, QWidget* context,
                                               TransferTarget target) {
    auto* sheet = new TransferOptionsSheet(container, std::move(target), context);
    // The context was needed as parent during construction only. Clearing it ends that ownership,
    // so the context no longer deletes the sheet as its child, and the side sheet receives a
    // parentless widget.
    sheet->setParent(nullptr);
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? kTransferOptionsSheetWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 6});
    co_await shown;
}

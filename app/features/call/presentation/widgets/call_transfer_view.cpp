/*
 * Swaps the transfer panel's body between picker, consult and merged views as the panel state
 * changes. The listener drops states whose call and transfer are unchanged, screenFor() picks the
 * screen, and apply() either updates the shown view or replaces it. A view is kept while both its
 * screen and its build key match.
 */
#include "features/call/presentation/widgets/call_transfer_view.h"

#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/transfer_consult_view.h"
#include "features/call/presentation/widgets/transfer_merged_view.h"
#include "features/call/presentation/widgets/transfer_picker_view.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

namespace {

// The parts of a consult or merged view fixed at construction.
QString transferViewKey(const ActiveCall& call, const CallTransfer& transfer) {
    const TransferTarget target = transfer.target.value_or(TransferTarget{});
    // The separator keeps neighbouring parts apart: "ab" with "c" and "a" with "bc" would
    // otherwise give the same key. The running time is not part of it, so a clock tick leads to an
    // update and not to a rebuild.
    return QStringList{callTransferModeWord(transfer.mode), target.userId, target.name,
                       target.phone, call.displayName()}
        .join(QChar(0x1F));
}

} // namespace

CallTransferView::CallTransferView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        phonePanelProvider, this,
        [this](const PhonePanelState& state) {
            // Only the call and the transfer count: other fields of the panel leave it be.
            if (state.call == call_ && state.transfer == transfer_ && (current_ || !call_)) {
                return;
            }
            apply(state.call, state.transfer);
        },
        true);
}

CallTransferView::Screen CallTransferView::screenFor(const std::optional<ActiveCall>& call,
                                                     const std::optional<CallTransfer>& transfer) {
    // The order matters: the merged and consult screens need a target, and a transfer that has
    // reached those stages without one falls through to the picker.
    if (!call || !transfer) {
        return Screen::none;
    }
    if (transfer->target && transfer->stage == TransferStage::merged) {
        return Screen::merged;
    }
    if (transfer->target && (transfer->stage == TransferStage::consulting ||
                             transfer->stage == TransferStage::confirmBlind)) {
        return Screen::consult;
    }
    return Screen::picker;
}

void CallTransferView::apply(const std::optional<ActiveCall>& call,
                             const std::optional<CallTransfer>& transfer) {
    // Stored even when the view is only updated, since the listener compares the next state with
    // these.
    call_ = call;
    transfer_ = transfer;
    const Screen screen = screenFor(call, transfer);
    // The picker has no key, so a changed call reaches it through setCall() and leaves its typed
    // text alone.
    const QString key = screen == Screen::consult || screen == Screen::merged
                            ? transferViewKey(*call, *transfer)
                            : QString();
    // current_ is a QPointer and turns null if the view is deleted elsewhere; the view is then
    // built again. The casts below rely on screen_ naming the type that current_ holds.
    if (screen == screen_ && key == builtFor_ && (current_ || screen == Screen::none)) {
        switch (screen) {
        case Screen::picker:
            static_cast<TransferPickerView*>(current_.data())->setCall(*call);
            break;
        case Screen::consult:
            static_cast<TransferConsultView*>(current_.data())->update(*call, *transfer);
            break;
        case Screen::merged:
            static_cast<TransferMergedView*>(current_.data())->update(*call);
            break;
        case Screen::none:
            break;
        }
        return;
    }
    if (current_) {
        layout_->removeWidget(current_);
        current_->hide();
        // Deleted later because the state change may come from a button inside this very view.
        current_->deleteLater();
    }
    screen_ = screen;
    builtFor_ = key;
    switch (screen) {
    case Screen::none:
        current_ = nullptr;
        break;
    case Screen::picker:
        current_ = new TransferPickerView(container_, *call, this);
        break;
    case Screen::consult:
        // The target can be dereferenced here and for the merged view because screenFor() returns
        // these screens only when one is set.
        current_ = new TransferConsultView(container_, *call, *transfer, *transfer->target, this);
        break;
    case Screen::merged:
        current_ = new TransferMergedView(container_, *call, *transfer->target, this);
        break;
    }
    if (current_) {
        layout_->addWidget(current_);
        current_->show();
    }
    // The size hint is that of the current view, so parent layouts have to be told when the view
    // changes.
    updateGeometry();
}

QSize CallTransferView::sizeHint() const {
    return current_ ? current_->sizeHint() : QSize(0, 0);
}

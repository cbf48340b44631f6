/*
 * Builds the screen for a running transfer in one of two forms, blind or with a consultation
 * first. The constructor lays out the held caller, the mode, a card about the recipient and a note
 * in a scrolling page, with the action buttons fixed below. Texts that depend on the language are
 * written by retranslate, both at the end of construction and on a language change. Later call
 * changes arrive through update, while the buttons act on the phone panel notifier directly.
 */
#include "features/call/presentation/widgets/transfer_consult_view.h"

#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kRecipientCardMinHeight = 260;

// The bordered card that holds the recipient.
class TransferRecipientCardFrame : public QWidget {
public:
    TransferRecipientCardFrame() { setMinimumHeight(kRecipientCardMinHeight); }

protected:
    // Colours are looked up on each paint, so a repaint after a theme change shows the new ones.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appColors(this).subtleBorder, 1));
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
        // Half a pixel of inset keeps the 1 pixel border inside the widget: at width 300 the
        // outline runs from 0.5 to 299.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

// The mode and the target are taken once, here, and decide which widgets exist. update() changes
// neither, so another mode or recipient needs a new view.
TransferConsultView::TransferConsultView(ProviderContainer& container, const ActiveCall& call,
                                         const CallTransfer& transfer, const TransferTarget& target,
                                         QWidget* parent)
    : QWidget(parent), container_(container), call_(call), target_(target),
      blind_(transfer.mode == CallTransferMode::blind), mode_(transfer.mode), title_(new QLabel) {
    // These three start with empty texts, which retranslate fills in.
    held_ = new HeldCallCard(container_, call_, {});
    pill_ = new TransferModePill({});
    note_ = new TransferInfoNote({});

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(held_);
    column->addSpacing(16);
    styleTransferText(title_, 18, 600, TransferTone::onSurface);
    column->addWidget(title_);
    column->addSpacing(10);
    column->addWidget(pill_);
    column->addSpacing(12);

    card_ = new TransferRecipientCardFrame;
    auto* inner = new QVBoxLayout(card_);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(0);
    // Together with the stretch after the card's content, this centres the content vertically when
    // the card is taller than it needs.
    inner->addStretch(1);
    // The two forms use cardTitle_ differently: here it holds a translated question, in the other
    // branch the recipient's name. retranslate has to branch on the same flag.
    if (blind_) {
        route_ = new TransferRoute(container_, call_.displayName(), target_.displayName(), 60);
        inner->addWidget(route_, 0, Qt::AlignHCenter);
        inner->addSpacing(16);
        cardTitle_ = new QLabel;
        cardTitle_->setAlignment(Qt::AlignCenter);
        cardTitle_->setWordWrap(true);
        styleTransferText(cardTitle_, 16, 600, TransferTone::onSurface);
        inner->addWidget(cardTitle_);
        inner->addSpacing(8);
        cardText_ = new QLabel;
        cardText_->setAlignment(Qt::AlignCenter);
        cardText_->setWordWrap(true);
        styleTransferText(cardText_, 13, 400, TransferTone::muted);
        inner->addWidget(cardText_);
    } else {
        inner->addWidget(new CallerInitial(container_, {target_.displayName(), 80, 32, {}, true}),
                         0, Qt::AlignHCenter);
        inner->addSpacing(12);
        // The name does not depend on the language, so it is set once here and left alone by
        // retranslate.
        cardTitle_ = new QLabel(target_.displayName());
        cardTitle_->setAlignment(Qt::AlignCenter);
        cardTitle_->setWordWrap(true);
        styleTransferText(cardTitle_, 18, 600, TransferTone::onSurface);
        inner->addWidget(cardTitle_);
        cardPhone_ = new QLabel(ActiveCallView::groupDigits(target_.phone));
        cardPhone_->setAlignment(Qt::AlignCenter);
        styleTransferText(cardPhone_, 14, 400, TransferTone::muted);
        // The number is shown only if it adds something: not when it is empty, nor when the title
        // above already shows the same string. The raw number is compared, not the grouped one.
        cardPhone_->setVisible(!target_.phone.isEmpty() && target_.phone != target_.displayName());
        inner->addSpacing(4);
        inner->addWidget(cardPhone_);
        inner->addSpacing(8);
        cardText_ = new QLabel;
        cardText_->setAlignment(Qt::AlignCenter);
        styleTransferText(cardText_, 13, 500, TransferTone::accent);
        inner->addWidget(cardText_);
    }
    inner->addStretch(1);
    column->addWidget(card_);
    column->addSpacing(12);
    column->addWidget(note_);
    column->addStretch(1);

    // Only the page scrolls; the actions are placed outside it so they stay in reach in a low
    // window.
    QScrollArea* scroll = makeTransferScroll(page);

    // The callbacks copy the container pointer and the flag instead of capturing the view, so they
    // do not rely on its members once a press has started.
    ProviderContainer* panel = &container_;
    const bool blind = blind_;
    actions_ = new TransferActions(
        {},
        [panel, blind] {
            // The notifier is read at the moment of the press rather than kept from construction.
            PhonePanelNotifier& notifier = panel->read(phonePanelProvider);
            return blind ? notifier.confirmBlindTransfer() : notifier.completeTransfer();
        },
        {}, [panel] { return panel->read(phonePanelProvider).cancelTransfer(); });
    auto* foot = new QWidget;
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(16, 8, 16, 16);
    footLayout->addWidget(actions_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stretch factor gives all spare height to the scroll area, while the foot keeps the
    // height of its buttons.
    outer->addWidget(scroll, 1);
    outer->addWidget(foot);
    // Must come after all widgets are built, since it writes to the held card, the title, the
    // pill, the card, the note and the actions.
    retranslate();
    actions_->setBusy(transfer.isBusy);
}

// Of the transfer only the busy state is taken over; the call is stored as well as shown, because
// retranslate reads the caller's name from it.
void TransferConsultView::update(const ActiveCall& call, const CallTransfer& transfer) {
    call_ = call;
    held_->setCall(call);
    actions_->setBusy(transfer.isBusy);
}

// Can run any number of times: it rewrites whole texts from the stored call, target and mode and
// creates no widgets.
void TransferConsultView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    held_->setTexts({texts.callTexts().transfer_original_caller_held(), false,
                     texts.callTexts().transfer_cannot_hear()});
    title_->setText(blind_ ? texts.callTexts().transfer_call_title()
                           : texts.callTexts().transfer_consultation());
    pill_->setText(CallTransferModeApi::localizedTitle(mode_, texts));
    const QString caller = call_.displayName();
    const QString recipient = target_.displayName();
    if (blind_) {
        cardTitle_->setText(texts.callTexts().transfer_confirm_direct());
        // The names go into named placeholders, so a translation can put caller and recipient in
        // whatever order its grammar needs.
        cardText_->setText(fillTransferText(
            texts.callTexts().transfer_blind_confirm_text(),
            {{QStringLiteral("{caller}"), caller}, {QStringLiteral("{recipient}"), recipient}}));
        note_->setText(texts.callTexts().transfer_blind_info());
        actions_->setLabels(texts.callTexts().call_transfer(), texts.callTexts().transfer_cancel());
    } else {
        // The title and number in this form are the recipient's own data, so only the status line
        // below them is written here.
        cardText_->setText(texts.callTexts().transfer_ringing());
        note_->setText(fillTransferText(texts.callTexts().transfer_attended_info(),
                                        {{QStringLiteral("{recipient}"), recipient}}));
        actions_->setLabels(texts.callTexts().transfer_complete_merge(),
                            texts.callTexts().transfer_cancel());
    }
}

void TransferConsultView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

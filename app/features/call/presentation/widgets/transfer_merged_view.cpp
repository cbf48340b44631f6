/*
 * Shows the state after a transfer's two calls are joined: the held call, a success banner, a card
 * with both parties and a note field in a scrolling column, with the end button fixed below. The
 * constructor builds all widgets with empty texts, and retranslate() fills them in, once at the
 * end of construction and again at each language change. After that, update() passes new call data
 * to the held-call card only. Typed notes and the end button go straight to the notifier behind
 * phonePanelProvider, so the view keeps no state of its own about them.
 */
#include "features/call/presentation/widgets/transfer_merged_view.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/transfer_controls.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace {

// An icon in a light brand circle.
class TransferMergeBadge : public QWidget {
public:
    // The icon stores its colour and needs recolor() at each theme change, while the circle reads
    // the theme when it paints. recolor() uses `icon_`, so it can run only after the icon is made.
    TransferMergeBadge() {
        setFixedSize(36, 36);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/transfer_merge_icon.svg"), 18, 18);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        recolor();
        connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
                [this] { recolor(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(appColors(this).brandTintBg);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    void recolor() { icon_->setColor(appColors(this).accent); }
    CommonSvg* icon_;
};

QColor whiteCardShadow(const QWidget* context) {
    QColor shadow = appColors(context).accent;
    shadow.setAlphaF(0.06);
    return shadow;
}

} // namespace

// The installed layout has to stay a QVBoxLayout: TransferMergedView gets it through layout() and
// casts it without a check.
TransferWhiteCard::TransferWhiteCard(int innerSpacing, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(innerSpacing, innerSpacing, innerSpacing, innerSpacing);
    column->setSpacing(0);
    // setGraphicsEffect hands the effect to the card, and installing another one would delete it.
    // The theme handler below keeps the raw pointer, so this effect has to stay for the card's
    // whole life.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(18);
    shadow->setColor(whiteCardShadow(this));
    setGraphicsEffect(shadow);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this, shadow] { shadow->setColor(whiteCardShadow(this)); });
}

void TransferWhiteCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

TransferMergedView::TransferMergedView(ProviderContainer& container, const ActiveCall& call,
                                       const TransferTarget& target, QWidget* parent)
    : QWidget(parent), container_(container), mergedTitle_(new QLabel), mergedText_(new QLabel),
      noteTitle_(new QLabel), note_(new CommonTextField), end_(new CommonButton),
      endLabel_(new QLabel) {
    // Starts with empty texts and, as `live` defaults to false, an orange dot. retranslate() at
    // the end of the constructor sets the real texts and turns the dot green.
    held_ = new HeldCallCard(container_, call, {});
    banner_ = new TransferSuccessBanner({}, {});

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(held_);
    column->addSpacing(12);
    column->addWidget(banner_);
    column->addSpacing(12);

    auto* merged = new TransferWhiteCard(20);
    auto* mergedColumn = static_cast<QVBoxLayout*>(merged->layout());
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new TransferMergeBadge);
    styleTransferText(mergedTitle_, 14, 600, TransferTone::accent);
    head->addWidget(mergedTitle_, 1);
    mergedColumn->addLayout(head);
    mergedColumn->addSpacing(16);
    // The names are taken once, here. A later update() with another display name changes the
    // held-call card but not this row.
    callerRow_ = new TransferParticipantRow(container_, call.displayName(), {});
    recipientRow_ = new TransferParticipantRow(container_, target.displayName(), {});
    mergedColumn->addWidget(callerRow_);
    mergedColumn->addSpacing(12);
    mergedColumn->addWidget(recipientRow_);
    mergedColumn->addSpacing(16);
    mergedText_->setWordWrap(true);
    styleTransferText(mergedText_, 12, 400, TransferTone::muted);
    mergedColumn->addWidget(mergedText_);
    column->addWidget(merged);
    column->addSpacing(12);

    auto* noteCard = new TransferWhiteCard(16);
    auto* noteColumn = static_cast<QVBoxLayout*>(noteCard->layout());
    auto* noteHead = new QHBoxLayout;
    noteHead->setSpacing(8);
    auto* noteIcon = new CommonSvg(QStringLiteral("assets/svgs/transfer_note_icon.svg"), 18, 18);
    noteIcon->setColor(appColors(this).accent);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, noteIcon,
            [noteIcon] { noteIcon->setColor(appColors(noteIcon).accent); });
    noteHead->addWidget(noteIcon);
    styleTransferText(noteTitle_, 13, 600, TransferTone::accent);
    noteHead->addWidget(noteTitle_, 1);
    noteColumn->addLayout(noteHead);
    noteColumn->addSpacing(10);
    // Equal upper and lower limits keep the field at three lines, so the card does not grow or
    // shrink while someone types.
    note_->setMaxLines(3);
    note_->setMinLines(3);
    // The handlers capture the container's address, not the view. It is held by reference, so the
    // container has to outlive this view.
    ProviderContainer* panel = &container_;
    // Each change sends the whole text, not the difference, so the last call holds the complete
    // note and no extra step is needed before the call is ended.
    connect(note_, &CommonTextField::changed, this, [panel](const QString& text) {
        panel->read(phonePanelProvider).setTransferNote(text);
    });
    noteColumn->addWidget(note_);
    column->addWidget(noteCard);
    // Takes up the spare height when the content is shorter than the viewport, so the cards stay
    // together at the top.
    column->addStretch(1);

    QScrollArea* scroll = makeTransferScroll(page);

    auto* endChild = new QWidget;
    auto* endRow = new QHBoxLayout(endChild);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(8);
    // Together with the stretch after the label, this centres the icon and the caption as one
    // group in the full-width button.
    endRow->addStretch(1);
    endRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/transfer_end_call_icon.svg"), 18, 18, Qt::white));
    // The one-time variant is enough for the colour, because the white tone does not depend on the
    // theme.
    setTransferTextStyle(endLabel_, 14, 600, TransferTone::white);
    endRow->addWidget(endLabel_);
    endRow->addStretch(1);
    // Without this the row lying on the button would receive the clicks itself; now they reach the
    // button below it.
    endChild->setAttribute(Qt::WA_TransparentForMouseEvents);
    end_->setChild(endChild);
    end_->setBgColor(transfer_colors::red());
    end_->setButtonWidth(std::numeric_limits<qreal>::infinity());
    end_->setButtonHeight(44);
    end_->setOnPressed([panel] { panel->read(phonePanelProvider).endCall(); });
    auto* foot = new QWidget;
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(16, 8, 16, 16);
    footLayout->addWidget(end_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The scroll area gets all the spare height and the foot lies outside it, so the end button
    // stays in sight however far the cards are scrolled.
    outer->addWidget(scroll, 1);
    outer->addWidget(foot);
    // Has to come last, since it writes to widgets made throughout the constructor.
    retranslate();
}

void TransferMergedView::update(const ActiveCall& call) {
    held_->setCall(call);
}

// Holds all of the view's translated texts, so a new label needs its text set here to be right
// both at the start and after a language change. Names and the typed note are not touched.
void TransferMergedView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    held_->setTexts({texts.callTexts().transfer_merged_connected(), true,
                     texts.callTexts().transfer_original_call_duration()});
    banner_->setTexts(texts.callTexts().transfer_status_ready(),
                      texts.callTexts().transfer_complete_text());
    mergedTitle_->setText(texts.callTexts().transfer_call_merged());
    callerRow_->setStatus(texts.callTexts().transfer_connected());
    recipientRow_->setStatus(texts.callTexts().transfer_connected());
    mergedText_->setText(texts.callTexts().transfer_both_connected());
    noteTitle_->setText(texts.callTexts().transfer_call_note_optional());
    note_->setHintText(texts.callTexts().transfer_note_hint());
    endLabel_->setText(texts.callTexts().transfer_end_my_line());
    // The visible caption is a separate label inside the button, so the tooltip has to be set on
    // its own with the same text.
    end_->setTooltip(texts.callTexts().transfer_end_my_line());
}

// The held-call card renews its own tooltips in its own changeEvent; this one covers the texts the
// view passes down. The event still goes on to QWidget for its default handling.
void TransferMergedView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

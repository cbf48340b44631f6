/*
 * Builds the small widgets of the transfer screens and the helpers that style them. Two ways keep
 * colours in step with the theme: painted fills are looked up in paintEvent, while label palettes
 * and icon colours are stored values that a themeChanged connection sets again. Child widgets are
 * created without a parent and get one when they enter a layout installed on their owner.
 * HeldCallCard is the part with behaviour: its owner pushes in the call and the status texts, and
 * its two discs send taps to the notifier behind phonePanelProvider. TransferActions holds back
 * its buttons while a task is running.
 */
#include "features/call/presentation/widgets/transfer_controls.h"
#include "features/call/presentation/widgets/active_call_view.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// A round dot of one colour.
class TransferDot : public QWidget {
public:
    // Takes a function instead of a colour, because it is asked again at each paint: an owner that
    // changes its colour only has to call update() on the dot.
    TransferDot(qreal side, std::function<QColor()> colour, QWidget* parent = nullptr)
        : QWidget(parent), colour_(std::move(colour)) {
        // Rounds up so that a fractional side is not cut off: 7 stays 7, 7.5 becomes 8.
        setFixedSize(qCeil(side), qCeil(side));
        // The dot is decoration, so clicks on it go through to the widget that holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    std::function<QColor()> colour_;
};

} // namespace

void setTransferTextStyle(QLabel* label, qreal pixelSize, int weight, TransferTone tone) {
    QFont font = AppTheme::font(ThemeController::themeOf(label), AppTextStyle{14, weight, 1.0});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    label->setFont(font);
    // Starts from the label's own palette so that only the text role changes and its other roles
    // stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, transferToneColor(tone, label));
    label->setPalette(palette);
}

// The first three tones and error are looked up in the theme of `context`; success and white are
// the same in both themes. There is no default branch, so a compiler can warn when a new tone is
// left out of the switch, and the last return covers a value outside the enum.
QColor transferToneColor(TransferTone tone, const QWidget* context) {
    const auto& colors = appColors(context);
    const auto& scheme = ThemeController::themeOf(context).colorScheme;
    switch (tone) {
    case TransferTone::accent:
        return colors.accent;
    case TransferTone::muted:
        return colors.mutedText;
    case TransferTone::onSurface:
        return scheme.onSurface;
    case TransferTone::success:
        return transfer_colors::green();
    case TransferTone::error:
        return scheme.error;
    case TransferTone::white:
        return Qt::white;
    }
    return scheme.onSurface;
}

// The label is the context object of the connection, so the connection ends with the label and the
// captured pointer is not used after that. Each call adds one more connection for the label's
// life; the widgets here call it once per label, in their constructors.
void styleTransferText(QLabel* label, qreal pixelSize, int weight, TransferTone tone) {
    setTransferTextStyle(label, pixelSize, weight, tone);
    QObject::connect(
        &ThemeController::instance(), &ThemeController::themeChanged, label,
        [label, pixelSize, weight, tone] { setTransferTextStyle(label, pixelSize, weight, tone); });
}

QColor transfer_colors::rowDisc(const QWidget* context) {
    // In the dark theme the tinted surface is the panel's own colour, so a disc in it vanishes
    // into the panel; there the discs take the next surface step up, as the dial keys do.
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                          : appColors(context).brandTintBg;
}

// The scroll area takes ownership of `page` and replaces its object name. The result has no parent
// yet, so the caller has to place it in a layout.
QScrollArea* makeTransferScroll(QWidget* page) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so wrapped labels reflow. With the horizontal
    // bar off, content with a larger minimum width than the viewport is cut at the edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setAutoFillBackground(false);
    // The name has to match the selector in the style sheet below. QScrollArea::setWidget turns
    // auto-fill on for its widget, so it is this rule that keeps the page transparent, not the
    // earlier setAutoFillBackground(false).
    page->setObjectName(QStringLiteral("transferScrollPage"));
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > "
                       "QWidget#transferScrollPage { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    return scroll;
}

// Walks the pattern once and copies either a slot's value or one character. Values go straight to
// `out` and are not scanned again: "To {a}" with {a} = "{b}" and {b} = "x" gives "To {b}", not "To
// x". Where two slots match at the same place, the first in the list wins, and a slot without an
// entry stays as written. Slots must not be empty, since an empty one matches without moving `at`
// forward.
QString fillTransferText(const QString& pattern, const QList<std::pair<QString, QString>>& values) {
    QString out;
    qsizetype at = 0;
    while (at < pattern.size()) {
        bool filled = false;
        for (const auto& [slot, value] : values) {
            // mid() returns a shorter string near the end of the pattern, so a slot that is cut
            // off there does not match and is copied as plain text.
            if (pattern.mid(at, slot.size()) == slot) {
                out += value;
                at += slot.size();
                filled = true;
                break;
            }
        }
        if (!filled) {
            out += pattern.at(at++);
        }
    }
    return out;
}

TransferCardShell::TransferCardShell(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(0);
}

void TransferCardShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors(this).subtleBorder, 1));
    painter.setBrush(DialPad::glassFill(this));
    // A 1-px pen is centred on its path. Moving the path in by half a pixel keeps the whole border
    // inside the widget; on the left edge it then covers 0 to 1 instead of -0.5 to 0.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

TransferNameBlock::TransferNameBlock(QWidget* parent)
    : QWidget(parent), name_(new ElidedLabel), number_(new QLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    styleTransferText(name_, 16, 600, TransferTone::onSurface);
    styleTransferText(number_, 12, 400, TransferTone::muted);
    name_->setFullTextTooltip(false);
    column->addWidget(name_);
    column->addWidget(number_);
    number_->hide();
}

// The raw number, not the grouped one, is compared with the name. A caller shown by number, with
// name and number both "123456", therefore gets one line instead of the same digits twice.
void TransferNameBlock::setValues(const QString& name, const QString& number) {
    name_->setFullText(name);
    number_->setText(ActiveCallView::groupDigits(number));
    number_->setVisible(!number.isEmpty() && number != name);
}

namespace {

// An icon button with a fill of its own.
class TransferDiscButton : public InkIconButton {
public:
    using InkIconButton::InkIconButton;
    // Only stores the colour and asks for a repaint; fillColor() hands it out from there. The
    // colour does not follow the theme, so whoever set it has to set it again after a theme
    // change.
    void setFill(const QColor& fill) {
        fill_ = fill;
        update();
    }
    QColor fillColor() const override { return fill_; }

private:
    QColor fill_;
};

} // namespace

// The button is made as a TransferDiscButton but kept as its base type, because the subclass is
// local to this source file. The cast in setLook relies on that, so no other button type may be
// put in `button_`.
TransferDisc::TransferDisc(const QString& tooltip, const QString& iconPath, QWidget* parent)
    : QWidget(parent), button_(new TransferDiscButton(iconPath)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    button_->setCircular(true);
    button_->setBoxSize({36, 36});
    button_->setIconSize(18);
    button_->setFixedSize(36, 36);
    button_->setToolTip(tooltip);
    button_->setAccessibleName(tooltip);
    setFixedSize(36, 36);
}

void TransferDisc::setLook(const QColor& fill, const QColor& iconColor) {
    static_cast<TransferDiscButton*>(button_)->setFill(fill);
    button_->setIconColor(iconColor);
}

void TransferDisc::setOnTap(std::function<void()> onTap) {
    // An empty function disables the button. This test has to come before the move, which leaves
    // `onTap` in an unspecified state.
    button_->setEnabled(static_cast<bool>(onTap));
    button_->setOnTap(std::move(onTap));
}

// `dot_` is stored before the dot widget is made, and the dot reads it through `this` at each
// paint. Without a labelTone the label takes the accent colour. The final setTexts also hides the
// trailing label when its text is empty.
TransferStatusLine::TransferStatusLine(Settings settings, QWidget* parent)
    : QWidget(parent), dot_(settings.dotColor), label_(new ElidedLabel), trailing_(new QLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    dotWidget_ = new TransferDot(7, [this] { return dot_; });
    row->addWidget(dotWidget_, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    styleTransferText(label_, settings.fontSize, 500,
                      settings.labelTone.value_or(TransferTone::accent));
    label_->setFullTextTooltip(false);
    row->addWidget(label_, 1);
    row->addSpacing(8);
    styleTransferText(trailing_, 10, 400, TransferTone::muted);
    row->addWidget(trailing_);
    setTexts(settings.label, settings.trailing);
}

void TransferStatusLine::setTexts(const QString& label, const QString& trailing) {
    label_->setFullText(label);
    trailing_->setText(trailing);
    trailing_->setVisible(!trailing.isEmpty());
}

void TransferStatusLine::setDotColor(const QColor& color) {
    dot_ = color;
    // The dot fetches `dot_` by itself when it paints, so a repaint is all it needs.
    dotWidget_->update();
}

// The primary action is handed to its button once, while the secondary one is kept in
// `onSecondary_`, because armSecondary() takes it off the button and puts it back as the busy flag
// changes.
TransferActions::TransferActions(const QString& primary, Action onPrimary, const QString& secondary,
                                 Action onSecondary, QWidget* parent)
    : QWidget(parent), primary_(new CommonButton(primary)),
      secondary_(new CommonOutlinedButton(secondary)), onSecondary_(std::move(onSecondary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    primary_->setButtonWidth(std::numeric_limits<qreal>::infinity());
    primary_->setButtonHeight(44);
    setOnPressedTask(*primary_, std::move(onPrimary));
    secondary_->setButtonHeight(44);
    secondary_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(primary_);
    column->addWidget(secondary_);
    armSecondary();
}

void TransferActions::setLabels(const QString& primary, const QString& secondary) {
    primary_->setText(primary);
    secondary_->setText(secondary);
}

// `busy_` must be set before armSecondary(), which reads it to decide whether the secondary button
// gets its action.
void TransferActions::setBusy(bool busy) {
    busy_ = busy;
    primary_->setIsLoading(busy);
    armSecondary();
}

void TransferActions::armSecondary() {
    // An empty action is treated like busy: the button is left without a handler, so an empty
    // std::function is never called.
    if (busy_ || !onSecondary_) {
        secondary_->clearOnPressed();
        return;
    }
    // The task runs on by itself; the panel's state says when it is over.
    secondary_->setOnPressed([this] { onSecondary_(); });
}

// The constructor makes all child widgets first and calls setCall last, because setCall and
// refreshLook use both discs. `call_` already holds the same call by then, so the name comparison
// finds no change; it is the null `initial_` that makes the first setCall build the caller's disc
// and fill in the name.
HeldCallCard::HeldCallCard(ProviderContainer& container, const ActiveCall& call, Texts texts,
                           QWidget* parent)
    : TransferCardShell(parent), container_(container), call_(call), discSlot_(new QWidget),
      name_(new TransferNameBlock), elapsed_(new QLabel) {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(parent);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    discSlot_->setFixedSize(40, 40);
    auto* slotLayout = new QVBoxLayout(discSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(discSlot_);
    row->addWidget(name_, 1);
    styleTransferText(elapsed_, 13, 600, TransferTone::accent);
    row->addWidget(elapsed_);
    speaker_ = new TransferDisc(l10n.callTexts().transfer_speaker(),
                                QStringLiteral("assets/svgs/transfer_speaker_icon.svg"));
    hangUp_ = new TransferDisc(l10n.callTexts().transfer_hang_up(),
                               QStringLiteral("assets/svgs/transfer_end_call_icon.svg"));
    // The notifier is looked up at the moment of the tap and not kept, as with the speaker action
    // in setCall.
    hangUp_->setOnTap([this] { container_.read(phonePanelProvider).endCall(); });
    row->addWidget(speaker_);
    row->addWidget(hangUp_);
    column()->addLayout(row);
    column()->addSpacing(8);
    status_ = new TransferStatusLine(
        {texts.label, texts.live ? transfer_colors::green() : transfer_colors::orange(),
         texts.trailing, std::nullopt, 12});
    column()->addWidget(status_);
    // setLook stores plain colours in the discs, so they have to be handed over again whenever the
    // theme changes.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refreshLook(); });
    setCall(call);
}

void HeldCallCard::setCall(const ActiveCall& call) {
    // Has to be worked out before `call_` is overwritten, since it compares the old name with the
    // new one. While the name stays the same, a new elapsed time or speaker state leaves the disc
    // widget in place.
    const bool renamed = call.displayName() != call_.displayName() || !initial_;
    call_ = call;
    if (renamed) {
        // Deleting the widget also takes it out of the slot's layout, so the new disc is alone
        // there. On the first call the pointer is null and delete does nothing. A pointer obtained
        // earlier through initial() is invalid after a rename.
        delete initial_;
        initial_ = new CallerInitial(container_, {call_.displayName(), 40, 16, {}, true});
        discSlot_->layout()->addWidget(initial_);
        name_->setValues(call_.displayName(), call_.number);
    }
    elapsed_->setText(formatMsDuration(call_.elapsed));
    // Decided anew at each call because the speaker may become usable or unusable meanwhile; the
    // empty function in the other branch disables the disc.
    if (call_.canUse(CallToggle::speaker)) {
        speaker_->setOnTap(
            [this] { container_.read(phonePanelProvider).toggle(CallToggle::speaker); });
    } else {
        speaker_->setOnTap({});
    }
    refreshLook();
}

// Separate from setCall, so a view can change the language or the live state without touching the
// call. The dot is green when `live` is set and orange otherwise.
void HeldCallCard::setTexts(Texts texts) {
    status_->setTexts(texts.label, texts.trailing);
    status_->setDotColor(texts.live ? transfer_colors::green() : transfer_colors::orange());
}

void HeldCallCard::refreshLook() {
    const auto& colors = appColors(this);
    const bool on = call_.isOn(CallToggle::speaker);
    const bool usable = call_.canUse(CallToggle::speaker);
    // "On" is tested first, so an active speaker is shown with a white icon on accent even if it
    // cannot be toggled at the moment. When it is off, the icon alone tells usable (accent) from
    // unusable (muted).
    if (on) {
        speaker_->setLook(colors.accent, Qt::white);
    } else {
        speaker_->setLook(colors.brandTintBg, usable ? colors.accent : colors.mutedText);
    }
    hangUp_->setLook(transfer_colors::red(), Qt::white);
}

// Renews only the tooltips, the texts the card looks up itself. The status texts come from the
// owner, which has to pass them again through setTexts.
void HeldCallCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
        speaker_->button()->setToolTip(l10n.callTexts().transfer_speaker());
        hangUp_->button()->setToolTip(l10n.callTexts().transfer_hang_up());
    }
    TransferCardShell::changeEvent(event);
}

// Both the gaps and the initials follow the disc size: 60 gives gaps of 32 and initials of 24, 40
// gives gaps of 16 and initials of 16. The step lies at exactly 60, which already counts as large.
// Both names are fixed for the life of the widget.
TransferRoute::TransferRoute(ProviderContainer& container, const QString& caller,
                             const QString& recipient, qreal discSize, QWidget* parent)
    : QWidget(parent), gap_(discSize >= 60 ? 32 : 16) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const qreal initialSize = discSize * 0.4;
    caller_ = new CallerInitial(container, {caller, discSize, initialSize, {}, true});
    recipient_ = new CallerInitial(container, {recipient, discSize, initialSize, {}, true});
    auto* arrow = new CommonSvg(QStringLiteral("assets/svgs/transfer_arrows_icon.svg"), 24, 24);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, arrow,
            [arrow] { arrow->setColor(appColors(arrow).accent); });
    arrow->setColor(appColors(this).accent);
    row->addWidget(caller_, 0, Qt::AlignVCenter);
    row->addSpacing(gap_);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addSpacing(gap_);
    row->addWidget(recipient_, 0, Qt::AlignVCenter);
    // Fixed in both directions, so a surrounding layout does not stretch the row and pull the
    // discs away from the arrow.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TransferModePill::TransferModePill(const QString& text, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    styleTransferText(label_, 12, 500, TransferTone::accent);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    layout->addWidget(label_);
}

void TransferModePill::setText(const QString& text) {
    label_->setText(text);
}

void TransferModePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // It lies on the panel too: the light brand fill vanishes there in the dark theme.
    painter.setBrush(transfer_colors::rowDisc(this));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

TransferInfoNote::TransferInfoNote(const QString& text, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/info_icon.svg"), 20, 20);
    icon->setColor(appColors(this).mutedText);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, icon,
            [icon] { icon->setColor(appColors(icon).mutedText); });
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    styleTransferText(label_, 12, 400, TransferTone::muted);
    label_->setWordWrap(true);
    row->addWidget(label_, 1);
}

void TransferInfoNote::setText(const QString& text) {
    label_->setText(text);
}

void TransferInfoNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

TransferSuccessBanner::TransferSuccessBanner(const QString& title, const QString& text,
                                             QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)), text_(new QLabel(text)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // This dot's colour function captures nothing, as the banner's green does not change.
    head->addWidget(new TransferDot(8, [] { return transfer_colors::green(); }), 0,
                    Qt::AlignVCenter);
    styleTransferText(title_, 11, 600, TransferTone::success);
    title_->setWordWrap(true);
    head->addWidget(title_, 1);
    column->addLayout(head);
    styleTransferText(text_, 12, 400, TransferTone::muted);
    text_->setWordWrap(true);
    column->addWidget(text_);
}

void TransferSuccessBanner::setTexts(const QString& title, const QString& text) {
    title_->setText(title);
    text_->setText(text);
}

void TransferSuccessBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor tint = transfer_colors::green();
    // At 10 percent opacity the background shows through, so the same green gives a pale tint in
    // either theme. green() returns a new colour each time, so the dot and the title stay opaque.
    tint.setAlphaF(0.10);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

// The name goes into the disc and the label here and has no setter; a row for another person has
// to be a new row.
TransferParticipantRow::TransferParticipantRow(ProviderContainer& container, const QString& name,
                                               const QString& status, QWidget* parent)
    : QWidget(parent), name_(new ElidedLabel(name)),
      status_(new TransferStatusLine({status, transfer_colors::green(), {}, std::nullopt, 10})) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new CallerInitial(container, {name, 36, 14, {}, true}));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    styleTransferText(name_, 12, 500, TransferTone::onSurface);
    column->addWidget(name_);
    column->addWidget(status_);
    row->addLayout(column, 1);
}

void TransferParticipantRow::setStatus(const QString& status) {
    // The empty trailing text keeps the line's right-hand label hidden.
    status_->setTexts(status, {});
}

/*
 * Builds the dial pad: a number field, twelve keys and a round call button in one column. Keys and
 * the delete button do not touch the field; they change the state behind phonePanelProvider, and
 * the field's listener brings the new number back through apply(). In the ordinary form the call
 * button follows both the panel and the SIP phone through refreshCallButton(). Transfer and
 * embedded forms place the column directly, while the remaining form wraps it in a scroll area.
 */
#include "features/call/presentation/widgets/dial_pad.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/call_dial_rule.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr qreal kDialKeyWidth = 88;
constexpr qreal kDialKeyHeight = 72;
constexpr qreal kDialCallButtonSize = 80;
constexpr int kDialDeleteWidth = 40;
constexpr int kDialDeleteWidthForTransfer = 32;

// The 14 in the style is replaced by setPixelSize, so the style contributes the family and weight.
// The requested size goes through the app's text scale, so the resulting font can differ from
// pixelSize.
QFont dialFont(const QWidget* context, int pixelSize, int weight, qreal letterSpacing = 0) {
    QFont font = AppTheme::font(ThemeController::themeOf(context), AppTextStyle{14, weight, 1.0});
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    if (letterSpacing > 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    return font;
}

void setTextColor(QLabel* label, const QColor& color) {
    // The palette is copied, changed and set back, which leaves the label's other colour roles as
    // they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A key as screen readers read it: its digit and the letters a phone prints under it.
QString dialKeyName(const QString& key) {
    static const QHash<QString, QString> letters = {
        {QStringLiteral("2"), QStringLiteral("ABC")}, {QStringLiteral("3"), QStringLiteral("DEF")},
        {QStringLiteral("4"), QStringLiteral("GHI")}, {QStringLiteral("5"), QStringLiteral("JKL")},
        {QStringLiteral("6"), QStringLiteral("MNO")}, {QStringLiteral("7"), QStringLiteral("PQRS")},
        {QStringLiteral("8"), QStringLiteral("TUV")}, {QStringLiteral("9"), QStringLiteral("WXYZ")},
    };
    // "2" becomes "2 ABC"; "1", "0", "*" and "#" have no letters and are returned unchanged.
    return letters.contains(key) ? key + QLatin1Char(' ') + letters.value(key) : key;
}

// One key: "*" larger and light, "#" medium, digits semibold.
CallPadButton* makeDialKey(ProviderContainer& container, const QString& key, QWidget* context,
                           qreal scale) {
    auto* text = new QLabel(key);
    text->setAlignment(Qt::AlignCenter);
    const bool star = key == QLatin1String("*");
    const bool hash = key == QLatin1String("#");
    // At scale 0.5 the star is 14 pixels and the other keys 12, before the text scale is applied.
    text->setFont(
        dialFont(context, qRound((star ? 28 : 24) * scale), star ? 300 : (hash ? 500 : 600)));
    setTextColor(text, ThemeController::themeOf(context).colorScheme.onSurface);
    // The tap handler keeps the container by reference, so the container must outlive the button;
    // the key is copied.
    auto* button = new CallPadButton(
        kDialKeyWidth * scale, kDialKeyHeight * scale, text,
        {DialPad::glassFill(context), appColors(context).subtleBorder, false, 14 * scale},
        [&container, key] { container.read(phonePanelProvider).appendKey(key); });
    button->setButtonName(dialKeyName(key));
    return button;
}

// The pad's column. Its field, keys and button have translucent (glass, half-opacity) fills
// meant to tint the panel colour; the panel's doodle lies below the whole pad, so the column
// lays the panel colour under each of them first, else the doodle shows through the lower keys.
class DialPadColumn : public QWidget {
public:
    DialPadColumn(qreal keyRadius, qreal fieldRadius)
        : keyRadius_(keyRadius), fieldRadius_(fieldRadius) {}

    // Stores the pointers without taking ownership. The controls must be direct children of this
    // column, since paintEvent uses their geometry() as coordinates in it.
    void setControls(QWidget* field, QList<QWidget*> keys, QWidget* button) {
        field_ = field;
        keys_ = std::move(keys);
        button_ = button;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A parent paints before its children, so these opaque shapes end up beneath the
        // translucent controls. Positions are read at each paint, so they follow the layout.
        painter.setBrush(appColors(this).panelBg);
        if (field_ && field_->isVisible()) {
            painter.drawRoundedRect(QRectF(field_->geometry()), fieldRadius_, fieldRadius_);
        }
        for (const QWidget* key : std::as_const(keys_)) {
            painter.drawRoundedRect(QRectF(key->geometry()), keyRadius_, keyRadius_);
        }
        if (button_) {
            painter.drawEllipse(QRectF(button_->geometry()));
        }
    }

private:
    qreal keyRadius_;
    qreal fieldRadius_;
    QWidget* field_ = nullptr;
    QList<QWidget*> keys_;
    QWidget* button_ = nullptr;
};

} // namespace

DialPadNumberField::DialPadNumberField(ProviderContainer& container, bool forTransfer,
                                       QWidget* parent, qreal scale)
    : QWidget(parent), container_(container), forTransfer_(forTransfer), scale_(scale),
      hint_(new QLabel), number_(new QLabel), balance_(new QWidget),
      delete_(new InkIconButton(QStringLiteral("assets/svgs/dial_backspace_icon.svg"))) {
    // The height is fixed, so swapping the hint for a number does not move the keys below.
    setFixedHeight(qRound((forTransfer_ ? 36 : 68) * scale_));
    const int deleteWidth =
        qRound((forTransfer_ ? kDialDeleteWidthForTransfer : kDialDeleteWidth) * scale_);
    delete_->setBoxSize({qreal(deleteWidth), qreal(deleteWidth)});
    delete_->setIconSize((forTransfer_ ? 18 : 22) * scale_);
    delete_->setCircular(true);
    delete_->setFixedSize(deleteWidth, deleteWidth);
    // The label is not edited here; the shortened number arrives through the provider listener
    // below.
    delete_->setOnTap([this] { container_.read(phonePanelProvider).deleteLastKey(); });
    // An empty spacer as wide as the delete button on the other side, which keeps the number
    // centred in the field.
    balance_->setFixedWidth(deleteWidth);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setFont(dialFont(this, qRound(12 * scale_), 500, 1.5 * scale_));
    number_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(balance_);
    // Hint and number have the same stretch, but apply() shows one at a time, so the visible one
    // gets all the free width.
    layout->addWidget(hint_, 1);
    layout->addWidget(number_, 1);
    layout->addWidget(delete_);
    retranslate();
    container_.listen(
        phonePanelProvider, this,
        [this](const PhonePanelState& state) { apply(state.padNumber()); }, true);
}

void DialPadNumberField::apply(const QString& number) {
    // An empty number passes this check even when shown_ is already empty. The first call with no
    // digits therefore still shows the hint and hides the number, spacer and delete button.
    if (number == shown_ && !number_->text().isEmpty()) {
        return;
    }
    shown_ = number;
    const bool empty = shown_.isEmpty();
    hint_->setVisible(empty);
    number_->setVisible(!empty);
    balance_->setVisible(!empty);
    delete_->setVisible(!empty);
    number_->setText(shown_);
    // Runs after shown_ is updated, because the fit measures shown_ and not the label's text.
    fitNumber();
}

void DialPadNumberField::fitNumber() {
    // The hint is on display in this case, so the number's font can wait for the first digit.
    if (shown_.isEmpty()) {
        return;
    }
    const int deleteWidth =
        qRound((forTransfer_ ? kDialDeleteWidthForTransfer : kDialDeleteWidth) * scale_);
    // Takes off the two 8 pixel side margins, the delete button and its matching spacer. An
    // ordinary field 300 wide at scale 1 leaves 300 - 16 - 80 = 204 pixels; max() keeps the result
    // positive before the first layout.
    const int available = std::max(1, width() - 16 - 2 * deleteWidth);
    int size = qRound((forTransfer_ ? 18 : 24) * scale_);
    QFont font = dialFont(this, size, 600, 4 * scale_);
    // Shrinks until the number fits or the size reaches 8, where it stops even if the number is
    // still too wide. The letter spacing stays the same while the glyphs shrink, and
    // horizontalAdvance includes it.
    while (size > 8 && QFontMetrics(font).horizontalAdvance(shown_) > available) {
        font.setPixelSize(--size);
    }
    number_->setFont(font);
}

// Sets the colours along with the texts, so the constructor and a language change share one path.
void DialPadNumberField::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto& colors = appColors(this);
    hint_->setText(texts.callTexts().dial_enter_number().toUpper());
    setTextColor(hint_, colors.mutedText);
    setTextColor(number_, colors.accent);
    delete_->setToolTip(texts.delete_item());
    delete_->setAccessibleName(texts.delete_item());
    delete_->setIconColor(colors.mutedText);
}

void DialPadNumberField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DialPad::glassFill(this));
    // The corner radius of 12 has to match the fieldRadius given to DialPadColumn, or the backing
    // would show at the corners.
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void DialPadNumberField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The available width depends on the field's own width, which is not final during
    // construction, so the font is fitted again on each resize.
    fitNumber();
}

void DialPadNumberField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QColor DialPad::glassFill(const QWidget* context) {
    // Shared by the keys and the number field so both have the same fill.
    return appColors(context).glassBg;
}

// Height of the column at scale 1, without the scrolling page's margins. Ordinary: 68 + 20 + (4 *
// 72 + 3 * 12 = 324) + 20 + 80 = 512. Transfer: 36 + 12 + (288 + 3 * 8 = 312) + 12 + 80 = 452. The
// field heights, gaps and row spacings repeat those in the constructors, so a change there must be
// made here too.
int DialPad::naturalHeight(bool forTransfer) {
    const int field = forTransfer ? 36 : 68;
    const int gap = forTransfer ? 12 : 20;
    const int keys = 4 * int(kDialKeyHeight) + 3 * (forTransfer ? 8 : 12);
    return field + gap + keys + gap + int(kDialCallButtonSize);
}

// The scale is limited to 0.2 to 1, so the pad can shrink but not grow beyond its natural size.
// The clamped scale_ is used from here on, not the value in settings.
DialPad::DialPad(ProviderContainer& container, Settings settings, QWidget* parent)
    : QWidget(parent), container_(container), scale_(std::clamp<qreal>(settings.scale, 0.2, 1)) {
    const qreal scale = scale_;
    // These radii repeat those of the controls: 14 * scale as in makeDialKey, and an unscaled 12
    // as in the field's paintEvent.
    auto* column = new DialPadColumn(14 * scale, 12);
    column->setFixedWidth(qRound(columnWidth * scale));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(qRound((settings.forTransfer ? 12 : 20) * scale));
    // Created without a parent; adding it to the layout makes it a child of the column, as
    // DialPadColumn needs.
    field_ = new DialPadNumberField(container, settings.forTransfer, nullptr, scale);
    layout->addWidget(field_);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // Three equal columns over the whole width, the keys aligned left, centre and right, so
    // the gaps between keys come from the alignment. Without a spacing of its own the grid
    // inherits the column layout's (20 in the ordinary form): three keys and two such gaps
    // are wider than the column, and the right keys were pushed past its edge.
    grid->setHorizontalSpacing(0);
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    grid->setVerticalSpacing(qRound((settings.forTransfer ? 8 : 12) * scale));
    static const char* const kDialKeys[] = {"1", "2", "3", "4", "5", "6",
                                            "7", "8", "9", "*", "0", "#"};
    for (int i = 0; i < 12; ++i) {
        const QString key = QString::fromLatin1(kDialKeys[i]);
        CallPadButton* button = makeDialKey(container, key, this, scale);
        button->setObjectName(QStringLiteral("dialKey") + key);
        keys_.insert(key, button);
        // The index gives row i / 3 and column i % 3: "4" has index 3 and goes to row 1 on the
        // left, "#" has index 11 and goes to row 3 on the right.
        const Qt::Alignment align = i % 3 == 0   ? Qt::AlignLeft
                                    : i % 3 == 2 ? Qt::AlignRight
                                                 : Qt::AlignHCenter;
        grid->addWidget(button, i / 3, i % 3, align);
    }
    layout->addLayout(grid);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    call_ = settings.forTransfer
                ? new RoundCallButton(
                      kDialCallButtonSize * scale, texts.callTexts().call_transfer(),
                      QStringLiteral("assets/svgs/call_transfer_call_icon.svg"), Qt::white, {},
                      {{}, RoundCallButton::brandGradient(), RoundCallButton::brandShadow()})
                : new RoundCallButton(
                      kDialCallButtonSize * scale, texts.callTexts().call(),
                      QStringLiteral("assets/svgs/dial_call_icon.svg"), Qt::white, {},
                      {{}, RoundCallButton::brandGradient(), RoundCallButton::brandShadow()});
    layout->addWidget(call_, 0, Qt::AlignHCenter);
    // The transfer button is built with an empty handler and gets no listeners here. In the
    // ordinary form call_ must already exist, since refreshCallButton() uses it, and the direct
    // call sets the state without waiting for a provider to change.
    if (!settings.forTransfer) {
        container.listen(phonePanelProvider, this,
                         [this](const PhonePanelState&) { refreshCallButton(); });
        container.listen(sipPhoneProvider, this,
                         [this](const SipPhoneState&) { refreshCallButton(); });
        refreshCallButton();
    }
    QList<QWidget*> keyWidgets;
    for (CallPadButton* button : std::as_const(keys_)) {
        keyWidgets.append(button);
    }
    // Handed over once the field, keys and call button all exist; until then the column has
    // nothing to paint behind.
    column->setControls(field_, keyWidgets, call_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scrolls_ = !settings.forTransfer && !settings.embedded;
    // These forms get no scroll area, so the space around the pad has to be tall enough for it.
    if (!scrolls_) {
        outer->addWidget(column, 0, Qt::AlignHCenter);
        return;
    }
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 68, 0, 24);
    pageLayout->addWidget(column, 0, Qt::AlignHCenter);
    // The page is stretched to at least the viewport's height, and this takes the spare room so
    // the pad stays at the top.
    pageLayout->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the page's background fill on. With either fill
    // left on, the panel behind the pad would be covered.
    page->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

void DialPad::refreshCallButton() {
    const PhonePanelState& panel = container_.read(phonePanelProvider).state();
    // Three conditions must hold: a number that is not just spaces, no call in the panel, and a
    // phone state that sipCanDial accepts. "  " counts as no number.
    const bool canCall = !panel.padNumber().trimmed().isEmpty() && !panel.call &&
                         sipCanDial(container_.read(sipPhoneProvider).state());
    // Both listeners fire for changes that do not matter here, such as a further digit, so the
    // handler is replaced only when the answer flips.
    if (canCall == canCall_) {
        return;
    }
    canCall_ = canCall;
    if (!canCall_) {
        // An empty handler takes the tap action away while dialling is not possible.
        call_->setOnTap({});
        return;
    }
    // The number is not captured; callNumber() is called on the panel notifier at the moment of
    // the tap, so digits added later need no new handler.
    call_->setOnTap([this] { container_.read(phonePanelProvider).callNumber(); });
}

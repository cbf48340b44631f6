/*
 * Draws the phone panel and swaps its header and body as the call changes. The panel and its
 * header each reduce the shared provider state to a small comparable snapshot, Shape and Shown,
 * and touch widgets only when that snapshot differs from the last. PhonePanel::apply picks the
 * header's presence and one of four bodies; the header itself then follows the call's direction,
 * phase and transfer stage. Replaced widgets are hidden first and deleted later. The panel also
 * turns errors in the state into toasts and keeps the shared mount count one event-loop turn
 * behind its own creation and destruction.
 */
#include "features/call/presentation/widgets/phone_panel.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/decor/doodle_panel_background.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_transfer_view.h"
#include "features/call/presentation/widgets/dial_pad.h"
#include "features/call/presentation/widgets/finished_transfer_view.h"
#include "framework/state/provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/call_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sizes in logical pixels. The 36 px disc plus the header's 8 px top and bottom margins needs 52
// px, which fits the 60 px header height.
constexpr int kHeaderDiscSide = 36;
constexpr int kHeaderDiscIcon = 18;
constexpr int kChipHeight = 24;
constexpr int kChipPadding = 10;
constexpr int kHeaderHeight = 60;

QFont statusChipFont(const QWidget* widget) {
    QFont font = withTextStyle(widget->font(), appTextTheme(widget).labelMedium);
    return font;
}

void showPanelErrorToast(const QWidget* context, const QString& key) {
    AppToast::Options options;
    options.isError = true;
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(context), key), options);
}

// Hidden at once and deleted after the event that led here: the widget may be the one whose
// click changed the call (Minimize, hang-up).
void discardPanelWidget(QWidget* widget) {
    // Null is accepted, so callers can pass a pointer that was never filled. A hidden widget takes
    // no room in its layout, so a replacement can be added before the old one is really deleted.
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

// Lives as long as the container's mount count: the context of the deferred uncounting.
const Provider<QObject*> mountCountContextProvider([](Ref& ref) { return ref.lifetime(); },
                                                   {.name = "phonePanelMountCountContext"});

} // namespace

// ---------------------------------------------------------------------------------------------

PhoneStatusChip::PhoneStatusChip(const QString& label, bool muted, QWidget* parent)
    : QWidget(parent), label_(label), muted_(muted) {
    setObjectName(QStringLiteral("phoneStatusChip"));
    // With a fixed policy the size hint is the exact size, so the header's title, not the chip,
    // takes up spare width.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PhoneStatusChip::set(const QString& label, bool muted) {
    if (label == label_ && muted == muted_) {
        return;
    }
    label_ = label;
    muted_ = muted;
    // The width hint depends on the label, so the layout must be told to ask again; a repaint
    // alone would keep the old width and cut off a longer text.
    updateGeometry();
    update();
}

QSize PhoneStatusChip::sizeHint() const {
    const QFontMetrics metrics(statusChipFont(this));
    // Measured with the same font that paintEvent draws with, so the text always has its padding.
    // A label 50 px wide gives a chip of 50 + 2 * 10 = 70 by 24 px.
    return {metrics.horizontalAdvance(label_) + 2 * kChipPadding, kChipHeight};
}

void PhoneStatusChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor fill = muted_ ? theme.colorScheme.surfaceContainerHighest() : colors.brandTintBg;
    const QColor text = muted_ ? colors.mutedText : colors.accent;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF box = QRectF(rect());
    // A radius of half the height makes the ends full half circles: 12 px at the 24 px height.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(text);
    painter.setFont(statusChipFont(this));
    painter.drawText(rect(), Qt::AlignCenter, label_);
}

// ---------------------------------------------------------------------------------------------

namespace {

// A small tinted circle around one icon.
class HeaderDisc : public QLabel {
public:
    HeaderDisc(QWidget* parent) : QLabel(parent) { setFixedSize(kHeaderDiscSide, kHeaderDiscSide); }
    void set(const QString& asset, const QColor& tint) {
        asset_ = asset;
        tint_ = tint;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // An empty asset means there is no disc to draw; the header sets this for Disc::none and
        // hides the label as well.
        if (asset_.isEmpty()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = tint_;
        // The circle is a 12% wash of the tint while the icon keeps the tint at full strength, so
        // one colour gives both layers.
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect());
        // Rendered for the screen's pixel ratio so that the icon stays sharp on scaled displays.
        // It is then placed by its logical size: (36 - 18) / 2 = 9 px from the left and top.
        const QPixmap icon = SvgPixmap::render(asset_, {kHeaderDiscIcon, kHeaderDiscIcon},
                                               devicePixelRatioF(), tint_);
        painter.drawPixmap((width() - kHeaderDiscIcon) / 2, (height() - kHeaderDiscIcon) / 2, icon);
    }

private:
    QString asset_;
    QColor tint_;
};

} // namespace

PhonePanelHeader::PhonePanelHeader(ProviderContainer& container, bool callMinimized,
                                   QWidget* parent)
    : QWidget(parent), container_(container), callMinimized_(callMinimized) {
    setObjectName(QStringLiteral("phonePanelHeader"));
    setFixedHeight(kHeaderHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 8, 16, 8);
    row_->setSpacing(12);
    discLabel_ = new HeaderDisc(this);
    row_->addWidget(discLabel_);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("phonePanelHeaderTitle"));
    applyTextStyle(title_, appTextTheme(title_).bodyLargeSemiBold);
    // Ignoring the text's own width keeps a long title from forcing the panel wider; the stretch
    // of 1 then hands it whatever the disc, button and chip leave.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row_->addWidget(title_, 1);
    container_.listen(phonePanelProvider, this, [this] { apply(false); });
    apply(true);
}

PhonePanelHeader::Shown PhonePanelHeader::select() const {
    const PhonePanelState& state = container_.read(phonePanelProvider).state();
    Shown shown;
    shown.hasFinished = state.finished.has_value();
    // Call details are copied only for a call that is not minimized. Otherwise they keep their
    // defaults, so changes in a minimized call compare equal and cause no rebuild.
    if (state.call && !callMinimized_) {
        shown.hasRecord = true;
        shown.direction = state.call->direction;
        shown.isConnected = state.call->phase == ActiveCallPhase::connected;
        if (state.transfer) {
            shown.transferStage = state.transfer->stage;
        }
    }
    return shown;
}

void PhonePanelHeader::apply(bool force) {
    const Shown shown = select();
    // An empty shown_ equals no snapshot, so the first call always goes through. Forcing matters
    // when the state is the same but its texts or colours are not.
    if (!force && shown_ == shown) {
        return;
    }
    shown_ = shown;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppSemanticColors& colors = appColors(this);
    discardPanelWidget(minimize_);
    minimize_ = nullptr;
    QString chip;
    bool muted = false;
    bool withMinimize = false;
    // Without a call to show, the title is either the dial pad's or, after a finished transfer,
    // the transfer title with a muted disconnected chip.
    if (!shown.hasRecord) {
        disc_ = shown.hasFinished ? Disc::transfer : Disc::none;
        title_->setText(shown.hasFinished ? texts.callTexts().transfer_call_title()
                                          : texts.callTexts().call_dial_pad());
        if (shown.hasFinished) {
            chip = texts.callTexts().call_chip_disconnected();
            muted = true;
        }
    } else {
        // A transfer outranks the call's direction and leaves out the Minimize button, which is
        // offered for a plain call only.
        if (shown.transferStage) {
            disc_ = Disc::transfer;
            title_->setText(texts.callTexts().transfer_call_title());
        } else {
            disc_ = shown.direction == CallDirection::incoming ? Disc::incoming : Disc::outgoing;
            title_->setText(disc_ == Disc::incoming ? texts.incoming_call()
                                                    : texts.callTexts().call_outgoing_call());
            withMinimize = true;
        }
        // The consulting stage is tested first, so it reads as ringing even while the call's phase
        // is connected. A connected call in another transfer stage shows the connected chip, and
        // one not yet connected shows the HD audio chip. An empty stage never equals consulting.
        chip = shown.transferStage == TransferStage::consulting
                   ? texts.callTexts().call_status_ringing()
               : shown.isConnected ? texts.callTexts().call_chip_connected()
                                   : texts.callTexts().call_chip_hd_audio();
    }
    // The header file knows this label only as a QLabel, because HeaderDisc is local to this
    // source file. The constructor always creates a HeaderDisc, which is what makes the cast
    // valid.
    auto* disc = static_cast<HeaderDisc*>(discLabel_);
    switch (disc_) {
    case Disc::none:
        disc->set(QString(), QColor());
        break;
    case Disc::incoming:
        disc->set(QStringLiteral("assets/svgs/call_incoming_icon.svg"), colors.accent);
        break;
    case Disc::outgoing:
        disc->set(QStringLiteral("assets/svgs/call_outgoing_icon.svg"), colors.success);
        break;
    case Disc::transfer:
        disc->set(QStringLiteral("assets/svgs/call_transfer_icon.svg"), colors.accent);
        break;
    }
    disc->setVisible(disc_ != Disc::none);
    if (withMinimize) {
        auto* button =
            new InkIconButton(QStringLiteral("assets/icons/lucide/picture-in-picture-2.svg"), this);
        button->setObjectName(QStringLiteral("phonePanelMinimize"));
        button->setIconSize(20);
        button->setBoxSize({36, 36});
        button->setCircular(true);
        button->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
        button->setToolTip(texts.callTexts().call_minimize());
        button->setAccessibleName(texts.callTexts().call_minimize());
        button->setCursor(Qt::PointingHandCursor);
        button->setOnTap([this] { minimizeCallWindow(this, container_); });
        // Index 2 follows the disc and the title, which puts the button before a chip that is
        // already in the row.
        row_->insertWidget(2, button);
        minimize_ = button;
    }
    if (chip.isEmpty()) {
        discardPanelWidget(chip_);
        chip_ = nullptr;
    } else if (chip_) {
        // The chip is updated in place, unlike the button, which is rebuilt on each pass.
        chip_->set(chip, muted);
    } else {
        chip_ = new PhoneStatusChip(chip, muted, this);
        row_->addWidget(chip_);
    }
}

void PhonePanelHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(appColors(this).divider, 1));
    // A 1 px pen centred half a pixel above the bottom edge covers exactly the last pixel row; at
    // a height of 60 that is y = 59.5.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

void PhonePanelHeader::changeEvent(QEvent* event) {
    // Neither event changes the snapshot, so the refresh has to be forced for the new language or
    // colours to reach the title, disc and chip.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        apply(true);
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

PhonePanel::PhonePanel(ProviderContainer& container, bool alwaysShowHeader, QWidget* parent)
    : QWidget(parent), container_(container), alwaysShowHeader_(alwaysShowHeader) {
    setObjectName(QStringLiteral("phonePanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    background_ = new DoodlePanelBackground(content, this);
    outer->addWidget(background_);

    // Counted one turn after it appears, never while it is being built.
    QTimer::singleShot(0, this, [this] {
        // The container may be disposed before this turn runs. If the panel itself goes first, the
        // timer is dropped with it and counted_ stays false, so the destructor takes nothing off
        // the count.
        if (container_.isDisposed()) {
            return;
        }
        auto& count = container_.read(phonePanelMountCountProvider);
        count.set(count.state() + 1);
        counted_ = true;
    });
    container_.listen(phonePanelProvider, this, [this] {
        showPanelError();
        apply();
    });
    container_.listen(sipPhoneProvider, this, [this] { showPhoneError(); });
    container_.listen(callWindowProvider, this, [this] { apply(); });
    apply();
}

PhonePanel::~PhonePanel() {
    if (!counted_ || container_.isDisposed()) {
        return;
    }
    // Uncounted one turn after it went, never while it is being taken down; not at all once
    // the container is gone.
    ValueNotifier<int>* counter = &container_.read(phonePanelMountCountProvider);
    // The panel cannot be the timer's context here, since it is being destroyed and the callback
    // would be dropped with it. The counter is looked up beforehand, and the callback captures
    // nothing of the panel.
    QTimer::singleShot(0, container_.read(mountCountContextProvider),
                       [counter] { counter->set(counter->state() - 1); });
}

void PhonePanel::showPanelError() {
    // The current value, not the notified one: another panel may have shown and cleared it.
    const std::optional<QString> error = container_.read(phonePanelProvider).state().error;
    if (error == panelError_) {
        return;
    }
    // Remembered before the error is cleared: should clearing notify this panel again, the nested
    // call finds no error and resets panelError_. The same error can then be shown again when it
    // next occurs.
    panelError_ = error;
    if (!error) {
        return;
    }
    showPanelErrorToast(this, *error);
    container_.read(phonePanelProvider).clearError();
}

void PhonePanel::showPhoneError() {
    const std::optional<QString> error = container_.read(sipPhoneProvider).state().error;
    if (error == phoneError_) {
        return;
    }
    // Same order as for the panel's error, but tracked separately, so an error from one source
    // does not hide an equal one from the other.
    phoneError_ = error;
    if (!error) {
        return;
    }
    showPanelErrorToast(this, *error);
    container_.read(sipPhoneProvider).clearError();
}

PhonePanel::Shape PhonePanel::select() const {
    const PhonePanelState& state = container_.read(phonePanelProvider).state();
    Shape shape;
    shape.finished = state.finished;
    shape.hasCall = state.call.has_value();
    shape.hasTransfer = state.transfer.has_value();
    shape.isPicking = state.transfer && state.transfer->stage == TransferStage::pickTarget;
    shape.minimized = container_.read(callWindowProvider).state().minimized;
    return shape;
}

void PhonePanel::apply() {
    const Shape shape = select();
    // The first call always passes, as an empty shape_ equals no shape. Later notifications that
    // leave the shape alone, such as a change of call phase, stop here and keep the body widget
    // with its state.
    if (shape_ == shape) {
        return;
    }
    const std::optional<Shape> before = shape_;
    shape_ = shape;
    const bool showsCall = shape.hasCall && !shape.minimized;
    // A minimized call counts as neither shown nor idle: showsCall and showsDialPad are both
    // false, yet the body falls back to the dial pad unless a finished transfer is present.
    const bool showsDialPad = !shape.hasCall && !shape.finished;
    bool withHeader = false;
    // While a transfer target is being picked in a visible call, the header is left out even with
    // alwaysShowHeader_. Otherwise that flag forces it, and without the flag it appears for a
    // visible call or finished transfer but not while minimized.
    if (!(shape.isPicking && showsCall)) {
        withHeader = alwaysShowHeader_ || (!showsDialPad && !shape.minimized);
    }
    Body body = Body::dialPad;
    if (showsCall) {
        body = shape.hasTransfer ? Body::transfer : Body::activeCall;
    } else if (shape.finished) {
        body = Body::finished;
    }

    // The header is built for the minimized flag of the moment.
    const bool headerStale = !before || before->minimized != shape.minimized;
    if (header_ && (!withHeader || headerStale)) {
        discardPanelWidget(header_);
        header_ = nullptr;
    }
    if (withHeader && !header_) {
        header_ = new PhonePanelHeader(container_, shape.minimized);
        column_->insertWidget(0, header_);
    }
    // A second finished transfer needs a new view although the body kind is unchanged, because the
    // view is given its transfer at construction. The other bodies receive only the container and
    // stay until the kind changes.
    const bool bodyStale = !bodyWidget_ || body != body_ ||
                           (body == Body::finished && before && before->finished != shape.finished);
    if (bodyStale) {
        discardPanelWidget(bodyWidget_);
        bodyWidget_ = nullptr;
        body_ = body;
        switch (body) {
        case Body::dialPad:
            bodyWidget_ = new DialPad(container_, DialPad::Settings{});
            break;
        case Body::activeCall:
            bodyWidget_ = new ActiveCallView(container_);
            break;
        case Body::transfer:
            bodyWidget_ = new CallTransferView(container_);
            break;
        case Body::finished:
            bodyWidget_ = new FinishedTransferView(container_, *shape.finished);
            break;
        }
        // The stretch gives the body all the height left under the fixed-height header.
        column_->addWidget(bodyWidget_, 1);
    }
}

InkIconButton* PhonePanelHeader::minimizeButton() const {
    // Defined here because QPointer needs the complete InkIconButton type to convert to a plain
    // pointer, and the header file only declares that class.
    return minimize_;
}

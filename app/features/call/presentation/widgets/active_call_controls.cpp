/*
 * Builds and lays out the buttons of a running call, for voice as a grid and for video as a single
 * row. Each state change reaches apply(), which hands every tile its label, enabled and active
 * look and, for most, a tap handler; the taps call the phone panel notifier, or open the note
 * sheet or the screen share picker, and the notifier's new state comes back through apply(). Tiles
 * are stored in the order of the Control enum, and icons and grid cells rely on that order.
 * Resizing sets one scale for the tiles, and place() then positions them by hand.
 */
#include "features/call/presentation/widgets/active_call_controls.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "features/call/domain/entities/call_record_action.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/call_action_tile.h"
#include "features/call/presentation/widgets/call_note_side_sheet.h"
#include "features/call/presentation/widgets/popup_close_on_dispose.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "features/call/presentation/widgets/screen_share_picker_dialog.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

constexpr qreal kGridTileWidth = 100;
constexpr qreal kGridTileHeight = 80;
constexpr qreal kGridGap = 16;
constexpr qreal kGridHangUp = 80;
constexpr qreal kVideoTileWidth = 80;
constexpr qreal kVideoTileHeight = 56;
constexpr qreal kVideoTileGap = 8;
constexpr qreal kVideoHangUp = 56;
constexpr int kVideoHangUpGap = 16;
constexpr char kRecordIcon[] = "assets/svgs/call_record_icon.svg";
constexpr char kHangUpIcon[] = "assets/svgs/call_decline_icon.svg";

// Shared by both control sets. The container is captured by reference and must outlive the button;
// the notifier is looked up at the tap, not when the button is made.
RoundCallButton* makeHangUp(ProviderContainer& container, qreal size, QWidget* parent) {
    auto* button = new RoundCallButton(
        size, AppLocalizations::orEnglish(parent).callTexts().call_hang_up(),
        QString::fromLatin1(kHangUpIcon), Qt::white,
        [&container] { container.read(phonePanelProvider).endCall(); },
        {RoundCallButton::hangUpRed(), std::nullopt, {}}, parent);
    button->setObjectName(QStringLiteral("callHangUp"));
    return button;
}

// Only ever shrinks: 249 of a natural 332 gives 0.75, and 400 gives 1. A width of zero, as before
// the first layout, also gives 1, so tiles are not scaled down to nothing.
qreal shrinkFactor(int width, int natural) {
    return width > 0 && width < natural ? qreal(width) / natural : 1.0;
}

} // namespace

CallRecordingTile::CallRecordingTile(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder has to run before the wrapper's constructor returns, because the size taken
    // below reads tile_. It also stores the two callbacks openMenu() uses to tell the wrapper that
    // a menu opened or closed.
    wrapper_ = new PopupCloseOnDispose(
        [this](QWidget* context, PopupCloseOnDispose::OnOpened onOpened,
               PopupCloseOnDispose::OnClosed onClosed) -> QWidget* {
            onOpened_ = std::move(onOpened);
            onClosed_ = std::move(onClosed);
            tile_ = new CallActionTile({QString::fromLatin1(kRecordIcon), false, false}, context);
            tile_->setObjectName(QStringLiteral("callRecordingTile"));
            return tile_;
        },
        this);
    layout->addWidget(wrapper_);
    setFixedSize(tile_->size());
}

// The tile is drawn active whether recording runs or is paused, and just the label tells the two
// apart. recording_ is kept for openMenu(), which picks Pause or Resume from it.
void CallRecordingTile::apply(const ActiveCall& call) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    recording_ = call.recording;
    const bool enabled = call.canControlRecording();
    tile_->apply(recording_ == CallRecording::paused ? texts.callTexts().call_recording_paused()
                                                     : texts.callTexts().call_recording(),
                 enabled, true, [this] { openMenu(); });
}

CommonPopupMenu* CallRecordingTile::menu() const {
    return menu_;
}

// The tile changes its own size first, then this widget fixes itself to the result; the other way
// round it would keep the old size.
void CallRecordingTile::setScale(qreal factor) {
    tile_->setScale(factor);
    setFixedSize(tile_->size());
}

void CallRecordingTile::openMenu() {
    // menu_ clears itself when the menu is destroyed, so a second tap does nothing while one menu
    // exists and the next tap works again afterwards.
    if (menu_ || !tile_->isEnabledLook()) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QColor color = ThemeController::themeOf(this).colorScheme.onSurface;
    // Parented to the window, not the tile, so that the tile going away leaves the closing to
    // the wrapper.
    auto* menu = new CommonPopupMenu(8, window());
    menu->setObjectName(QStringLiteral("callRecordingMenu"));
    const bool paused = recording_ == CallRecording::paused;
    // The action travels as the item's integer value and is cast back to CallRecordAction in the
    // selected handler, so both items must carry a value of that enum.
    const CallRecordAction first = paused ? CallRecordAction::resume : CallRecordAction::pause;
    menu->addItem(new CommonPopupMenuItem(color,
                                          paused ? texts.callTexts().call_resume_recording()
                                                 : texts.callTexts().call_pause_recording(),
                                          QString::fromLatin1(kRecordIcon), int(first), color));
    menu->addItem(new CommonPopupMenuItem(color, texts.callTexts().call_stop_recording(),
                                          QString::fromLatin1(kRecordIcon),
                                          int(CallRecordAction::stop), color));
    QPointer<CallRecordingTile> self(this);
    ProviderContainer* container = &container_;
    // The handlers hold a copy of the callback and a plain container pointer, so they need no
    // member of the tile.
    const std::function<void()> closed = onClosed_;
    connect(menu, &CommonPopupMenu::selected, this, [closed, container](const QVariant& value) {
        // The wrapper hears of the closing before the action runs, because stopping the recording
        // can lead the grid's apply() to remove this very tile.
        closed();
        container->read(phonePanelProvider).record(static_cast<CallRecordAction>(value.toInt()));
    });
    connect(menu, &CommonPopupMenu::closed, this, [closed] { closed(); });
    // Both menu_ and the wrapper know the menu before it is shown, so a repeated tap or the tile's
    // removal finds it from the start.
    menu_ = menu;
    onOpened_(menu);
    menu->popupBelow(tile_);
}

CallActionGrid::CallActionGrid(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    // Must follow the Control enum entry by entry, since tiles_ is indexed by int(control): mute
    // is 3, so the fourth icon is the mute icon.
    static const char* const kGridIcons[] = {
        kRecordIcon,
        "assets/svgs/call_transfer_icon.svg",
        "assets/svgs/call_note_icon.svg",
        "assets/svgs/call_mute_icon.svg",
        "assets/svgs/call_hold_icon.svg",
        "assets/svgs/call_speaker_icon.svg",
        "assets/svgs/call_history_icon.svg",
        "assets/svgs/call_keypad_icon.svg",
    };
    for (const char* icon : kGridIcons) {
        // Made in reading order, which Tab follows: the hang-up button sits between history
        // and keypad.
        if (tiles_.size() == int(Control::keypad)) {
            hangUp_ = makeHangUp(container_, kGridHangUp, this);
        }
        auto* tile = new CallActionTile({QString::fromLatin1(icon), false, false}, this);
        tiles_.append(tile);
    }
    tiles_[int(Control::record)]->setObjectName(QStringLiteral("callRecordTile"));
    // These four have an on and an off state, which apply() takes from the call.
    for (Control control : {Control::mute, Control::hold, Control::speaker, Control::keypad}) {
        tiles_[int(control)]->setIsSwitch(true);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CallActionGrid::keyPressEvent(QKeyEvent* event) {
    // Escape closes the keypad the Keypad switch opened.
    CallActionTile* keypad = tiles_[int(Control::keypad)];
    if (event->key() == Qt::Key_Escape && keypad->isActive()) {
        // Goes through the tile's own tap, so the notifier changes the state and the tile follows
        // in the next apply(). With the keypad closed, Escape goes on to the base class and is not
        // consumed here.
        keypad->press();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The plain Record tile still exists while it is hidden; null tells the caller to use
// recordingTile() instead.
CallActionTile* CallActionGrid::tile(Control control) const {
    CallActionTile* found = tiles_.value(int(control));
    return control == Control::record && recording_ ? nullptr : found;
}

void CallActionGrid::apply(const ActiveCall& call) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The tap handlers keep this raw pointer, so the notifier must live as long as the tiles can
    // be tapped.
    PhonePanelNotifier* panel = &container_.read(phonePanelProvider);
    const auto toggleTap = [panel](CallToggle toggle) {
        return [panel, toggle] { panel->toggle(toggle); };
    };

    const bool recordingOn = call.recording != CallRecording::off;
    // The recording tile is made on the change from off to on and kept through a pause. It needs
    // the current scale, since resizeEvent() rescales just when the factor changes, and an
    // explicit show(), since a child added to a visible parent starts hidden.
    if (recordingOn && !recording_) {
        recording_ = new CallRecordingTile(container_, this);
        recording_->setScale(scale_);
        recording_->show();
        tiles_[int(Control::record)]->hide();
        place();
    } else if (!recordingOn && recording_) {
        // Deletion waits for the event loop because this can run inside the tile's own menu
        // handler: Stop recording changes the state, which leads back here. Clearing recording_ at
        // once makes tile() and place() stop using it.
        recording_->hide();
        recording_->deleteLater();
        recording_ = nullptr;
        // Needs no place() call, as place() moves the Record tile even while it is hidden.
        tiles_[int(Control::record)]->show();
    }
    if (recording_) {
        recording_->apply(call);
    } else {
        tiles_[int(Control::record)]->apply(texts.callTexts().call_record(),
                                            call.canUse(CallToggle::record), false,
                                            toggleTap(CallToggle::record));
    }
    // A connected phase is not enough for a transfer: the call must have its server call too.
    const bool canTransfer = call.phase == ActiveCallPhase::connected && call.hasServerCall;
    tiles_[int(Control::transfer)]->apply(texts.callTexts().call_transfer(), canTransfer, false,
                                          [panel] { panel->startTransfer(); });
    tiles_[int(Control::note)]->apply(texts.callTexts().call_note(), true, false,
                                      [this] { showNoteSheet(); });
    for (const auto& [control, toggle, label] :
         {std::tuple{Control::mute, CallToggle::mute, texts.callTexts().call_mute()},
          std::tuple{Control::hold, CallToggle::hold, texts.callTexts().call_hold()},
          std::tuple{Control::speaker, CallToggle::speaker, texts.callTexts().call_speaker()}}) {
        tiles_[int(control)]->apply(label, call.canUse(toggle), call.isOn(toggle),
                                    toggleTap(toggle));
    }
    // Shown enabled; what it should open inside the panel is still open.
    tiles_[int(Control::history)]->apply(texts.callTexts().call_history(), true, false);
    tiles_[int(Control::keypad)]->apply(texts.callTexts().call_keypad(), true,
                                        call.isOn(CallToggle::keypad),
                                        toggleTap(CallToggle::keypad));
    // apply() runs on every state change, so the texts are set just when they differ, which is
    // after a language change.
    if (hangUp_->toolTip() != texts.callTexts().call_hang_up()) {
        hangUp_->setToolTip(texts.callTexts().call_hang_up());
        hangUp_->setAccessibleName(texts.callTexts().call_hang_up());
    }
}

void CallActionGrid::showNoteSheet() {
    showCallNoteSideSheet(this, container_);
}

// Three rows and two gaps: 3 * 80 + 2 * 16 = 272 at the natural width, and 136 at a width of 166,
// where the factor is 0.5. Rounding up keeps the last row from being cut.
int CallActionGrid::heightForWidth(int width) const {
    const qreal f = shrinkFactor(width, naturalWidth);
    return qCeil((3 * kGridTileHeight + 2 * kGridGap) * f);
}

QSize CallActionGrid::sizeHint() const {
    return {naturalWidth, heightForWidth(naturalWidth)};
}

// A minimum width of 0 lets the layout go below the natural width, which is what makes the
// shrinking take effect.
QSize CallActionGrid::minimumSizeHint() const {
    return {0, heightForWidth(width())};
}

void CallActionGrid::resizeEvent(QResizeEvent*) {
    const qreal f = shrinkFactor(width(), naturalWidth);
    // From 332 upwards the factor stays 1, so widening just centres the grid anew. When it does
    // change, the tiles and the button are resized before place() measures them, and
    // updateGeometry() tells the layout that the height hint has changed.
    if (!qFuzzyCompare(f, scale_)) {
        scale_ = f;
        for (CallActionTile* tile : tiles_) {
            tile->setScale(f);
        }
        if (recording_) {
            recording_->setScale(f);
        }
        hangUp_->setDiameter(kGridHangUp * f);
        updateGeometry();
    }
    place();
}

// Centres the grid in the width. At 400 and scale 1, left is (400 - 332) / 2 = 34 and the columns
// start at 34, 150 and 266.
void CallActionGrid::place() {
    const qreal f = scale_;
    const qreal cellW = kGridTileWidth * f;
    const qreal cellH = kGridTileHeight * f;
    const qreal gap = kGridGap * f;
    const qreal left = (width() - (3 * cellW + 2 * gap)) / 2;
    const auto cell = [&](int row, int column) {
        return QPointF(left + column * (cellW + gap), row * (cellH + gap));
    };
    // Row-major, leaving out the hang-up button's cell.
    static const std::pair<int, int> kGridCells[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                     {1, 1}, {1, 2}, {2, 0}, {2, 2}};
    // The cell list runs in Control order too: index 7, the keypad, lands in row 2, column 2.
    for (int i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->move(cell(kGridCells[i].first, kGridCells[i].second).toPoint());
    }
    if (recording_) {
        recording_->move(cell(0, 0).toPoint());
    }
    // Centres the button in the cell left free: one that is 80 wide gets 10 on each side of a 100
    // wide cell at scale 1.
    const QPointF middle =
        cell(2, 1) + QPointF((cellW - hangUp_->width()) / 2, (cellH - hangUp_->height()) / 2);
    hangUp_->move(middle.toPoint());
}

CallVideoControls::CallVideoControls(ProviderContainer& container, bool overVideo, QWidget* parent)
    : QWidget(parent), container_(container), overVideo_(overVideo) {
    // Follows this class's own Control enum, whose order differs from the grid's.
    static const char* const kVideoIcons[] = {
        "assets/svgs/call_speaker_icon.svg", "assets/svgs/call_mute_icon.svg",
        "assets/svgs/call_history_icon.svg", "assets/svgs/call_note_icon.svg",
        "assets/svgs/share_icon.svg",        "assets/svgs/video_off_icon.svg",
    };
    for (const char* icon : kVideoIcons) {
        tiles_.append(new CallActionTile({QString::fromLatin1(icon), true, overVideo_}, this));
    }
    for (Control control :
         {Control::speaker, Control::mute, Control::screenShare, Control::videoOff}) {
        tiles_[int(control)]->setIsSwitch(true);
    }
    hangUp_ = makeHangUp(container_, kVideoHangUp, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Speaker and mute go by what the call allows, while history, note and video need a connected
// call; the voice grid instead offers the note in any phase.
void CallVideoControls::apply(const ActiveCall& call) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    PhonePanelNotifier* panel = &container_.read(phonePanelProvider);
    ProviderContainer* container = &container_;
    const bool connected = call.phase == ActiveCallPhase::connected;
    for (const auto& [control, toggle, label] :
         {std::tuple{Control::speaker, CallToggle::speaker, texts.callTexts().call_speaker()},
          std::tuple{Control::mute, CallToggle::mute, texts.callTexts().call_mute()}}) {
        tile(control)->apply(label, call.canUse(toggle), call.isOn(toggle),
                             [panel, toggle] { panel->toggle(toggle); });
    }
    tile(Control::history)->apply(texts.callTexts().call_history(), connected, false);
    tile(Control::note)->apply(texts.callTexts().call_note(), connected, false, [this, container] {
        showCallNoteSideSheet(this, *container);
    });
    // While sharing, the tile stays enabled even if canShareScreen is false, so a running share
    // can still be stopped. The tap handler is chosen here as well: stop when sharing, otherwise
    // open the picker.
    const bool sharing = call.isSharingScreen;
    tile(Control::screenShare)
        ->apply(texts.callTexts().call_screen_share(), call.canShareScreen || sharing, sharing,
                sharing ? std::function<void()>([panel] { panel->stopScreenShare(); })
                        : std::function<void()>([this, container] {
                              ScreenSharePickerDialog::show(this, *container);
                          }));
    // The tile reads "Video off", so it is active when the camera is off. Before the connection it
    // is inactive whatever cameraOn says.
    tile(Control::videoOff)
        ->apply(texts.callTexts().call_video_off(), connected, connected && !call.cameraOn,
                [panel] { panel->toggleVideo(); });
    if (hangUp_->toolTip() != texts.callTexts().call_hang_up()) {
        hangUp_->setToolTip(texts.callTexts().call_hang_up());
        hangUp_->setAccessibleName(texts.callTexts().call_hang_up());
    }
}

// The tile row shrinks but the gap and the hang-up button do not: 56 + 16 + 56 = 128 at the
// natural 520, and 28 + 16 + 56 = 100 at 260.
int CallVideoControls::heightForWidth(int width) const {
    const qreal f = shrinkFactor(width, naturalWidth);
    return qCeil(kVideoTileHeight * f) + kVideoHangUpGap + qCeil(kVideoHangUp);
}

QSize CallVideoControls::sizeHint() const {
    return {naturalWidth, heightForWidth(naturalWidth)};
}

QSize CallVideoControls::minimumSizeHint() const {
    return {0, heightForWidth(width())};
}

void CallVideoControls::resizeEvent(QResizeEvent*) {
    const qreal f = shrinkFactor(width(), naturalWidth);
    // The hang-up button is left out on purpose of the factor: heightForWidth() counts it at full
    // size.
    if (!qFuzzyCompare(f, scale_)) {
        scale_ = f;
        for (CallActionTile* tile : tiles_) {
            tile->setScale(f);
        }
        updateGeometry();
    }
    place();
}

// At a width of 600 the row starts at (600 - 520) / 2 = 40 and each tile follows 88 after the
// last. The vertical offset of the button repeats the sum in heightForWidth(), so the two must
// change together.
void CallVideoControls::place() {
    const qreal f = scale_;
    const qreal tileW = kVideoTileWidth * f;
    const qreal gap = kVideoTileGap * f;
    const qreal left = (width() - (6 * tileW + 5 * gap)) / 2;
    for (int i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->move(qRound(left + i * (tileW + gap)), 0);
    }
    hangUp_->move((width() - hangUp_->width()) / 2, qCeil(kVideoTileHeight * f) + kVideoHangUpGap);
}

/*
 * Builds two gallery pages for calls, one with separate controls and one with the action tiles of
 * an active call. Both pages add captions and samples to a single-column grid from top to bottom,
 * using a running row counter. Samples are shown in contrasting states, chosen through plain
 * values, flags and callbacks that do nothing, so no call has to be set up here. Widgets that need
 * a provider container share one that lives until the process ends.
 */
#include "gallery_section.h"

#include "features/call/presentation/widgets/active_call_view.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/call_action_tile.h"
#include "features/call/presentation/widgets/call_direction_line.h"
#include "features/call/presentation/widgets/call_pad_button.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/call/presentation/widgets/round_call_button.h"
#include "framework/state/provider_container.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

ProviderContainer& callGalleryContainer() {
    // The container is created on first use and never deleted, so it outlives the widgets that
    // hold a reference to it, whatever the order of destruction at exit.
    static auto* container = new ProviderContainer;
    return *container;
}

QWidget* callControlsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(12);
    int row = 0;

    grid->addWidget(
        galleryCaption(QStringLiteral("Round call buttons: call, disabled call, hang-up, "
                                      "disabled hang-up")),
        row++, 0);
    // The row has no parent widget yet, so the buttons added to it have none either. Once
    // addLayout puts it into the grid, the page becomes their parent and owns them; a row that is
    // never added would leak its buttons.
    auto* round = new QHBoxLayout;
    // A look consists of a flat colour, an optional gradient and a shadow. The brand look leaves
    // the colour unset and uses the other two, while the red one has a colour, no gradient and no
    // shadow.
    const RoundCallButton::Look brand{
        {}, RoundCallButton::brandGradient(), RoundCallButton::brandShadow()};
    const RoundCallButton::Look red{RoundCallButton::hangUpRed(), std::nullopt, {}};
    round->addWidget(new RoundCallButton(
        80, "Call", "assets/svgs/dial_call_icon.svg", Qt::white, [] {}, brand));
    // An empty callback in place of a do-nothing one is what makes this button the disabled
    // sample. The second End button works the same way.
    round->addWidget(
        new RoundCallButton(80, "Call", "assets/svgs/dial_call_icon.svg", Qt::white, {}, brand));
    round->addWidget(new RoundCallButton(
        64, "End", "assets/svgs/phone_icon.svg", Qt::white, [] {}, red));
    round->addWidget(
        new RoundCallButton(64, "End", "assets/svgs/phone_icon.svg", Qt::white, {}, red));
    round->addStretch();
    grid->addLayout(round, row++, 0);

    grid->addWidget(galleryCaption(QStringLiteral("Pad buttons: plain, bordered, elevated")), row++,
                    0);
    auto* pads = new QHBoxLayout;
    // The last component is the alpha: 4D is 77 of 255, so the fill is about 30 percent opaque and
    // the background shows through.
    const QColor glass(0xEB, 0xED, 0xFF, 0x4D);
    pads->addWidget(new CallPadButton(88, 72, new QLabel("1"), {glass, {}, false, 14}, [] {}));
    // The second value in the braces is the border colour, which the plain and the elevated button
    // leave unset. This QColor constructor ignores alpha, so six hex digits give an opaque colour.
    pads->addWidget(
        new CallPadButton(88, 72, new QLabel("2"), {glass, QColor(0xD3D8FF), false, 14}, [] {}));
    pads->addWidget(new CallPadButton(88, 72, new QLabel("3"), {Qt::white, {}, true, 14}, [] {}));
    pads->addStretch();
    grid->addLayout(pads, row++, 0);

    grid->addWidget(galleryCaption(QStringLiteral("Caller initials: a name, a number, a Myanmar "
                                                  "name, an emoji, ringed")),
                    row++, 0);
    auto* initials = new QHBoxLayout;
    // The names are awkward cases for choosing an initial: a leading space before a lower-case
    // letter, a number without letters, a script with combining signs, an emoji that takes two
    // UTF-16 units, and an accented capital. The list type is spelled out because the pairs in
    // bare braces could not be deduced.
    for (const auto& [name, ringed] :
         std::initializer_list<std::pair<const char*, bool>>{{" adam", false},
                                                             {"+95 9 777", false},
                                                             {"မောင်မောင်", false},
                                                             {"😀", false},
                                                             {"Ñandu", true}}) {
        // The names are char pointers with text beyond ASCII, so they must be decoded as UTF-8 for
        // the first character to come out right.
        initials->addWidget(new CallerInitial(callGalleryContainer(),
                                              {QString::fromUtf8(name), 56, 22, {}, ringed}));
    }
    initials->addStretch();
    grid->addLayout(initials, row++, 0);

    grid->addWidget(galleryCaption(QStringLiteral("Action discs: active, no action, busy")), row++,
                    0);
    auto* discs = new QHBoxLayout;
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, false}, [] {}));
    // No callback is passed, which gives the disc without an action. The next one has a callback
    // but sets the last flag, which marks it as busy.
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, false}));
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, true}, [] {}));
    discs->addStretch();
    grid->addLayout(discs, row++, 0);

    grid->addWidget(galleryCaption(QStringLiteral("Direction lines")), row++, 0);
    for (const CallDirection direction :
         {CallDirection::missed, CallDirection::outgoing, CallDirection::incoming}) {
        CallLogEntry entry;
        entry.direction = direction;
        // The outgoing call lasts 3725 seconds, which is 1 hour, 2 minutes and 5 seconds, so its
        // duration has an hours part. The other two get 48 seconds, which stays below a minute.
        entry.duration = std::chrono::seconds(direction == CallDirection::outgoing ? 3725 : 48);
        auto* line = new CallDirectionLine(entry);
        line->setFixedWidth(280);
        grid->addWidget(line, row++, 0);
    }
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* activeCallTilesPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(12);
    int row = 0;
    // Returns a new layout without a parent, so the caller has to put it into a grid or a widget
    // to give the tiles an owner. The same five states are used for each combination of flags,
    // which makes the three rows directly comparable.
    const auto tileRow = [](bool compact, bool translucent) {
        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(12);
        struct State {
            const char* icon;
            const char* label;
            bool enabled;
            bool active;
        };
        // The order matches the caption of the first row: enabled, active, disabled, active
        // recording, enabled. Change both together.
        const State states[] = {{"assets/svgs/call_mute_icon.svg", "Mute", true, false},
                                {"assets/svgs/call_hold_icon.svg", "Hold", true, true},
                                {"assets/svgs/call_transfer_icon.svg", "Transfer", false, false},
                                {"assets/svgs/call_record_icon.svg", "Recording", true, true},
                                {"assets/svgs/call_keypad_icon.svg", "Keypad", true, false}};
        for (const State& state : states) {
            auto* tile =
                new CallActionTile({QString::fromLatin1(state.icon), compact, translucent});
            // The icon and the style are fixed at construction, while the label and the state
            // arrive through apply. The disabled tile also gets a callback, so the enabled flag
            // alone sets it apart.
            tile->apply(QString::fromLatin1(state.label), state.enabled, state.active, [] {});
            tiles->addWidget(tile);
        }
        tiles->addStretch();
        return tiles;
    };
    grid->addWidget(galleryCaption(QStringLiteral("Action tiles: enabled, active, disabled, active "
                                                  "recording, enabled")),
                    row++, 0);
    grid->addLayout(tileRow(false, false), row++, 0);
    grid->addWidget(galleryCaption(QStringLiteral("Compact tiles of the video controls")), row++,
                    0);
    grid->addLayout(tileRow(true, false), row++, 0);
    grid->addWidget(galleryCaption(QStringLiteral("Translucent compact tiles, over video")), row++,
                    0);
    auto* overVideo = new QWidget;
    // A plain child widget does not paint its own background. Without this flag the green set in
    // the palette would not appear, and the translucent tiles would have nothing behind them.
    overVideo->setAutoFillBackground(true);
    QPalette palette = overVideo->palette();
    palette.setColor(QPalette::Window, QColor(0x2E, 0x4A, 0x3B));
    overVideo->setPalette(palette);
    auto* overLayout = tileRow(true, true);
    // The margin leaves a border of the background colour visible around the tiles.
    overLayout->setContentsMargins(12, 12, 12, 12);
    // Here the row becomes the layout of the coloured widget and not a cell of the grid, so the
    // tiles are children of that widget and are drawn over its background.
    overVideo->setLayout(overLayout);
    grid->addWidget(overVideo, row++, 0);
    grid->addWidget(galleryCaption(QStringLiteral("Answer row of a ringing call")), row++, 0);
    grid->addWidget(new CallAnswerRow(callGalleryContainer()), row++, 0);
    // The two samples differ in form: one starts with a zero and the other with a plus sign and a
    // country code. The grouped text is computed when the page is built.
    grid->addWidget(galleryCaption(QStringLiteral("Grouped numbers: ") +
                                   ActiveCallView::groupDigits(QStringLiteral("0912345678")) +
                                   QStringLiteral(" / ") +
                                   ActiveCallView::groupDigits(QStringLiteral("+959777"))),
                    row++, 0);
    // The stretch goes to the first unused row, so spare height gathers below the last caption.
    grid->setRowStretch(row, 1);
    return page;
}

} // namespace

QList<GallerySection> callGallerySections() {
    return {
        {QStringLiteral("call_controls"), QStringLiteral("Call controls"), callControlsPage},
        {QStringLiteral("active_call_tiles"), QStringLiteral("Active call tiles"),
         activeCallTilesPage},
    };
}

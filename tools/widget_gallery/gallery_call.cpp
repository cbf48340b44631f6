#include "gallery_section.h"

#include "features/call/presentation/widgets/call_action_disc.h"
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
    static auto* container = new ProviderContainer;
    return *container;
}

QLabel* callCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

QWidget* callControlsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(12);
    int row = 0;

    grid->addWidget(callCaption(QStringLiteral("Round call buttons: call, disabled call, hang-up, "
                                               "disabled hang-up")),
                    row++, 0);
    auto* round = new QHBoxLayout;
    const RoundCallButton::Look brand{
        {}, RoundCallButton::brandGradient(), RoundCallButton::brandShadow()};
    const RoundCallButton::Look red{RoundCallButton::hangUpRed(), std::nullopt, {}};
    round->addWidget(new RoundCallButton(
        80, "Call", "assets/svgs/dial_call_icon.svg", Qt::white, [] {}, brand));
    round->addWidget(
        new RoundCallButton(80, "Call", "assets/svgs/dial_call_icon.svg", Qt::white, {}, brand));
    round->addWidget(new RoundCallButton(
        64, "End", "assets/svgs/phone_icon.svg", Qt::white, [] {}, red));
    round->addWidget(
        new RoundCallButton(64, "End", "assets/svgs/phone_icon.svg", Qt::white, {}, red));
    round->addStretch();
    grid->addLayout(round, row++, 0);

    grid->addWidget(callCaption(QStringLiteral("Pad buttons: plain, bordered, elevated")), row++,
                    0);
    auto* pads = new QHBoxLayout;
    const QColor glass(0xEB, 0xED, 0xFF, 0x4D);
    pads->addWidget(new CallPadButton(88, 72, new QLabel("1"), {glass, {}, false, 14}, [] {}));
    pads->addWidget(
        new CallPadButton(88, 72, new QLabel("2"), {glass, QColor(0xD3D8FF), false, 14}, [] {}));
    pads->addWidget(new CallPadButton(88, 72, new QLabel("3"), {Qt::white, {}, true, 14}, [] {}));
    pads->addStretch();
    grid->addLayout(pads, row++, 0);

    grid->addWidget(callCaption(QStringLiteral("Caller initials: a name, a number, a Myanmar "
                                               "name, an emoji, ringed")),
                    row++, 0);
    auto* initials = new QHBoxLayout;
    for (const auto& [name, ringed] :
         std::initializer_list<std::pair<const char*, bool>>{{" adam", false},
                                                             {"+95 9 777", false},
                                                             {"မောင်မောင်", false},
                                                             {"😀", false},
                                                             {"Ñandu", true}}) {
        initials->addWidget(new CallerInitial(callGalleryContainer(),
                                              {QString::fromUtf8(name), 56, 22, {}, ringed}));
    }
    initials->addStretch();
    grid->addLayout(initials, row++, 0);

    grid->addWidget(callCaption(QStringLiteral("Action discs: active, no action, busy")), row++, 0);
    auto* discs = new QHBoxLayout;
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, false}, [] {}));
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, false}));
    discs->addWidget(new CallActionDisc({"assets/svgs/chat.svg", "Chat", 36, 18, true}, [] {}));
    discs->addStretch();
    grid->addLayout(discs, row++, 0);

    grid->addWidget(callCaption(QStringLiteral("Direction lines")), row++, 0);
    for (const CallDirection direction :
         {CallDirection::missed, CallDirection::outgoing, CallDirection::incoming}) {
        CallLogEntry entry;
        entry.direction = direction;
        entry.duration = std::chrono::seconds(direction == CallDirection::outgoing ? 3725 : 48);
        auto* line = new CallDirectionLine(entry);
        line->setFixedWidth(280);
        grid->addWidget(line, row++, 0);
    }
    grid->setRowStretch(row, 1);
    return page;
}

} // namespace

QList<GallerySection> callGallerySections() {
    return {
        {QStringLiteral("call_controls"), QStringLiteral("Call controls"), callControlsPage},
    };
}

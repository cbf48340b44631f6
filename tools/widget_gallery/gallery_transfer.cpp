/*
 * Builds one gallery page that shows the call transfer widgets in fixed sample states, with
 * hard-coded names, numbers and durations in place of a live call. The section list stores the
 * page as a function, so no widget exists until the gallery calls it. The page then fills a left
 * column with call cards, status lines, routes and notices, and a right column with participants,
 * action buttons and mode options. Widgets that take a provider container share a single one, and
 * the action buttons get a coroutine that does nothing.
 */
#include "gallery_section.h"

#include "features/call/presentation/widgets/transfer_controls.h"
#include "features/call/presentation/widgets/transfer_options_side_sheet.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Created on the first call and never deleted, so the container outlives the widgets that were
// given a reference to it and is not torn down during static destruction at exit.
ProviderContainer& transferGalleryContainer() {
    static auto* container = new ProviderContainer;
    return *container;
}

// The co_return is what makes this a coroutine; without it the body would have to return a task
// itself.
QCoro::Task<void> transferGalleryNoop() {
    co_return;
}

QWidget* transferControlsPage() {
    ProviderContainer& container = transferGalleryContainer();
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    columns->addLayout(left);
    columns->addLayout(right);

    left->addWidget(galleryCaption(QStringLiteral("Held call cards: held, merged")));
    ActiveCall call;
    call.phase = ActiveCallPhase::connected;
    call.peerName = QStringLiteral("Thida Win");
    call.number = QStringLiteral("0912345678");
    // 83,000 ms is 1 minute 23 seconds of call time.
    call.elapsed = std::chrono::milliseconds(83'000);
    call.hasServerCall = true;
    call.canSwitchSpeaker = true;
    auto* held = new HeldCallCard(
        container, call,
        {QStringLiteral("Original Caller: Held"), false, QStringLiteral("Original call duration")});
    held->setFixedWidth(420);
    left->addWidget(held);
    // A copy, so the merged card differs from the held one in its toggles and label values alone;
    // peer, number and elapsed time stay the same.
    ActiveCall speaking = call;
    speaking.toggles = {CallToggle::speaker};
    auto* merged = new HeldCallCard(
        container, speaking,
        {QStringLiteral("Merged / Connected"), true, QStringLiteral("Original call duration")});
    merged->setFixedWidth(420);
    left->addWidget(merged);

    left->addWidget(galleryCaption(QStringLiteral("Status lines: live, held, muted label")));
    // The element type is spelled out because nested braces give the compiler nothing to deduce a
    // tuple from. The temporary list lives until the loop ends, so binding to its elements by
    // reference is fine.
    for (const auto& [label, dot, trailing] :
         std::initializer_list<std::tuple<const char*, QColor, const char*>>{
             {"Active Now", transfer_colors::green(), ""},
             {"Busy", transfer_colors::orange(), "Cannot hear this consultation."},
             {"My line: Disconnected", QColor(0x979DD6), "Completed call duration 04:12"}}) {
        auto* line = new TransferStatusLine(
            {QString::fromLatin1(label), dot, QString::fromLatin1(trailing), std::nullopt, 12});
        line->setFixedWidth(420);
        left->addWidget(line);
    }

    left->addWidget(galleryCaption(QStringLiteral("Routes: 60 px and 40 px discs")));
    auto* routes = new QHBoxLayout;
    routes->addWidget(new TransferRoute(container, QStringLiteral("Thida Win"),
                                        QStringLiteral("Kyaw Zin Htet"), 60));
    routes->addSpacing(32);
    // This name is outside Latin-1, so it is read as UTF-8; fromLatin1 would turn each byte into a
    // separate character.
    routes->addWidget(new TransferRoute(container, QStringLiteral("0977123456"),
                                        QString::fromUtf8("ဒေါ်သီတာ"), 40));
    routes->addStretch();
    left->addLayout(routes);

    left->addWidget(galleryCaption(QStringLiteral("Pill, note, banner")));
    // Naming QWidget* as the element type lets three different widget classes share one loop. They
    // start without a parent and get the page as parent when added to the layout.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             new TransferModePill(QStringLiteral("Attended Transfer (Consult First)")),
             new TransferInfoNote(QStringLiteral("No consultation. Transfer Now ends your line "
                                                 "immediately.")),
             new TransferSuccessBanner(
                 QStringLiteral("TRANSFER COMPLETED"),
                 QStringLiteral("Thida Win transferred to Kyaw Zin Htet."))}) {
        widget->setFixedWidth(420);
        left->addWidget(widget);
    }
    left->addStretch(1);

    right->addWidget(galleryCaption(QStringLiteral("Participants")));
    for (const char* name : {"Thida Win", "Kyaw Zin Htet"}) {
        auto* participant = new TransferParticipantRow(container, QString::fromLatin1(name),
                                                       QStringLiteral("Connected"));
        participant->setFixedWidth(300);
        right->addWidget(participant);
    }
    right->addWidget(galleryCaption(QStringLiteral("Actions: ready, busy")));
    for (const bool busy : {false, true}) {
        auto* actions =
            new TransferActions(QStringLiteral("Complete Transfer / Merge"), transferGalleryNoop,
                                QStringLiteral("Cancel Transfer"), transferGalleryNoop);
        actions->setBusy(busy);
        actions->setFixedWidth(300);
        right->addWidget(actions);
    }
    right->addWidget(galleryCaption(QStringLiteral("Mode options: selected, not selected")));
    // The comparison selects the attended option, so the first pass shows the selected look and
    // the blind pass the unselected one.
    for (const CallTransferMode mode : {CallTransferMode::attended, CallTransferMode::blind}) {
        auto* option = new TransferModeOption(mode, mode == CallTransferMode::attended, {}, false);
        option->setFixedWidth(300);
        right->addWidget(option);
    }
    right->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> transferGallerySections() {
    return {
        {QStringLiteral("transfer_controls"), QStringLiteral("Transfer controls"),
         transferControlsPage},
    };
}

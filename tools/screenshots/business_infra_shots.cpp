/*
 * Takes the business canvas through a fixed run of scenes for each entry of kShotLooks and hands
 * each scene to the caller's save callback. Every look imports the same sample text into the
 * container's notifier, resets the providers that outlive the page, pushes a new page and ends by
 * popping back to the first route. The scenes share that one page, so each must undo its own
 * overlay, mode or sheet before the next begins. A failed picture only lowers the result, and the
 * remaining ones are still tried.
 */
#include "business_infra_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/business_infra/presentation/offered/business_infra_full_page.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/sheets/business_card_form_side_sheet.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A file that cannot be opened gives an empty string, which makes the caller return false before
// any page is pushed.
QString sampleCanvasText() {
    QFile file(QStringLiteral(BUSINESS_CANVAS_SAMPLE));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

bool saveBusinessInfraShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    const QString sample = sampleCanvasText();
    if (!navigator || sample.isEmpty()) {
        return false;
    }
    bool ok = true;
    // Popped widgets released through deleteLater go only when their DeferredDelete events are
    // delivered, so these are flushed here before the next look starts searching the tree.
    const auto closeAll = [&] {
        navigator->popUntilFirst();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleFor(80);
    };
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        BusinessInfraNotifier& canvas = container.read(businessInfraProvider);
        // Imported again for each look, because the last scene of a look moves a card in this same
        // notifier.
        const auto imported = canvas.importMarkdown(sample);
        // These three live in the caller's container, so a value from an earlier look would
        // otherwise show on the new page.
        container.read(selectedBusinessCardIdsProvider).set({});
        container.read(businessConnectModeProvider).set(false);
        container.read(businessLinkSourceProvider).set(std::nullopt);
        auto* page = new BusinessInfraFullPage(container);
        navigator->push(new PageRoute(page, QStringLiteral("/business-infra")));
        settleFor(300);
        BusinessInfraCanvas* shown = page->canvas();
        if (!shown || !imported) {
            closeAll();
            ok = false;
            continue;
        }
        if (imported->transform) {
            shown->applyTransform(*imported->transform);
        }
        // A copy taken right after the import; it keeps the imported ids and positions while the
        // notifier changes. The sample must hold at least two cards, as indexes 0 and 1 are both
        // read.
        const QList<BusinessCard> cards = canvas.state().cards;
        container.read(selectedBusinessCardIdsProvider).set({cards.at(1).id});
        settleFor(200);
        // The save stands to the left of &&, so it runs even when an earlier picture has already
        // failed.
        ok = save(window, QStringLiteral("business_infra_canvas") + look.suffix()) && ok;

        container.read(selectedBusinessCardIdsProvider).set({});
        shown->toggleConnectMode();
        shown->tapCard(cards.at(0).id);
        settleFor(150);
        ok = save(window, QStringLiteral("business_infra_connect_hint") + look.suffix()) && ok;
        shown->toggleConnectMode();

        shown->showNote(cards.at(1).id);
        settleFor(150);
        ok = save(window, QStringLiteral("business_infra_note") + look.suffix()) && ok;
        if (Overlay* overlay = navigator->overlay()) {
            for (QWidget* entry : overlay->entries()) {
                // The note is an overlay entry, so it is found by object name and taken out
                // directly.
                if (entry->objectName() == QLatin1String("ownershipNoteLayer")) {
                    overlay->remove(entry);
                }
            }
        }
        settleFor(50);

        // The form for each category: the card's first entity switched in turn.
        BusinessCard edited = cards.at(0);
        shown->setCardFormOpener(nullptr);
        // Kept as an unawaited task, since the function has to go on and photograph the sheet
        // while it is open.
        QCoro::Task<void> form = BusinessCardFormSideSheet::open(shown, container, edited, false);
        Q_UNUSED(form);
        settleFor(300);
        auto* sheet = navigator->findChild<BusinessCardFormSideSheet*>();
        if (sheet && !sheet->entityRows().isEmpty()) {
            const char* names[] = {"server", "software", "business"};
            const EntityCategory kinds[] = {EntityCategory::server, EntityCategory::software,
                                            EntityCategory::business};
            // The index serves both arrays, so their order must agree: 1 switches to software and
            // saves business_infra_form_software plus the look's suffix.
            for (int i = 0; i < 3; ++i) {
                sheet->entityRows().first()->chooseCategory(kinds[i]);
                if (auto* scroll = sheet->findChild<QScrollArea*>()) {
                    scroll->ensureWidgetVisible(sheet->entityRows().first(), 0, 0);
                }
                settleFor(150);
                ok = save(window, QStringLiteral("business_infra_form_") + QLatin1String(names[i]) +
                                      look.suffix()) &&
                     ok;
            }
        } else {
            ok = false;
        }
        navigator->pop();
        settleFor(100);

        // Moving the first card 20 units to the right gives the canvas a change that the imported
        // text lacks, which is the state the dialog asks about.
        canvas.moveCards({{cards.at(0).id, cards.at(0).position + QPointF(20, 0)}});
        QCoro::Task<BusinessInfraLeaveChoice> asked = showBusinessInfraUnsavedDialog(shown);
        Q_UNUSED(asked);
        settleFor(200);
        ok = save(window, QStringLiteral("business_infra_unsaved") + look.suffix()) && ok;
        navigator->pop();
        settleFor(50);
        closeAll();
    }
    return ok;
}

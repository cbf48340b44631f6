/*
 * Turns taps, drags, card buttons and shortcuts into writes to the shared providers for the cards,
 * the selection, the link source and connect mode. A link takes two steps: one call stores a
 * source card, and the next tap on a card completes or drops it. A card drag runs from start
 * through moves to end, with the origins recorded at the start used by each move. Deleting,
 * importing, exporting and the exit check are coroutines that can outlast the canvas, so members
 * are used after a wait only once the canvas is known to exist.
 */
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_card_node.h"
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"
#include "features/business_infra/presentation/widgets/ownership_note_popover.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QKeyEvent>
#include <QPointer>

// What the user does on the canvas: selecting, linking, dragging, the card's actions, the
// file operations, the exit request and the keyboard.

namespace {

constexpr QRgb kCanvasActionDanger = 0xFFEF4444;

} // namespace

// ---- selection, links and drags

void BusinessInfraCanvas::tapCard(const QString& cardId) {
    // The order of the checks matters: a pending source wins over connect mode, and connect mode
    // over plain selection. In connect mode, a tap on A stores A, a tap on B links A to B, and the
    // mode stays on, so a third tap starts the next link.
    auto& source = container_.read(businessLinkSourceProvider);
    if (const std::optional<QString> from = source.state()) {
        if (*from != cardId) {
            const BusinessInfraTexts& texts =
                AppLocalizations::orEnglish(this).businessInfraTexts();
            const bool added = container_.read(businessInfraProvider).addConnection(*from, cardId);
            AppToast::show(added ? texts.business_infra_connection_created()
                                 : texts.business_infra_already_connected(),
                           {.isSuccess = added});
        }
        // Cleared whether the link was added, refused or the source itself was tapped again. A
        // second tap on the source is therefore a silent way to cancel.
        source.set(std::nullopt);
        return;
    }
    if (container_.read(businessConnectModeProvider).state()) {
        source.set(cardId);
        return;
    }
    container_.read(selectedBusinessCardIdsProvider).set(QSet<QString>{cardId});
}

void BusinessInfraCanvas::startLink(const QString& cardId) {
    // Works without connect mode, because tapCard looks at the source first. A source already
    // pending is replaced.
    container_.read(businessLinkSourceProvider).set(cardId);
}

void BusinessInfraCanvas::cancelLink(bool exitMode) {
    container_.read(businessLinkSourceProvider).set(std::nullopt);
    if (exitMode) {
        container_.read(businessConnectModeProvider).set(false);
    }
}

void BusinessInfraCanvas::toggleConnectMode() {
    auto& mode = container_.read(businessConnectModeProvider);
    const bool next = !mode.state();
    mode.set(next);
    // Leaving the mode also drops a half-made link. Otherwise the next card tap would still
    // complete it, as tapCard tests the source before the mode.
    if (!next) {
        container_.read(businessLinkSourceProvider).set(std::nullopt);
    }
}

void BusinessInfraCanvas::selectAllCards() {
    const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
    if (cards.isEmpty()) {
        return;
    }
    QSet<QString> all;
    for (const BusinessCard& card : cards) {
        all.insert(card.id);
    }
    container_.read(selectedBusinessCardIdsProvider).set(std::move(all));
}

void BusinessInfraCanvas::clearSelection() {
    auto& selection = container_.read(selectedBusinessCardIdsProvider);
    // An already empty selection is left alone, so tapping bare canvas writes nothing to the
    // provider.
    if (!selection.state().isEmpty()) {
        selection.set({});
    }
}

void BusinessInfraCanvas::onPointerAt(QPointF viewportPoint) {
    // Hit testing needs world coordinates because the card rectangles are in world units. The
    // inverse of the view gives them at whatever zoom is shown.
    pointerWorld_ = view_.inverted().map(viewportPoint);
    const BusinessInfraState& canvas = container_.read(businessInfraProvider).state();
    const std::optional<QString> hit = BusinessConnectionPainter::hitConnectionId(
        *pointerWorld_, *rects(canvas.cards), canvas.connections);
    const bool changed = hit != hoveredConnectionId_;
    if (changed) {
        hoveredConnectionId_ = hit;
    }
    // The pending line follows the pointer; a hovered link changes colour.
    if (changed || container_.read(businessLinkSourceProvider).state()) {
        update();
    }
}

// One tap does one thing, in this order: remove the link under it, else cancel the pending link,
// else clear the selection. Removing a link leaves a pending source and the selection as they
// were.
void BusinessInfraCanvas::onCanvasTap(QPointF worldPoint) {
    const BusinessInfraState& canvas = container_.read(businessInfraProvider).state();
    const std::optional<QString> hit = BusinessConnectionPainter::hitConnectionId(
        worldPoint, *rects(canvas.cards), canvas.connections);
    if (hit) {
        container_.read(businessInfraProvider).removeConnection(*hit);
        // The removed link may be the hovered one, and its id would otherwise stay here until the
        // pointer moved again.
        hoveredConnectionId_.reset();
        AppToast::show(AppLocalizations::orEnglish(this)
                           .businessInfraTexts()
                           .business_infra_connection_removed());
        update();
        return;
    }
    if (container_.read(businessLinkSourceProvider).state()) {
        cancelLink();
        return;
    }
    clearSelection();
}

void BusinessInfraCanvas::onCardDragStart(const QString& cardId) {
    auto& selection = container_.read(selectedBusinessCardIdsProvider);
    // Dragging a card outside the selection makes it the whole selection. Dragging a selected one
    // keeps the group, so all of it moves together.
    if (!selection.state().contains(cardId)) {
        selection.set(QSet<QString>{cardId});
    }
    const QSet<QString> group = selection.state();
    dragOrigins_.clear();
    for (const BusinessCard& card : container_.read(businessInfraProvider).state().cards) {
        if (group.contains(card.id)) {
            dragOrigins_.insert(card.id, card.position);
        }
    }
    dragDelta_ = QPointF();
}

void BusinessInfraCanvas::onCardDragBy(QPointF modelDelta) {
    if (dragOrigins_.isEmpty()) {
        return;
    }
    // Positions come from the recorded origin plus the total movement, not from the last position.
    // With origin (10, 20), steps of (3, 0) and (4, 5) give (13, 20) and then (17, 25). The step
    // must already be in model units, as it is added to card positions unscaled.
    dragDelta_ += modelDelta;
    QHash<QString, QPointF> positions;
    positions.reserve(dragOrigins_.size());
    for (auto it = dragOrigins_.cbegin(); it != dragOrigins_.cend(); ++it) {
        positions.insert(it.key(), it.value() + dragDelta_);
    }
    container_.read(businessInfraProvider).moveCards(positions);
}

void BusinessInfraCanvas::onCardDragEnd() {
    // Nothing is left to commit, since each move has already been written to the notifier.
    // Emptying the origins is what makes isDraggingCards() false and later moves do nothing.
    dragOrigins_.clear();
    dragDelta_ = QPointF();
}

// ---- the card's actions

void BusinessInfraCanvas::addCardAtViewportCentre() {
    if (container_.read(businessInfraProvider).state().cards.size() >=
        BusinessInfraNotifier::kMaxCards) {
        AppToast::show(
            AppLocalizations::orEnglish(this).businessInfraTexts().business_infra_card_limit(),
            {.isError = true});
        return;
    }
    const QPointF centre(viewportSize_.width() / 2, viewportSize_.height() / 2);
    // From viewport to world, then to model, then back by half a default card so that the card's
    // middle lands on the centre. In an 800 × 600 viewport at scale 2 and translation (-199000,
    // -199000), the centre (400, 300) is world (99700, 99650), model (-300, -350), and the
    // position becomes (-460, -470).
    const QPointF model = view_.inverted().map(centre) - QPointF(kWorldOrigin, kWorldOrigin) -
                          QPointF(kDefaultCardSize.width() / 2, kDefaultCardSize.height() / 2);
    BusinessCard card;
    card.position = model;
    card.entities = {BusinessEntity{}};
    // The card is only handed to the form here, not added to the canvas. It is a local, so an
    // opener that keeps it past the call must copy it.
    if (openForm_) {
        openForm_(card, true);
    }
}

void BusinessInfraCanvas::openEdit(const QString& cardId) {
    for (const BusinessCard& card : container_.read(businessInfraProvider).state().cards) {
        if (card.id == cardId) {
            if (openForm_) {
                openForm_(card, false);
            }
            return;
        }
    }
}

QCoro::Task<void> BusinessInfraCanvas::deleteCard(QString cardId) {
    // The canvas can be destroyed while the dialog is open, and this pointer then turns null. The
    // id is taken by value for the same reason: a caller's string may be gone when the coroutine
    // resumes.
    const QPointer<BusinessInfraCanvas> self(this);
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor danger =
        theme.isDark() ? theme.colorScheme.error : QColor::fromRgba(kCanvasActionDanger);
    CommonConfirmDialogOptions options;
    options.title = texts.business_infra_delete_title();
    options.message = texts.business_infra_delete_message();
    options.confirmText = texts.business_infra_delete();
    options.cancelText = texts.business_infra_cancel();
    options.titleColor = danger;
    options.confirmBgColor = danger;
    QCoro::Task<bool> asked = showCommonConfirmDialog(this, std::move(options));
    const bool confirmed = co_await asked;
    if (!confirmed || !self) {
        co_return;
    }
    container_.read(businessInfraProvider).deleteCard(cardId);
    auto& selection = container_.read(selectedBusinessCardIdsProvider);
    // Only this card is deleted, even when several are selected. Its id must leave the selection
    // too, while the others stay: {a, b} becomes {b} after deleting a.
    if (selection.state().contains(cardId)) {
        QSet<QString> rest = selection.state();
        rest.remove(cardId);
        selection.set(std::move(rest));
    }
    AppToast::show(texts.business_infra_card_deleted(), {.isSuccess = true});
}

void BusinessInfraCanvas::showNote(const QString& cardId) {
    const BusinessCardNode* node = nodeOf(cardId);
    if (!node) {
        return;
    }
    const QRectF onScreen = cardRectOnScreen(cardId);
    // The note is anchored at the middle of the card's left edge, in widget coordinates until
    // mapToGlobal converts it for the screen.
    const QPointF anchor(onScreen.left(), onScreen.center().y());
    showOwnershipNotePopover(this, mapToGlobal(anchor.toPoint()), node->card().ownershipDesc);
}

// ---- export, import and exit

QCoro::Task<void> BusinessInfraCanvas::exportToMdFile() {
    const QPointer<BusinessInfraCanvas> self(this);
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    BusinessInfraNotifier& notifier = container_.read(businessInfraProvider);
    if (notifier.hasExportedCurrentState()) {
        AppToast::show(texts.business_infra_already_exported());
        co_return;
    }
    // Must come before the read below. The provider is not updated during a gesture or animation,
    // so without this the file could get an older view than the one shown.
    publishTransform();
    const BusinessInfraCanvasTransform view =
        container_.read(businessInfraViewTransformProvider).state();
    QCoro::Task<BusinessInfraIoResult> written = notifier.exportToFile(view);
    const BusinessInfraIoResult result = co_await written;
    if (!self) {
        co_return;
    }
    if (result == BusinessInfraIoResult::exported) {
        AppToast::show(texts.business_infra_exported(), {.isSuccess = true});
    } else {
        AppToast::show(texts.business_infra_export_failed(), {.isError = true});
    }
}

QCoro::Task<void> BusinessInfraCanvas::importFromMdFile() {
    const QPointer<BusinessInfraCanvas> self(this);
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    // The question comes before any file is read, so declining leaves everything as it was. With
    // no unsaved changes the import starts directly.
    if (container_.read(businessInfraProvider).hasUnsavedChanges()) {
        CommonConfirmDialogOptions options;
        options.title = texts.business_infra_replace_title();
        options.message = texts.business_infra_replace_message();
        options.confirmText = texts.business_infra_import_md();
        options.cancelText = texts.business_infra_cancel();
        QCoro::Task<bool> asked = showCommonConfirmDialog(this, std::move(options));
        const bool confirmed = co_await asked;
        if (!confirmed || !self) {
            co_return;
        }
    }
    QCoro::Task<BusinessInfraImportOutcome> read =
        container_.read(businessInfraProvider).importFromFile();
    const BusinessInfraImportOutcome outcome = co_await read;
    if (!self) {
        co_return;
    }
    switch (outcome.result) {
    case BusinessInfraIoResult::imported:
        // The selection and the link source hold ids of the cards just replaced, so both are
        // reset, and connect mode ends as well.
        container_.read(selectedBusinessCardIdsProvider).set({});
        cancelLink(true);
        syncNodes();
        if (outcome.transform) {
            applyTransform(*outcome.transform);
        } else {
            // A file without a stored view gets fitted instead. This is done from a timer
            // callback, where the nodes are synced again first so that the fit works from the
            // cards present then.
            time_.singleShot(0, this, [this] {
                syncNodes();
                fitView();
            });
        }
        AppToast::show(texts.business_infra_imported(), {.isSuccess = true});
        break;
    case BusinessInfraIoResult::importEmpty:
        AppToast::show(texts.business_infra_import_empty(), {.isError = true});
        break;
    case BusinessInfraIoResult::failed:
        AppToast::show(texts.business_infra_import_failed(), {.isError = true});
        break;
    // A cancelled import changes nothing here and shows no toast.
    case BusinessInfraIoResult::importCancelled:
    case BusinessInfraIoResult::exported:
        break;
    }
}

// True lets the exit go ahead. After the wait only the local answer is used; code added there that
// touches members would need a QPointer check, as in the other coroutines.
QCoro::Task<bool> BusinessInfraCanvas::onExitRequested() {
    if (!container_.read(businessInfraProvider).hasUnsavedChanges()) {
        co_return true;
    }
    QCoro::Task<bool> asked = confirmLeaveBusinessInfra(this, container_);
    const bool leave = co_await asked;
    co_return leave;
}

// ---- keyboard

void BusinessInfraCanvas::keyPressEvent(QKeyEvent* event) {
    if (onKeyEvent(event)) {
        event->accept();
        return;
    }
    // An ignored key event goes on to the parent widget, so keys the canvas has no use for still
    // reach it.
    event->ignore();
}

bool BusinessInfraCanvas::onKeyEvent(QKeyEvent* event) {
    const bool repeat = event->isAutoRepeat();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool command = mods & (Qt::ControlModifier | Qt::MetaModifier);
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();
    // Each press undoes one layer: the pending link, then connect mode, then the selection. With
    // all three active it takes three presses. Auto-repeat is refused so that holding the key
    // doesn't strip them all at once.
    if (key == Qt::Key_Escape) {
        if (repeat) {
            return false;
        }
        if (container_.read(businessLinkSourceProvider).state()) {
            cancelLink();
            return true;
        }
        if (container_.read(businessConnectModeProvider).state()) {
            cancelLink(true);
            return true;
        }
        if (!container_.read(selectedBusinessCardIdsProvider).state().isEmpty()) {
            clearSelection();
            return true;
        }
        return false;
    }
    if (command && key == Qt::Key_A) {
        if (repeat) {
            return false;
        }
        selectAllCards();
        return true;
    }
    if (command && (key == Qt::Key_Equal || key == Qt::Key_Plus)) {
        // Unlike Escape and select all, zooming accepts auto-repeat, so holding the keys keeps
        // zooming.
        zoomBy(kZoomStep);
        return true;
    }
    if (command && (key == Qt::Key_Minus || key == Qt::Key_Underscore)) {
        // The reciprocal undoes one step in: 1.0 to 1.2 and back to 1.0, as long as no scale limit
        // intervenes.
        zoomBy(1 / kZoomStep);
        return true;
    }
    // Shift changes the key a digit gives on most layouts ("0" → ")", "1" → "!").
    if ((command || shift) && (key == Qt::Key_0 || (shift && key == Qt::Key_ParenRight))) {
        // Reached with either Ctrl/Meta or Shift and 0, whereas fitting the view below answers to
        // Shift alone.
        zoomTo100();
        return true;
    }
    if (shift && (key == Qt::Key_1 || key == Qt::Key_Exclam)) {
        fitView();
        return true;
    }
    return false;
}

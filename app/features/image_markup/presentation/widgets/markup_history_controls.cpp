/*
 * Shows two circle buttons whose visibility and actions follow the edit state. A click reads the
 * notifier and calls it; the resulting state comes back through the listener, which sets both
 * buttons again. Nothing about the history is stored here.
 */
#include "features/image_markup/presentation/widgets/markup_history_controls.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QHBoxLayout>

#include <tuple>

MarkupHistoryControls::MarkupHistoryControls(ProviderContainer& container, ImageMarkupEditorKey key,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    MarkupCircleButton::Look look;
    look.diameter = 38;
    look.glyphSize = {19, 15};
    look.svg = QStringLiteral("assets/svgs/undo_icon.svg");
    undo_ = new MarkupCircleButton(look, this);
    look.svg = QStringLiteral("assets/svgs/redo_icon.svg");
    redo_ = new MarkupCircleButton(look, this);
    row->addWidget(undo_);
    row->addWidget(redo_);
    const ImageMarkupTexts& texts = AppLocalizations::orEnglish(this).imageMarkupTexts();
    undo_->setLabel(texts.im_undo());
    redo_->setLabel(texts.im_redo());
    // Comes after the buttons are built and labelled, because the callback uses both and the final
    // argument has it run once at the start.
    container.listen(
        imageEditNotifierProvider(key), this,
        [this, &container, key](const ImageEditState& state) {
            const bool canUndo = state.canUndo();
            const bool canRedo = state.canRedo();
            // One available step is enough to show the row; the other button then gets an empty
            // action. During an export the row stays visible but both actions are empty.
            setVisible(canUndo || canRedo);
            // The action holds the container by reference, so the container must outlive it, and
            // looks the notifier up at click time.
            const auto run = [&container, key](void (ImageEditNotifier::*call)()) {
                return [&container, key, call] {
                    (container.read(imageEditNotifierProvider(key)).*call)();
                };
            };
            undo_->setAction(canUndo && !state.isExporting
                                 ? std::function<void()>(run(&ImageEditNotifier::undo))
                                 : std::function<void()>());
            redo_->setAction(canRedo && !state.isExporting
                                 ? std::function<void()>(run(&ImageEditNotifier::redo))
                                 : std::function<void()>());
        },
        true);
}

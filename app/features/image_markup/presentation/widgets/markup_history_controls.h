#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QWidget>

class MarkupCircleButton;
class ProviderContainer;

// Undo and Redo, 24 px apart; absent (not disabled) while there is neither step.
class MarkupHistoryControls : public QWidget {
    Q_OBJECT
public:
    MarkupHistoryControls(ProviderContainer& container, ImageMarkupEditorKey key,
                          QWidget* parent = nullptr);

    MarkupCircleButton* undoButton() const { return undo_; }
    MarkupCircleButton* redoButton() const { return redo_; }

private:
    MarkupCircleButton* undo_ = nullptr;
    MarkupCircleButton* redo_ = nullptr;
};

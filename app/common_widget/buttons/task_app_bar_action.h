#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include <functional>

// An app-bar action of the task, ticket and to-do pages: a 24 × 24 svg icon in the brand
// colour, named by its tooltip for screen readers.
class TaskAppBarAction : public InkIconButton {
    Q_OBJECT
public:
    // `tooltip` is translated by the caller, who sets it again on a change of language.
    TaskAppBarAction(const QString& iconAsset, const QString& tooltip,
                     std::function<void()> onPressed, QWidget* parent = nullptr);

    QColor iconTint() const override;

    static constexpr int kIconSize = 24;
};

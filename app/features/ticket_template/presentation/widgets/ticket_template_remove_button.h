#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include <functional>

// The red cross of the template form in a round tap target; without an action it is drawn
// faint and does nothing.
class TicketTemplateRemoveButton : public InkIconButton {
    Q_OBJECT
public:
    TicketTemplateRemoveButton(const QString& tooltip, std::function<void()> onTap,
                               qreal iconSize = 18, QWidget* parent = nullptr);
};

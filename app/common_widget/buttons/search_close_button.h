#pragma once

#include "common_widget/buttons/ink_icon_button.h"

// The 48 × 48 cross that clears and closes the search bars of contacts,
// chats and calls, with the tooltip "Close".
class SearchCloseButton : public InkIconButton {
    Q_OBJECT
public:
    explicit SearchCloseButton(std::function<void()> onTap, QWidget* parent = nullptr);

    // The theme's icon colour, so the cross shows on dark bars too.
    QColor iconTint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

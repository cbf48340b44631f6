#pragma once

#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"

#include <QWidget>

class QToolButton;

// The full profile page pushed on touch layouts: a back button over the member's card.
class ProfileQuickViewPage : public QWidget {
    Q_OBJECT
public:
    explicit ProfileQuickViewPage(ProfileQuickViewArgs args, QWidget* parent = nullptr);

    ProfileQuickViewCard* card() const { return card_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QToolButton* back_ = nullptr;
    ProfileQuickViewCard* card_ = nullptr;
};

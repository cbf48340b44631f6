#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QWidget>

class HeldCallCard;
class ProviderContainer;
class QLabel;
class TransferActions;
class TransferInfoNote;
class TransferModePill;
class TransferRoute;

// The consultation with the recipient (attended) or the confirmation of a blind transfer: the
// held call, the title, the mode, the recipient card and a note in a scrolling column, the
// actions fixed below.
class TransferConsultView : public QWidget {
    Q_OBJECT
public:
    TransferConsultView(ProviderContainer& container, const ActiveCall& call,
                        const CallTransfer& transfer, const TransferTarget& target,
                        QWidget* parent = nullptr);
    // The call and the busy flag change in place; the rest is fixed for the view's life.
    void update(const ActiveCall& call, const CallTransfer& transfer);

    bool isBlind() const { return blind_; }
    HeldCallCard* heldCallCard() const { return held_; }
    QLabel* title() const { return title_; }
    TransferModePill* modePill() const { return pill_; }
    // Attended: the recipient's name, grouped phone and "Ringing…"; blind: the route, the
    // confirmation title and text.
    QWidget* recipientCard() const { return card_; }
    TransferRoute* route() const { return route_; }
    QLabel* cardTitle() const { return cardTitle_; }
    QLabel* cardText() const { return cardText_; }
    QLabel* cardPhone() const { return cardPhone_; }
    TransferInfoNote* infoNote() const { return note_; }
    TransferActions* actions() const { return actions_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    ActiveCall call_;
    TransferTarget target_;
    bool blind_;
    CallTransferMode mode_;
    HeldCallCard* held_;
    QLabel* title_;
    TransferModePill* pill_;
    QWidget* card_;
    TransferRoute* route_ = nullptr;
    QLabel* cardTitle_ = nullptr;
    QLabel* cardText_ = nullptr;
    QLabel* cardPhone_ = nullptr;
    TransferInfoNote* note_;
    TransferActions* actions_;
};

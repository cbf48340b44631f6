#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QWidget>

class CommonButton;
class CommonTextField;
class HeldCallCard;
class ProviderContainer;
class QLabel;
class TransferParticipantRow;
class TransferSuccessBanner;

// The raised card of the merged view: the surface, a 6-px radius and a soft brand shadow.
class TransferWhiteCard : public QWidget {
    Q_OBJECT
public:
    TransferWhiteCard(int innerSpacing, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The completed attended transfer: the merged call, the success banner, the two connected
// parties and an optional note, with "End Call (My Line Only)" fixed below.
class TransferMergedView : public QWidget {
    Q_OBJECT
public:
    TransferMergedView(ProviderContainer& container, const ActiveCall& call,
                       const TransferTarget& target, QWidget* parent = nullptr);
    void update(const ActiveCall& call);

    HeldCallCard* heldCallCard() const { return held_; }
    TransferSuccessBanner* banner() const { return banner_; }
    TransferParticipantRow* callerRow() const { return callerRow_; }
    TransferParticipantRow* recipientRow() const { return recipientRow_; }
    // Every change is stored in the transfer; starts empty.
    CommonTextField* noteField() const { return note_; }
    CommonButton* endButton() const { return end_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    HeldCallCard* held_;
    TransferSuccessBanner* banner_;
    QLabel* mergedTitle_;
    TransferParticipantRow* callerRow_;
    TransferParticipantRow* recipientRow_;
    QLabel* mergedText_;
    QLabel* noteTitle_;
    CommonTextField* note_;
    CommonButton* end_;
    QLabel* endLabel_;
};

#pragma once

#include "features/call/domain/entities/call_presence.h"
#include "features/call/presentation/phone_panel_state.h"
#include "features/member/domain/entities/company_member.h"
#include "framework/state/async_value.h"
#include "framework/state/provider_subscription.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AsyncValueWidget;
class CommonSearchField;
class DialPad;
class HeldCallCard;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The candidates as painted rows of 52 px: the initial disc, the name over the presence line,
// and a round transfer button at the end. Only the rows on screen are painted; the scroll bar
// is always shown.
class TransferMemberRows : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowHeight = 52;

    explicit TransferMemberRows(std::function<void(const CompanyMember&)> onTransfer,
                                QWidget* parent = nullptr);

    void setMembers(QList<CompanyMember> members);
    void setPresences(QHash<QString, CallPresence> presences);
    const QList<CompanyMember>& members() const { return members_; }

    // The presence line of a member: its label and dot; an empty label for none.
    struct PresenceLine {
        QString label;
        QColor dot;
    };
    PresenceLine presenceLineOf(const CompanyMember& member) const;
    // Where a row's transfer button lies in the viewport (rows scrolled away give an empty
    // rectangle).
    QRect transferButtonRect(int row) const;
    // How many rows the last paint drew.
    int paintedRows() const { return paintedRows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRange();
    int rowAt(const QPoint& point) const;

    std::function<void(const CompanyMember&)> onTransfer_;
    QList<CompanyMember> members_;
    QHash<QString, CallPresence> presences_;
    int hoveredButton_ = -1;
    int paintedRows_ = 0;
};

// "Recents", the search field and the 109-px box of candidates.
class TransferRecipientList : public QWidget {
    Q_OBJECT
public:
    TransferRecipientList(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSearchField* searchField() const { return search_; }
    AsyncValueWidget* box() const { return box_; }
    // Null unless rows are shown.
    TransferMemberRows* rows() const { return rows_; }
    // Whether the presences are watched now.
    bool watchesPresences() const { return presences_.isActive(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void show(const AsyncValue<QList<CompanyMember>>& candidates);
    void watchPresences(bool watch);
    void retranslate();

    ProviderContainer& container_;
    QLabel* title_;
    CommonSearchField* search_;
    AsyncValueWidget* box_;
    QPointer<TransferMemberRows> rows_;
    ProviderSubscription presences_;
};

// The recipient picker: the held call, the recipient list and the dial pad in its transfer
// form. From 640 px of height the column is fixed and the pad shrinks to fit; below, the
// column scrolls. The list is one widget moved between the two, so a typed search survives.
// The desktop has no on-screen keyboard, so the pad is never left out for one.
class TransferPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedLayoutMinHeight = 640;

    TransferPickerView(ProviderContainer& container, const ActiveCall& call,
                       QWidget* parent = nullptr);
    void setCall(const ActiveCall& call);

    HeldCallCard* heldCallCard() const { return held_; }
    TransferRecipientList* recipientList() const { return list_; }
    DialPad* dialPad() const { return pad_; }
    bool isScrolling() const { return scrolling_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    void placePad(qreal scale);

    ProviderContainer& container_;
    HeldCallCard* held_;
    TransferRecipientList* list_;
    DialPad* pad_ = nullptr;
    QWidget* top_;
    QVBoxLayout* topColumn_;
    QScrollArea* scroll_;
    QWidget* page_;
    QVBoxLayout* pageColumn_;
    bool scrolling_ = false;
    bool arranged_ = false;
};

#pragma once

#include <QWidget>

class CommonCachedAvatar;
class MemberStatusPill;
class ProviderContainer;
class QLabel;
class QPainter;
class QVBoxLayout;
struct CompanyMember;

// A member's card in the card lists: avatar, name, e-mail and status pill, then the role
// and the last login's device and address, then the caller's action row when given.
// A list refills a card that left the screen for another member instead of building one.
class MemberListCard : public QWidget {
    Q_OBJECT
public:
    MemberListCard(ProviderContainer& container, const CompanyMember& member,
                   QWidget* actions = nullptr, QWidget* parent = nullptr);

    // Shows `member` as a card built for it would; the action row stays for the caller to
    // refill or replace.
    void setMember(const CompanyMember& member);
    // The action row, null for none.
    QWidget* actions() const { return actions_; }
    // Takes over `actions` in place of the row shown (deleted); null leaves the card without.
    void setActions(QWidget* actions);

    QString nameText() const;
    QString emailText() const;
    QString roleText() const;
    QString deviceText() const;
    CommonCachedAvatar* avatar() const { return avatar_; }

    // The bordered rounded surface of a member or bot card over all of `card`. Drawn from a
    // picture kept per size and colours: every card of a list shares one, and scrolling
    // draws no curves.
    static void paintFrame(QPainter& painter, const QWidget& card);
    MemberStatusPill* statusPill() const { return pill_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QVBoxLayout* column_ = nullptr;
    CommonCachedAvatar* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* email_ = nullptr;
    MemberStatusPill* pill_ = nullptr;
    QLabel* roleLabel_ = nullptr;
    QLabel* deviceLabel_ = nullptr;
    QLabel* role_ = nullptr;
    QLabel* device_ = nullptr;
    QWidget* actions_ = nullptr;
};

#pragma once

#include <QWidget>

class ProviderContainer;
class QLabel;
struct CompanyMember;

// A member's card in the card lists: avatar, name, e-mail and status pill, then the role
// and the last login's device and address, then the caller's action row when given.
class MemberListCard : public QWidget {
    Q_OBJECT
public:
    MemberListCard(ProviderContainer& container, const CompanyMember& member,
                   QWidget* actions = nullptr, QWidget* parent = nullptr);

    QString roleText() const;
    QString deviceText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* roleLabel_ = nullptr;
    QLabel* deviceLabel_ = nullptr;
    QLabel* role_ = nullptr;
    QLabel* device_ = nullptr;
};

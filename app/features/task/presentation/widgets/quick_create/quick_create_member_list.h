#pragma once

#include "features/member/domain/entities/company_member.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class CommonCachedAvatar;
class ProviderContainer;

// The member rows of the assignee menu and dialog, painted: a roster of thousands filters on
// every keystroke, so a row is a box of the list, not a widget. Each row shows an avatar,
// the name cut with an ellipsis and a check box (before the avatar with `checkFirst`); a
// click anywhere on a row reports its member.
class QuickCreateMemberList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    QuickCreateMemberList(ProviderContainer& container, qreal avatarRadius, bool checkFirst,
                          std::function<void(const CompanyMember&)> onTap,
                          QWidget* parent = nullptr);

    void setMembers(QList<CompanyMember> members, QSet<QString> ticked);
    void setTicked(QSet<QString> ticked);
    const QList<CompanyMember>& members() const { return members_; }
    bool isTicked(const QString& memberId) const { return ticked_.contains(memberId); }
    // The row of a member in the list's coordinates; empty when it is not listed.
    QRect rowRect(const QString& memberId) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CommonCachedAvatar* avatarFor(const CompanyMember& member);

    ProviderContainer& container_;
    qreal avatarRadius_;
    bool checkFirst_;
    std::function<void(const CompanyMember&)> onTap_;
    QList<CompanyMember> members_;
    QSet<QString> ticked_;
    // Made for the rows painted so far, one per member.
    QHash<QString, QPointer<CommonCachedAvatar>> avatars_;
    int hovered_ = -1;
};

#pragma once

#include <QWidget>

struct CompanyMember;

// The member's e-mail and phone as disabled fields, each only when it is not empty.
class MemberReadOnlyContactFields : public QWidget {
    Q_OBJECT
public:
    explicit MemberReadOnlyContactFields(const CompanyMember& member, QWidget* parent = nullptr);

    static bool hasContactData(const CompanyMember& member);
};

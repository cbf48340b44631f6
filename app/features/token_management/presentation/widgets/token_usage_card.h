#pragma once

#include "features/token_management/domain/entities/member_token_usage.h"

#include <QWidget>

#include <functional>

class ProviderContainer;

// Whether a member can be opened in the member sheet: unlimited, or a limit of at least 1.
bool memberHasTokenDetail(const MemberTokenUsage& member);

// A member of the mobile token list: avatar, number and name, e-mail, role and department,
// the compact meter, and "View Detail" when the member has detail. Only its button opens.
class TokenUsageCard : public QWidget {
    Q_OBJECT
public:
    TokenUsageCard(ProviderContainer& container, MemberTokenUsage member, int number,
                   std::function<void()> onOpen, QWidget* parent = nullptr);

    const MemberTokenUsage& member() const { return member_; }
    int number() const { return number_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MemberTokenUsage member_;
    int number_;
};

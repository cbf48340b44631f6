#pragma once

#include "common_widget/common_ink_well.h"

#include <functional>

class MenuElidedText;
class ProviderContainer;
class QHBoxLayout;

// The signed-in user: photo, name and a right chevron; at least 48 high. The user is the
// fetched profile when there is one, else the session's user.
class MenuUserRow : public CommonInkWell {
    Q_OBJECT
public:
    MenuUserRow(ProviderContainer& container, std::function<void()> onTap,
                QWidget* parent = nullptr);

    QString userName() const;

protected:
    MenuUserRow(ProviderContainer& container, std::function<void()> onTap, bool tinted,
                QWidget* parent);

private:
    void rebuild();

    ProviderContainer& container_;
    QHBoxLayout* row_;
    QWidget* avatar_ = nullptr;
    MenuElidedText* name_;
};

#pragma once

#include "features/conversation/presentation/chat/sheets/profile_quick_view_base.h"

class QVBoxLayout;

// The compact profile card of the avatar's hover pop-over: 200 px wide, the photo on top,
// then name, position and role pill, presence, and the personal-chat button.
class ProfileQuickViewCard : public ProfileQuickViewBase {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    // Reads the session's container.
    explicit ProfileQuickViewCard(ProfileQuickViewArgs args, QWidget* parent = nullptr);
    ProfileQuickViewCard(ProviderContainer* container, ProfileQuickViewArgs args,
                         QWidget* parent = nullptr);

    QString positionText() const { return facts().position; }
    QString roleLabelText() const { return facts().roleLabel; }

protected:
    void rebuild() override;

private:
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

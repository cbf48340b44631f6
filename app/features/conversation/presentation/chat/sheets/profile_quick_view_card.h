#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// Who a member is, as far as the chat knows: the name and the avatar (picture or letter).
struct ProfileQuickViewArgs {
    QString slug;
    bool isExternal = false;
    QString userId;
    QString name;
    std::optional<QString> avatar;
};

// The compact profile card of the avatar's hover popover.
class ProfileQuickViewCard : public QWidget {
    Q_OBJECT
public:
    explicit ProfileQuickViewCard(ProfileQuickViewArgs args, QWidget* parent = nullptr);

    const ProfileQuickViewArgs& args() const { return args_; }
    QString nameText() const;
    QString avatarLetter() const;

private:
    ProfileQuickViewArgs args_;
    QLabel* avatar_ = nullptr;
    QLabel* name_ = nullptr;
};

#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class CommonCachedAvatar;
class CommonInkWell;
class CommonTextField;
class ProfileTextButton;
class ProviderContainer;
class QLabel;

// The user's profile as opened for editing: name, e-mail and phone as given when opened.
struct ProfileEditFields {
    QString name;
    QString email;
    QString phone;
    std::optional<QString> photo;
};

// The desktop editor of the own profile: the photo (picked, uploaded and saved at once), the
// name (through the edit-name sheet), the e-mail and phone shown read-only, logout, and the
// way to the delete-account sheet.
class ProfileEditSidesheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "ProfileEditSidesheet";

    ProfileEditSidesheet(ProviderContainer& container, ProfileEditFields fields,
                         QWidget* parent = nullptr);

    // The sheet's record of the current name (it follows every rename made here).
    QString currentName() const;
    bool isUploading() const { return uploading_; }
    // The picked file shown in the avatar while and after it uploads; empty when none.
    QString pickedFile() const { return picked_; }
    CommonInkWell* cameraBadge() const { return camera_; }
    CommonInkWell* nameField() const { return nameWell_; }
    CommonTextField* emailField() const { return email_; }
    CommonTextField* phoneField() const { return phone_; }
    ProfileTextButton* logoutButton() const { return logout_; }
    ProfileTextButton* deleteAccountButton() const { return deleteAccount_; }
    QWidget* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void showAvatar();
    void showUploading();
    static QCoro::Task<void> pickImage(QPointer<ProfileEditSidesheet> sheet);
    static QCoro::Task<void> uploadPhoto(QPointer<ProfileEditSidesheet> sheet, QString file);
    static QCoro::Task<void> openEditName(QPointer<ProfileEditSidesheet> sheet);
    static QCoro::Task<void> handleLogout(QPointer<ProfileEditSidesheet> sheet);

    ProviderContainer& container_;
    ProfileEditFields fields_;
    QString picked_;
    bool uploading_ = false;
    QWidget* avatarHolder_ = nullptr;
    CommonCachedAvatar* avatar_ = nullptr;
    QLabel* pickedAvatar_ = nullptr;
    QWidget* uploadCover_ = nullptr;
    CommonInkWell* camera_ = nullptr;
    QLabel* bannerName_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    CommonInkWell* nameWell_ = nullptr;
    CommonTextField* name_ = nullptr;
    CommonTextField* email_ = nullptr;
    CommonTextField* phone_ = nullptr;
    QLabel* logoutTitle_ = nullptr;
    QLabel* logoutText_ = nullptr;
    ProfileTextButton* logout_ = nullptr;
    QLabel* dangerTitle_ = nullptr;
    QLabel* dangerText_ = nullptr;
    ProfileTextButton* deleteAccount_ = nullptr;
    QWidget* close_ = nullptr;
};

// Opens the sheet from the right: 30 % of the screen on desktop sizes, else the full width.
void showProfileEditSidesheet(QWidget* context, ProviderContainer& container,
                              ProfileEditFields fields);

#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class CommonTextField;
class ProfileTextButton;
class ProviderContainer;
class QLabel;

// What the profile tab's edit sheet is opened with.
struct MobileProfileEditFields {
    QString name;
    QString email;
    QString phone;
    QString role;
    std::optional<QString> photo;
};

// Edits the name and the photo of the own profile; the e-mail, phone and role are shown
// read-only (the profile update has no fields for them). Unsaved edits are guarded by a
// discard prompt.
class MobileProfileEditSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "MobileProfileEditSheet";

    MobileProfileEditSheet(ProviderContainer& container, MobileProfileEditFields fields,
                           std::function<void()> onSaved, QWidget* parent = nullptr);

    bool hasChanges() const { return hasChanges_; }
    QString pickedFile() const { return picked_; }
    CommonTextField* nameField() const { return name_; }
    CommonTextField* emailField() const { return email_; }
    CommonTextField* phoneField() const { return phone_; }
    CommonTextField* roleField() const { return role_; }
    ProfileTextButton* changePhotoButton() const { return changePhoto_; }
    // Shown only while a picked photo is there to drop.
    ProfileTextButton* removeButton() const { return remove_; }
    ProfileTextButton* discardButton() const { return discard_; }
    CommonButton* saveButton() const { return save_; }
    CommonInkWell* closeCross() const { return cross_; }

    // The sheet's close path: the discard prompt when there are changes.
    QCoro::Task<void> requestClose();
    // True when nothing would be lost, or the user chose "Discard" in the prompt.
    QCoro::Task<bool> askToLeave();

protected:
    void changeEvent(QEvent* event) override;

private:
    void onTextChanged();
    void refresh();
    void retranslate();
    void showPhoto();
    void discardChanges();
    static QCoro::Task<void> pickImage(QPointer<MobileProfileEditSheet> sheet);
    static QCoro::Task<void> handleSubmit(QPointer<MobileProfileEditSheet> sheet);

    ProviderContainer& container_;
    MobileProfileEditFields fields_;
    std::function<void()> onSaved_;
    QString picked_;
    bool hasChanges_ = false;
    bool closing_ = false;
    QLabel* title_ = nullptr;
    CommonInkWell* cross_ = nullptr;
    QWidget* photoHolder_ = nullptr;
    QWidget* storedPhoto_ = nullptr;
    QLabel* pickedPhoto_ = nullptr;
    CommonInkWell* camera_ = nullptr;
    ProfileTextButton* changePhoto_ = nullptr;
    QLabel* dot_ = nullptr;
    ProfileTextButton* remove_ = nullptr;
    QList<QLabel*> captions_;
    CommonTextField* name_ = nullptr;
    CommonTextField* email_ = nullptr;
    CommonTextField* phone_ = nullptr;
    CommonTextField* role_ = nullptr;
    ProfileTextButton* discard_ = nullptr;
    CommonButton* save_ = nullptr;
};

// 420 wide from the right on desktop sizes, the full width otherwise.
void showMobileProfileEditSheet(QWidget* context, ProviderContainer& container,
                                MobileProfileEditFields fields, std::function<void()> onSaved);

#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class CommonButton;
class CommonCheckBox;
class CommonTextField;
class ContactSheetHeader;
class ContactTownshipDropdown;
class PermissionWidgetRef;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
struct AddContactFormState;

// The side sheet that creates a client contact or edits one. Its input lives in
// addContactFormProvider; every way of closing it but a successful save goes through the
// close guard, so typed input is not lost without a question.
class ContactFormSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    // `editing` absent: create mode. `mobileLayout`: the screen was not of desktop size.
    ContactFormSideSheet(ProviderContainer& container, std::optional<Contact> editing,
                         bool mobileLayout, QWidget* parent = nullptr);
    ~ContactFormSideSheet() override;

    // Each completes when the sheet closes.
    static QCoro::Task<void> show(ProviderContainer& container, QWidget* context);
    static QCoro::Task<void> showEdit(ProviderContainer& container, QWidget* context,
                                      Contact contact);

    bool isEditMode() const { return editing_.has_value(); }
    ContactSheetHeader* header() const { return header_; }
    CommonTextField* nameField() const { return name_; }
    CommonTextField* phoneField() const { return phone_; }
    CommonTextField* socialIdField() const { return socialId_; }
    CommonTextField* emailField() const { return email_; }
    CommonTextField* companyField() const { return company_; }
    CommonTextField* addressField() const { return address_; }
    const QList<CommonTextField*>& secondaryFields() const { return secondary_; }
    ContactTownshipDropdown* township() const { return township_; }
    // Null without the sharing right.
    CommonCheckBox* shareBox() const { return share_; }
    QLabel* phoneOrEmailNote() const { return note_; }
    CommonButton* saveButton() const { return save_; }
    QWidget* searchAction() const { return search_; }

    void addSecondaryPhone();
    // Removes the field where it stands now; the other fields keep their texts.
    void removeSecondaryPhone(CommonTextField* field);
    QCoro::Task<void> saveContact();

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;

private:
    const AddContactFormState& form() const;
    CommonTextField* addField(const QString& label, const QString& icon, const QString& name);
    CommonTextField* makeSecondaryField(const QString& text);
    void seed();
    void refresh();
    void refreshShare();

    ProviderContainer& container_;
    std::optional<Contact> editing_;
    bool mobileLayout_;
    bool seeded_ = false;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    ContactSheetHeader* header_ = nullptr;
    QWidget* search_ = nullptr;
    QVBoxLayout* fields_ = nullptr;
    QVBoxLayout* secondaryColumn_ = nullptr;
    CommonTextField* name_ = nullptr;
    CommonTextField* phone_ = nullptr;
    CommonTextField* socialId_ = nullptr;
    CommonTextField* email_ = nullptr;
    CommonTextField* company_ = nullptr;
    CommonTextField* address_ = nullptr;
    QList<CommonTextField*> secondary_;
    QLabel* note_ = nullptr;
    ContactTownshipDropdown* township_ = nullptr;
    CommonCheckBox* share_ = nullptr;
    QWidget* shareRow_ = nullptr;
    CommonButton* save_ = nullptr;
};

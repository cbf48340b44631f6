#pragma once

#include "features/business_infra/domain/entities/business_card.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonCheckBox;
class CommonDatePicker;
class CommonSelectDropdown;
class CommonTextField;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// One entity of the form: its name, category and the fields of that category. Every change
// reports the whole entity with all twelve texts as typed, so switching the category hides
// fields without losing them.
class BusinessEntityRowEditor : public QFrame {
    Q_OBJECT
public:
    BusinessEntityRowEditor(const BusinessEntity& entity,
                            std::function<void(const BusinessEntity&)> onChanged,
                            std::function<void()> onRemove, QWidget* parent = nullptr);

    // The row's text field with that label ("Domain", "Entity Name", …).
    CommonTextField* field(const QString& key) const;
    CommonSelectDropdown* categoryDropdown() const { return category_; }
    CommonSelectDropdown* platformDropdown() const { return platform_; }
    CommonDatePicker* releaseDatePicker() const { return release_; }
    CommonDatePicker* targetDatePicker() const { return target_; }
    const BusinessEntity& entity() const { return entity_; }
    void chooseCategory(EntityCategory category);
    void setCallbacks(std::function<void(const BusinessEntity&)> onChanged,
                      std::function<void()> onRemove);
    void remove();

private:
    void emitChange();
    void showCategory();

    BusinessEntity entity_;
    std::function<void(const BusinessEntity&)> onChanged_;
    std::function<void()> onRemove_;
    QList<QPair<QString, CommonTextField*>> fields_;
    CommonSelectDropdown* category_ = nullptr;
    CommonSelectDropdown* platform_ = nullptr;
    CommonDatePicker* release_ = nullptr;
    CommonDatePicker* target_ = nullptr;
    QWidget* server_ = nullptr;
    QWidget* software_ = nullptr;
    QWidget* business_ = nullptr;
};

// The side sheet that creates or edits one card. Its edits live in businessCardFormProvider,
// seeded after the first frame; saving hands the card to the canvas and closes the sheet.
// Closing any other way discards the edits without asking.
class BusinessCardFormSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 560;

    BusinessCardFormSideSheet(ProviderContainer& container, BusinessCard card, bool isCreate,
                              QWidget* parent = nullptr);
    ~BusinessCardFormSideSheet() override;

    // Completes when the sheet closes.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, BusinessCard card,
                                  bool isCreate = false);

    bool isSeeded() const;
    CommonTextField* nameField() const { return name_; }
    CommonTextField* picField() const { return pic_; }
    CommonTextField* ownershipDescField() const { return ownershipDesc_; }
    CommonTextField* ownerField() const { return owner_; }
    CommonTextField* contactField() const { return contact_; }
    CommonTextField* contractField() const { return contract_; }
    CommonSelectDropdown* ownershipDropdown() const { return ownership_; }
    CommonDatePicker* expiryPicker() const { return expiry_; }
    CommonDatePicker* reminderPicker() const { return reminder_; }
    CommonCheckBox* autoRenewBox() const { return autoRenew_; }
    CommonButton* saveButton() const { return save_; }
    QLabel* contactError() const { return contactError_; }
    const QList<BusinessEntityRowEditor*>& entityRows() const { return rows_; }
    void addEntity();
    void removeEntityRow(int index);
    void save();

private:
    void seed();
    void refresh();
    void syncRows();
    BusinessEntityRowEditor* makeRow(const BusinessEntity& entity);

    ProviderContainer& container_;
    BusinessCard card_;
    bool isCreate_;
    QStackedWidget* stack_ = nullptr;
    CommonTextField* name_ = nullptr;
    CommonSelectDropdown* ownership_ = nullptr;
    CommonTextField* pic_ = nullptr;
    CommonTextField* ownershipDesc_ = nullptr;
    CommonTextField* owner_ = nullptr;
    CommonTextField* contact_ = nullptr;
    QLabel* contactError_ = nullptr;
    CommonTextField* contract_ = nullptr;
    CommonDatePicker* expiry_ = nullptr;
    CommonDatePicker* reminder_ = nullptr;
    CommonCheckBox* autoRenew_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    QList<BusinessEntityRowEditor*> rows_;
    CommonButton* save_ = nullptr;
};

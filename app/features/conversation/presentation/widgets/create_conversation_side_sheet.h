#pragma once

#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The form that starts a new group: its name, whether outsiders may be invited and, where
// the company allows it, whether the owner joins. The page's callback creates it.
class CreateConversationSideSheet : public QWidget {
    Q_OBJECT
public:
    CreateConversationSideSheet(ProviderContainer& container, CreateConversationCallback create,
                                bool desktop, QWidget* parent = nullptr);
    ~CreateConversationSideSheet() override;

    // Completes when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  CreateConversationCallback create);

    QLineEdit* nameField() const { return name_; }
    QCheckBox* externalBox() const { return external_; }
    // Null when the box is not offered.
    QCheckBox* addOwnerBox() const { return addOwner_; }
    CommonButton* createButton() const { return create_; }
    QToolButton* closeButton() const { return close_; }
    // The validation text under the field; empty when none shows.
    QString errorText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();
    QCoro::Task<void> handleCreate();

    ProviderContainer& container_;
    CreateConversationCallback createCallback_;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* error_ = nullptr;
    QCheckBox* external_ = nullptr;
    QCheckBox* addOwner_ = nullptr;
    CommonButton* create_ = nullptr;
};

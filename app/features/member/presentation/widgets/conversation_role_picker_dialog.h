#pragma once

#include "common_widget/dialogs/dialog_frame.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class CommonSelectDropdown;
class ProviderContainer;
class QLabel;

struct ConversationRolePickerOptions {
    QString title;
    QString confirmLabel;
    // The text under the title for the selected role key (none: nothing selected).
    std::function<QString(const std::optional<QString>&)> description;
    // Selected when the dialog opens.
    std::optional<QString> initialRole;
    // The member's present role: confirming it again is not offered.
    std::optional<QString> currentRole;
};

// Picks a conversation role among those the server offers. Confirm is enabled while a role
// is selected that differs from the present one. A failed role list toasts its reason and
// leaves no options.
class ConversationRolePickerDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    ConversationRolePickerDialog(ProviderContainer& container,
                                 ConversationRolePickerOptions options, QWidget* parent = nullptr);
    ~ConversationRolePickerDialog() override;

    // The chosen role key; none when the dialog is closed by its cross or dismissed.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, ProviderContainer& container,
                                                    ConversationRolePickerOptions options);

    CommonSelectDropdown* roleField() const { return field_; }
    CommonButton* confirmButton() const { return confirm_; }
    CommonInkWell* closeCross() const { return cross_; }
    QString descriptionText() const;
    std::optional<QString> selection() const;
    // Selects the option with that value, as picking it from the menu does.
    void choose(const QString& value);

private:
    void refresh();

    ProviderContainer& container_;
    ConversationRolePickerOptions options_;
    QLabel* description_ = nullptr;
    CommonSelectDropdown* field_ = nullptr;
    CommonButton* confirm_ = nullptr;
    CommonInkWell* cross_ = nullptr;
    bool failureShown_ = false;
};

#pragma once

#include "features/signature/domain/entities/signature.h"
#include "shared/composer_close/composer_close_mixin.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppFloatingCloseButton;
class CommonButton;
class CreateSignatureNotifier;
class ProviderContainer;
class QLabel;
class SignatureEditorFields;
struct CreateSignatureState;

// Creates a template, or edits `existing`: a name and a rich-text body. It cannot be popped
// directly: every way of closing goes through the close guard.
class CreateSignatureSideSheet : public QWidget, public ComposerCloseMixin {
    Q_OBJECT
public:
    static constexpr int desktopEditorHeight = 260;

    // `desktop`: laid out for desktop sizes (the editing area 260 high).
    CreateSignatureSideSheet(ProviderContainer& container, std::optional<Signature> existing,
                             bool desktop, QWidget* parent = nullptr);
    ~CreateSignatureSideSheet() override;

    QLabel* titleLabel() const { return title_; }
    SignatureEditorFields* fields() const { return fields_; }
    CommonButton* submitButton() const { return submit_; }
    AppFloatingCloseButton* closeButton() const { return close_; }

protected:
    bool isMutating() const override;
    bool canSave() const override;
    bool hasChanges() const override;
    bool canCommit() const override;
    ClosePromptTexts closePrompt() const override;
    std::optional<ClosePromptTexts> blockedClosePrompt() const override;
    QCoro::Task<void> onSave() override;
    void changeEvent(QEvent* event) override;

private:
    CreateSignatureNotifier& notifier() const;
    const CreateSignatureState& state() const;
    void react(const CreateSignatureState& state);
    void loadAfterFirstFrame();
    void syncDocument();
    void retranslate();

    ProviderContainer& container_;
    std::optional<Signature> existing_;
    QLabel* title_ = nullptr;
    AppFloatingCloseButton* close_ = nullptr;
    SignatureEditorFields* fields_ = nullptr;
    CommonButton* submit_ = nullptr;
    std::optional<QString> shownError_;
    bool closing_ = false;
};

// Opens the sheet (at the right on desktop sizes, from the bottom otherwise); completes when
// it closes.
QCoro::Task<void> showCreateSignatureSideSheet(QWidget* context, ProviderContainer& container,
                                               std::optional<Signature> existing = std::nullopt);

#pragma once

#include "features/signature/domain/entities/signature.h"

#include <QWidget>

class CommonButton;
class CreateSignatureNotifier;
class ProviderContainer;
class QLabel;
class SignatureEditorFields;
struct CreateSignatureState;

// The selected template's editor beside the list on desktop sizes. Showing another template
// (another id) re-seeds it and drops unsaved edits without a prompt; the same id leaves the
// editor alone. It has no close guard.
class SignatureConfigurationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int editorHeight = 250;

    SignatureConfigurationPanel(ProviderContainer& container, Signature signature,
                                QWidget* parent = nullptr);
    ~SignatureConfigurationPanel() override;

    void setSignature(const Signature& signature);
    const Signature& signature() const { return signature_; }

    SignatureEditorFields* fields() const { return fields_; }
    CommonButton* updateButton() const { return update_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    CreateSignatureNotifier& notifier() const;
    void react(const CreateSignatureState& state);
    void loadAfterFrame();
    void syncDocument();
    void retranslate();

    ProviderContainer& container_;
    Signature signature_;
    QLabel* title_ = nullptr;
    SignatureEditorFields* fields_ = nullptr;
    CommonButton* update_ = nullptr;
    std::optional<QString> shownError_;
};

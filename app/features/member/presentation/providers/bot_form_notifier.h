#pragma once

#include "features/member/domain/entities/company_bot.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class BotRepository;
class PickSingleGalleryImageUseCase;
class TolvikUploadProbe;

struct BotFormValues {
    QString name;
    QString description;
    QString url;
    QString secretCode;

    BotFormValues trimmed() const {
        return {name.trimmed(), description.trimmed(), url.trimmed(), secretCode.trimmed()};
    }
    bool operator==(const BotFormValues&) const = default;
};

struct BotFormState {
    // None while a new bot is being created.
    std::optional<QString> botId;
    BotFormValues initial;
    BotFormValues values;
    std::optional<QString> existingProfile;
    bool hasExistingSecret = false;
    // A newly picked picture, shown before and while it uploads.
    std::optional<QString> previewPath;
    std::optional<QString> pendingUploadId;
    bool isUploadingPhoto = false;
    bool isSubmitting = false;
    std::optional<QString> error;
    // Issued once by a create; lives only here, for the key dialog.
    std::optional<QString> createdApiKey;

    bool isValid() const { return !values.name.trimmed().isEmpty(); }
    bool hasChanges() const {
        return values.trimmed() != initial.trimmed() || pendingUploadId.has_value();
    }
    bool canSubmit() const {
        return isValid() && !isUploadingPhoto && !isSubmitting && (!botId || hasChanges());
    }
    bool operator==(const BotFormState&) const = default;
};

// The create and edit form of one bot. Nothing here logs a secret code or an API key.
class BotFormNotifier : public Notifier<BotFormState> {
public:
    static constexpr char logName[] = "BotFormNotifier";

    // Without a bot: an empty create form.
    void seed(const std::optional<CompanyBot>& bot);
    void setName(const QString& text);
    void setDescription(const QString& text);
    void setUrl(const QString& text);
    void setSecretCode(const QString& text);
    void clearError();
    // Picks a picture and uploads it at once; `pickFailureText` is shown when picking fails.
    QCoro::Task<void> pickAndUploadAvatar(QString pickFailureText);
    // Creates or updates; true on success.
    QCoro::Task<bool> submit();

protected:
    BotFormState build(Ref& ref) override;

private:
    QCoro::Task<bool> create();
    QCoro::Task<bool> update();
    void setValues(BotFormValues values);

    std::shared_ptr<BotRepository> repository_;
    std::shared_ptr<PickSingleGalleryImageUseCase> pick_;
};
// Auto-disposed, one form at a time: it goes, with any key it held, when its sheet closes.
extern const NotifierProvider<BotFormNotifier> botFormProvider;

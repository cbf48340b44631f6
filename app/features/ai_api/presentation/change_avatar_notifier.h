#pragma once

#include "features/ai_api/domain/entities/bot_behavior.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QString>

#include <optional>

enum class AvatarSource { predefined, custom };

// The last failure of the avatar sheet, until shown.
struct AvatarError {
    enum class Kind { pickFailed, uploadFailed };
    Kind kind = Kind::pickFailed;
    // The upload's failure message.
    QString message;

    static AvatarError pickFailed() { return {Kind::pickFailed, {}}; }
    static AvatarError uploadFailed(QString message) { return {Kind::uploadFailed, message}; }
    bool operator==(const AvatarError&) const = default;
};

// The key of one avatar sheet's choice.
struct ChangeAvatarArgs {
    std::optional<QString> currentPath;
    std::optional<QString> currentId;
    std::optional<BotProfileType> profileType;

    bool operator==(const ChangeAvatarArgs&) const = default;
};

inline size_t qHash(const ChangeAvatarArgs& args, size_t seed = 0) {
    return qHashMulti(seed, args.currentPath.value_or(QString()), args.currentPath.has_value(),
                      args.currentId.value_or(QString()), args.currentId.has_value(),
                      args.profileType ? int(*args.profileType) : -1);
}

struct ChangeAvatarState {
    std::optional<QString> customPath;
    std::optional<QString> customId;
    std::optional<QString> predefinedId;
    std::optional<QString> predefinedUrl;
    std::optional<AvatarSource> activeSource;
    bool isUploading = false;
    std::optional<AvatarError> error;
    std::optional<QString> initialId;
    std::optional<BotProfileType> initialProfileType;
    // The one local file this sheet may draw: the path the picker returned here.
    std::optional<QString> pickedLocalPath;

    // The id of the active choice.
    std::optional<QString> chosenId() const;
    bool hasChanges() const;
    bool canUpdate() const { return hasChanges() && !isUploading; }

    bool operator==(const ChangeAvatarState&) const = default;
};

// What the avatar sheet hands back.
struct ChangeAvatarResult {
    QString id;
    BotProfileType profileType = BotProfileType::avatar;
    // Empty when unknown.
    QString path;

    bool operator==(const ChangeAvatarResult&) const = default;
};

// The choice of one avatar sheet: a predefined avatar, or a picked image uploaded as
// "bot_behavior_profile". Results that arrive after the sheet closed are dropped.
class ChangeAvatarNotifier : public Notifier<ChangeAvatarState> {
public:
    static constexpr char logName[] = "ChangeAvatarNotifier";

    explicit ChangeAvatarNotifier(ChangeAvatarArgs args) : args_(std::move(args)) {}

    void selectPredefined(const QString& url, const QString& id);
    QCoro::Task<void> pickAndUploadCustom();
    void clearError();

protected:
    ChangeAvatarState build(Ref& ref) override;

private:
    ChangeAvatarArgs args_;
};

extern const NotifierProviderFamily<ChangeAvatarNotifier, ChangeAvatarArgs> changeAvatarProvider;

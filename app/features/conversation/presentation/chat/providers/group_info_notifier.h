#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/uploaded_file.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// One group conversation's picture and name as last changed from this client, and the
// progress and outcome of those changes.
struct GroupInfoState {
    bool isUploadingPhoto = false;
    bool isUpdatingName = false;
    std::optional<QString> photoError;
    std::optional<QString> nameError;
    bool lastPhotoUploadSuccess = false;
    bool lastNameUpdateSuccess = false;
    std::optional<QString> currentName;
    std::optional<QString> currentPhotoUrl;

    bool operator==(const GroupInfoState&) const = default;
};

// Changes a group's picture (upload, then link to the conversation) and its name. Each
// success bumps the conversation list refresh signal; each change first clears its own
// outcome, so every attempt reports once.
class GroupInfoNotifier : public Notifier<GroupInfoState> {
public:
    static constexpr char logName[] = "GroupInfoNotifier";
    static constexpr char uploadBusy[] = "upload already in progress";

    explicit GroupInfoNotifier(QString slug) : slug_(std::move(slug)) {}

    // Sets the name and picture only while both are still none.
    void initialize(const QString& name, const std::optional<QString>& photo);
    QCoro::Task<Result<UploadedFile>> uploadPhoto(QString filePath, QString conversationId);
    // Ignored while a rename runs.
    QCoro::Task<void> updateName(QString name);

protected:
    GroupInfoState build(Ref&) override { return {}; }

private:
    void bumpConversationLists();

    QString slug_;
};

// Kept for the session, keyed by conversation slug: reopening a sheet shows what this
// client last changed.
extern const NotifierProviderFamily<GroupInfoNotifier, QString> groupInfoProvider;

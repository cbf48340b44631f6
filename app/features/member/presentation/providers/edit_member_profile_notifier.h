#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class MemberRepository;
class PickSingleGalleryImageUseCase;

struct EditMemberProfileState {
    bool isLoading = false;
    std::optional<QString> error;
    // As last saved on the server.
    QString baselineName;
    QString name;
    std::optional<QString> baselineRoleId;
    std::optional<QString> selectedRoleId;
    // A photo uploaded and not yet saved to the profile.
    std::optional<QString> pendingUploadId;
    std::optional<QString> previewPath;
    bool isUploadingPhoto = false;

    bool hasNameChange() const { return name.trimmed() != baselineName.trimmed(); }
    bool hasAvatarChange() const { return pendingUploadId && !pendingUploadId->isEmpty(); }
    // Clearing the position is no change: the sheet cannot take a role away.
    bool hasRoleChange() const { return selectedRoleId && selectedRoleId != baselineRoleId; }
    bool hasChanges() const { return hasNameChange() || hasAvatarChange() || hasRoleChange(); }
    bool canSubmit() const {
        return hasChanges() && !name.trimmed().isEmpty() && !isLoading && !isUploadingPhoto;
    }
    bool operator==(const EditMemberProfileState&) const = default;
};

// The edit-profile sheet's form: a picked photo is uploaded at once; "Update" saves the
// profile, then the role, one after the other, and what was saved becomes the new baseline.
class EditMemberProfileNotifier : public Notifier<EditMemberProfileState> {
public:
    static constexpr char logName[] = "EditMemberProfileNotifier";

    void seed(const QString& name, const std::optional<QString>& roleId);
    void selectRole(const QString& roleId);
    void clearSelectedRole();
    void stageName(const QString& name);
    QCoro::Task<void> pickAndUploadPhoto(QString pickFailureText, QString memberId);
    // True when every staged change was saved.
    QCoro::Task<bool> submit(QString memberId);
    void clearError();

protected:
    EditMemberProfileState build(Ref& ref) override;

private:
    void update(const std::function<void(EditMemberProfileState&)>& change);

    std::shared_ptr<MemberRepository> repository_;
    std::shared_ptr<PickSingleGalleryImageUseCase> pick_;
    bool picking_ = false;
};
// Auto-disposed, one for the open sheet.
extern const NotifierProvider<EditMemberProfileNotifier> editMemberProfileProvider;

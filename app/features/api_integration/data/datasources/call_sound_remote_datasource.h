#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/api_integration/domain/entities/call_sound.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// The "/call-sounds" calls and the preview files. Every call completes with a Result and
// never throws; log lines carry names, counts and content types, never file contents.
class CallSoundRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "CallSoundRemoteDatasource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr char previewFolderName[] = "call_sounds";

    // `temporaryFolder` gives the private temporary folder (empty when there is none); by
    // default appTemporaryDirectory().
    explicit CallSoundRemoteDatasource(BaseAPIService& service,
                                       std::function<QString()> temporaryFolder = {});

    QCoro::Task<Result<QList<CallSound>>> getSounds();
    QCoro::Task<Result<CallSound>> uploadSound(PbxAudioFile file, QString name);
    QCoro::Task<Result<void>> removeSound(QString name);
    // Downloads afresh into the preview folder; the path of the preview.
    QCoro::Task<Result<QString>> downloadSound(QString name);
    void clearDownloads();

    // The preview folder, or empty when there is no private temporary folder.
    QString previewFolder() const;

private:
    std::function<QString()> temporaryFolder_;
};

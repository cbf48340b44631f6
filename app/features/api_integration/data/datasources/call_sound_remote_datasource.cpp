/*
 * Lists, uploads and removes call sounds, and downloads a sound into a preview file on disk. The
 * first three pass a send and a read lambda to remoteCall; the download has its own try and catch,
 * because it must also name its file and clean up after a fault. The download and clearDownloads
 * both ask previewFolder for the place of the previews, and it calls the function given at
 * construction anew each time.
 */
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "client/stack_trace.h"
#include "core/constants/api_constants.h"
#include "core/logging/exception_text.h"
#include "core/types/json_fields.h"
#include "features/api_integration/data/models/call_sound_model.h"
#include "shared/data_directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace {

constexpr RemoteCallLog kCallSoundCall{.log = devLoggerOf<CallSoundRemoteDatasource>(),
                                       .refused = "{call} error: {message}",
                                       .caught = "{call} error: {message}"};
constexpr DevLogger kCallSoundLog = kCallSoundCall.log;
constexpr char kCallSoundsPath[] = "/call-sounds";

// The reply body as an object; an empty body has no members, any other kind fails.
QJsonObject callSoundReply(const HttpResponse& response) {
    if (response.data.isNull() || response.data.isUndefined()) {
        return QJsonObject();
    }
    if (!response.data.isObject()) {
        throw JsonShapeError("the call sounds reply is not an object");
    }
    return response.data.toObject();
}

// Logs the exception being handled together with a stack trace. Call it only inside a catch block,
// since std::current_exception() is null elsewhere. It serves the clean-up steps, whose faults are
// logged and not passed on to the caller.
void logCallSoundFault(const char* what) {
    const std::exception_ptr error = std::current_exception();
    kCallSoundLog(QString::fromLatin1(what) + ": " + exceptionText(error) + "\n" +
                  faultwick::StackTrace::current().text());
}

} // namespace

CallSoundRemoteDatasource::CallSoundRemoteDatasource(BaseAPIService& service,
                                                     std::function<QString()> temporaryFolder)
    : BaseAPIRepo(service), temporaryFolder_(std::move(temporaryFolder)) {
    // Calling an empty std::function throws std::bad_function_call, so the default is put in place
    // here, before previewFolder can call it.
    if (!temporaryFolder_) {
        temporaryFolder_ = [] { return appTemporaryDirectory(); };
    }
}

QString CallSoundRemoteDatasource::previewFolder() const {
    const QString base = temporaryFolder_();
    // An empty base must stay empty: joined like the others it would give "/call_sounds", a folder
    // at the root of the file system. A base of "/tmp/app" gives "/tmp/app/call_sounds".
    return base.isEmpty() ? QString() : base + "/" + QLatin1String(previewFolderName);
}

QCoro::Task<Result<QList<CallSound>>> CallSoundRemoteDatasource::getSounds() {
    RemoteSend send = [this] { return get(QString::fromLatin1(kCallSoundsPath)); };
    RemoteRead<QList<CallSound>> read = [](const HttpResponse& response) {
        const QJsonArray rows =
            json_fields::strictArray(callSoundReply(response), QStringLiteral("data"))
                .value_or(QJsonArray());
        QList<CallSound> sounds;
        for (const QJsonObject& row : json_fields::objectElements(rows)) {
            CallSound sound = CallSoundModel::fromJson(row).toEntity();
            // Sounds are removed and downloaded by name, so a row without one could not be
            // addressed.
            if (!sound.name.isEmpty()) {
                sounds.append(std::move(sound));
            }
        }
        kCallSoundLog(QStringLiteral("Call sounds fetched: ") + QString::number(sounds.size()));
        return sounds;
    };
    QCoro::Task<Result<QList<CallSound>>> call = remoteCall<QList<CallSound>>(
        kCallSoundCall, QStringLiteral("Fetch call sounds"), std::move(send), statusSuccessful,
        Refusal(unexpectedErrorKey), std::move(read));
    const Result<QList<CallSound>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<CallSound>> CallSoundRemoteDatasource::uploadSound(PbxAudioFile file,
                                                                      QString name) {
    // Only the path goes into the send, not the contents, so the file has to stay in place until
    // the upload is done.
    const QString path = file.path;
    RemoteSend send = [this, path, name] {
        return uploadFile(path, QVariantMap{{QStringLiteral("name"), name}});
    };
    RemoteRead<CallSound> read = [name](const HttpResponse& response) {
        const QJsonValue data = callSoundReply(response).value(QStringLiteral("data"));
        // An accepted status is not enough for an upload: the reply must also describe the stored
        // sound under "data", or it is refused.
        if (!data.isObject()) {
            throw RefusedReply{QString::fromLatin1(unexpectedErrorKey),
                               "{call}: no data in response"};
        }
        CallSound sound = CallSoundModel::fromJson(data.toObject()).toEntity();
        // The log shows the name that was asked for; the returned sound carries the name from the
        // reply.
        kCallSoundLog(QStringLiteral("Call sound uploaded: ") + name);
        return sound;
    };
    QCoro::Task<Result<CallSound>> call =
        remoteCall<CallSound>(kCallSoundCall, QStringLiteral("Upload call sound"), std::move(send),
                              statusSuccessful, Refusal(unexpectedErrorKey), std::move(read));
    const Result<CallSound> result = co_await call;
    co_return result;
}

QCoro::Task<Result<void>> CallSoundRemoteDatasource::removeSound(QString name) {
    // The path is built inside the send: a name the encoder refuses fails this call only.
    RemoteSend send = [this, name] { return deleteRequest(ApiConstants::callSoundByName(name)); };
    // The reply body is not looked at, so a removal needs no more than an accepted status.
    RemoteRead<void> read = [name](const HttpResponse&) {
        kCallSoundLog(QStringLiteral("Call sound removed: ") + name);
    };
    QCoro::Task<Result<void>> call =
        remoteCall<void>(kCallSoundCall, QStringLiteral("Remove call sound"), std::move(send),
                         statusSuccessful, Refusal(unexpectedErrorKey), std::move(read));
    const Result<void> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QString>> CallSoundRemoteDatasource::downloadSound(QString name) {
    // Declared outside the try so that the catch can see it. It stays empty until the file name is
    // known, which tells the catch that there is nothing to delete yet.
    QString base;
    try {
        const QString folder = previewFolder();
        if (folder.isEmpty()) {
            // Thrown, not returned, so that this case ends in the catch below and becomes a
            // Failure like the rest.
            throw std::runtime_error("there is no private temporary folder for previews");
        }
        // Built before the folder is made: if this throws, nothing on disk has been touched.
        const QString path = ApiConstants::callSoundAudio(name);
        if (!QDir().mkpath(folder)) {
            throw std::runtime_error("cannot make the preview folder");
        }
        // The name becomes part of a path on disk, so its encoded form is used; a raw "a/b" would
        // point into a subfolder "a".
        const QString fileName = ApiConstants::encodeSegment(name);
        // A preview is always fetched afresh: a part left by an earlier try is not resumed.
        QFile::remove(folder + "/" + fileName + QLatin1String(partSuffix));
        // The results of both removals are ignored, because QFile::remove also returns false when
        // there is no such file, which is the normal case here.
        QFile::remove(folder + "/" + fileName + QLatin1String(entityTagSuffix));
        base = folder + "/" + fileName;
        QCoro::Task<HttpResponse> download = downloadToFile(path, base);
        const HttpResponse response = co_await download;
        const QString contentType = QString::fromLatin1(response.header("Content-Type"));
        // The type is known only once the reply is in, so the download first lands in a file
        // without an extension. "audio/mpeg" then gives ".mp3"; anything else, such as
        // "audio/x-wav" or an empty type, gives ".wav". The match is case-sensitive.
        const bool mp3 = contentType.contains(QLatin1String("mpeg")) ||
                         contentType.contains(QLatin1String("mp3"));
        const QString preview = base + (mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav"));
        // QFile::rename does not overwrite, so an earlier preview of the same sound has to go
        // first; otherwise a second download would fail at the rename.
        QFile::remove(preview);
        if (!QFile::rename(base, preview)) {
            throw std::runtime_error("cannot name the preview file");
        }
        kCallSoundLog(QStringLiteral("Call sound downloaded: ") + name + " (" + contentType + ")");
        co_return Success<QString>{preview};
    } catch (...) {
        // Describes the fault of the download itself; faults in the clean-up below are logged and
        // do not replace it.
        const Failure failure =
            caughtFailure(kCallSoundCall, QStringLiteral("Download call sound"));
        if (!base.isEmpty()) {
            // After a failed rename the whole download still lies at `base`, hence the third name.
            for (const QString& left :
                 {base + QLatin1String(partSuffix), base + QLatin1String(entityTagSuffix), base}) {
                // Each file has its own try, so one that cannot be deleted does not keep the
                // others from being removed.
                try {
                    if (QFileInfo::exists(left) && !QFile::remove(left)) {
                        throw std::runtime_error("cannot delete " + left.toStdString());
                    }
                } catch (...) {
                    logCallSoundFault("Delete partial preview failed");
                }
            }
        }
        co_return failure;
    }
}

// Deletes the preview folder with everything in it, so paths handed out by downloadSound stop
// being valid; the next download makes the folder again. A missing folder counts as done, and a
// fault is logged without the caller being told.
void CallSoundRemoteDatasource::clearDownloads() {
    try {
        const QString folder = previewFolder();
        if (!folder.isEmpty() && QFileInfo::exists(folder) && !QDir(folder).removeRecursively()) {
            throw std::runtime_error("cannot delete the preview folder");
        }
    } catch (...) {
        logCallSoundFault("Clear call sound previews failed");
    }
}

#pragma once

#include "common_widget/composer/composer_attachment_picker.h"
#include "utils/files/file_picker.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// A file picker whose answers the test sets; each answer may wait for virtual time.
class ComposerFakeFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    QCoro::Task<QStringList> pickImages() override {
        ++imagePicks;
        if (answerAfterMs > 0) {
            auto wait = delay(*time, answerAfterMs);
            co_await wait;
        }
        // co_return of a member would move it out (QCoro 0.8).
        const QStringList answer = images;
        co_return answer;
    }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList) override {
        ++filePicks;
        const QList<PickedFile> answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }

    QStringList images;
    QList<PickedFile> files;
    int imagePicks = 0;
    int filePicks = 0;
    VirtualTimeSource* time = nullptr;
    std::int64_t answerAfterMs = 0;
};

// One handed-over file as the callback saw it.
struct HandedOver {
    QString path;
    QString name;
    std::optional<qint64> size;
    FileSource source;
    bool operator==(const HandedOver&) const = default;
};

// Records every call and keeps each upload running until `finishMs` of virtual time.
struct UploadRecorder {
    ComposerAttachmentPicker::OnAddAttachment callback(VirtualTimeSource& time,
                                                       std::int64_t finishMs) {
        // The lambda only starts the coroutine: the picker drops its copy of the
        // callback while uploads still run.
        return [this, &time, finishMs](QString path, QString name, std::optional<qint64> size,
                                       FileSource source) {
            calls.append({path, name, size, source});
            return upload(this, &time, finishMs);
        };
    }
    static QCoro::Task<void> upload(UploadRecorder* self, VirtualTimeSource* time,
                                    std::int64_t finishMs) {
        auto wait = delay(*time, finishMs);
        co_await wait;
        ++self->finished;
    }
    QList<HandedOver> calls;
    int finished = 0;
};

inline QString writeSizedFile(const QTemporaryDir& dir, const QString& name, int bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray(bytes, 'x'));
    }
    return path;
}

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// Collects, while it lives, the Qt messages (qDebug, qWarning …) that contain `marker`, from
// whatever thread they come; every message still reaches the handler before it.
class QtMessageCapture {
public:
    explicit QtMessageCapture(QString marker) : marker_(std::move(marker)) {
        instance_ = this;
        previous_ = qInstallMessageHandler(&QtMessageCapture::handle);
    }
    ~QtMessageCapture() {
        qInstallMessageHandler(previous_);
        instance_ = nullptr;
    }
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    QStringList lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (instance_ && message.contains(instance_->marker_)) {
            std::lock_guard lock(instance_->mutex_);
            instance_->lines_.append(message);
        }
        if (previous_) {
            previous_(type, context, message);
        }
    }

    static inline QtMessageCapture* instance_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    const QString marker_;
    mutable std::mutex mutex_;
    QStringList lines_;
};

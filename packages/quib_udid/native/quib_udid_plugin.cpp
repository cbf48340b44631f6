#include "quib_udid_plugin.h"

#include "system_info.h"
#include "udid_file.h"
#include "udid_keychain.h"

#include "framework/channels/method_channel.h"
#include "framework/channels/plugin_registrar.h"

#include <QStringDecoder>

#include <openssl/evp.h>

namespace {

// Empty data and bytes that are not UTF-8 count as nothing stored.
std::optional<QString> decodeIdentifier(const std::optional<QByteArray>& data) {
    if (!data || data->isEmpty()) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*data);
    if (decoder.hasError() || text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

void QuibUdidPlugin::registerWithRegistrar(PluginRegistrar* registrar) {
    if (registrar != nullptr) {
        registerWithMessenger(registrar->messenger(), std::make_shared<QuibUdidPlugin>());
    }
}

void QuibUdidPlugin::registerWithMessenger(BinaryMessenger* messenger,
                                           std::shared_ptr<QuibUdidPlugin> plugin) {
    MethodChannel(messenger, QStringLiteral("quib_udid"))
        .setMethodCallHandler(
            [plugin](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                plugin->handleMethodCall(call, std::move(result));
            });
}

std::unique_ptr<UdidStore> QuibUdidPlugin::defaultStore() {
    return std::make_unique<UdidKeychain>(QStringLiteral("com.tolvik.quib_udid"),
                                          QStringLiteral("udid"),
                                          std::make_unique<UdidFile>(UdidFile::defaultPath()));
}

QuibUdidPlugin::QuibUdidPlugin(std::unique_ptr<UdidStore> store, QString systemRoot)
    : store_(std::move(store)), systemRoot_(std::move(systemRoot)) {
}

void QuibUdidPlugin::handleMethodCall(const MethodCall& call,
                                      std::unique_ptr<MethodResult> result) {
    if (call.method == QLatin1String("getPlatformVersion")) {
        result->success(SystemInfo(systemRoot_).platformVersion());
    } else if (call.method == QLatin1String("getUDID")) {
        getUdid({std::move(result), false});
    } else if (call.method == QLatin1String("getConsistentUDID")) {
        getUdid({std::move(result), true});
    } else {
        result->notImplemented();
    }
}

QString QuibUdidPlugin::sha256Hex(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length,
                   EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

void QuibUdidPlugin::getUdid(Request request) {
    pending_.push_back(std::move(request));
    if (pending_.size() == 1) {
        serveNext();
    }
}

void QuibUdidPlugin::serveNext() {
    store_->read([self = shared_from_this()](const UdidStore::Read& read) { self->onRead(read); });
}

void QuibUdidPlugin::onRead(const UdidStore::Read& read) {
    if (read.failure) {
        fail(QStringLiteral("keychain_get_failed: ") + *read.failure);
        return;
    }
    if (std::optional<QString> stored = decodeIdentifier(read.data)) {
        finish(*stored);
        return;
    }
    const QString uuid = hardwareUUID();
    if (uuid.isEmpty()) {
        fail(QStringLiteral("machine-id missing or empty"));
        return;
    }
    store_->write(uuid, [self = shared_from_this(), uuid](const std::optional<QString>& failure) {
        if (failure) {
            self->fail(QStringLiteral("keychain_set_failed: ") + *failure);
        } else {
            self->finish(uuid);
        }
    });
}

void QuibUdidPlugin::finish(const QString& identifier) {
    answerOldest([&identifier](Request& request) {
        request.result->success(request.digest ? sha256Hex(identifier) : identifier);
    });
}

void QuibUdidPlugin::fail(const QString& details) {
    answerOldest([&details](Request& request) {
        request.result->error(QStringLiteral("UNAVAILABLE"), QStringLiteral("UDID not available"),
                              details);
    });
}

void QuibUdidPlugin::answerOldest(const std::function<void(Request&)>& answer) {
    Request request = std::move(pending_.front());
    pending_.pop_front();
    answer(request);
    if (!pending_.empty()) {
        serveNext();
    }
}

QString QuibUdidPlugin::hardwareUUID() const {
    return SystemInfo(systemRoot_).machineId();
}

extern "C" void QuibUdidPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    QuibUdidPlugin::registerWithRegistrar(registrar);
}

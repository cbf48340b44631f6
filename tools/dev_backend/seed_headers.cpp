#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>

// GET /debug/headers answers with the method, path and headers it received, so a
// developer can see what the app's HTTP layer sends (API key, version, token, device id).
void seedHeaders(FakeBackend& backend) {
    backend.on("GET", QStringLiteral("/debug/headers"), [](const FakeHttpRequest& request) {
        QJsonObject headers;
        for (const auto& [name, value] : request.headers) {
            const QString key = QString::fromLatin1(name).toLower();
            if (!headers.contains(key)) {
                headers.insert(key, QString::fromUtf8(value));
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"method", QString::fromLatin1(request.method)},
                                                    {"path", request.path},
                                                    {"headers", headers}});
    });
}

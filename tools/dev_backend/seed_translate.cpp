/*
 * Serves translation on the fake backend: a list of languages for signed-in users, a translate
 * call that echoes its input behind a prefix, and a switch for failures and delays. The translate
 * and debug handlers share one TranslateSwitch, so a mode posted to the debug route governs the
 * translate requests that arrive after it. Translate is registered as deferred because its reply
 * may leave from a timer, long after the handler has returned.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <memory>

// The translatable languages and a translation anyone can check by eye: the reply is the
// text with its locale code in brackets in front ("[ja] Truck is at the gate…").
// `POST /debug/translate {"mode":"fail"}` (or "slow", or "ok") over loopback makes the
// following translations answer 500, or answer only after 35 s, until set back to "ok".
namespace {

struct TranslateSwitch {
    QString mode = QStringLiteral("ok");
};

QJsonObject locale(const char* code, const char* language) {
    return {{"locale", QString::fromUtf8(code)}, {"language", QString::fromUtf8(language)}};
}

QJsonArray translatableLocales() {
    return {
        locale("en", "English"),
        locale("my", "Myanmar"),
        locale("zh-CN", "Chinese (Simplified)"),
        locale("ja", "Japanese"),
        locale("ko", "Korean"),
        locale("th", "Thai"),
        locale("hi", "Hindi"),
        locale("fr", "French"),
        locale("de", "German"),
        locale("es", "Spanish"),
        // A code with blanks around it reads as "vi"; a blank code is no language.
        locale(" vi ", "Vietnamese"),
        locale("", "Unnamed"),
    };
}

} // namespace

void seedTranslate(FakeBackend& backend) {
    // The handlers below capture this reference, so the accounts object must outlive them.
    DevAccounts& accounts = DevAccounts::of(backend);
    // Both lambdas hold a copy of the pointer, which keeps the switch alive after this function
    // returns.
    auto mode = std::make_shared<TranslateSwitch>();

    backend.on("GET", QStringLiteral("/message/translatable-locales"),
               accounts.signedIn([](const FakeHttpRequest&, DevAccounts::User&) {
                   return FakeHttpReply::json(200, QJsonObject{{"locales", translatableLocales()}});
               }));

    backend.onDeferred(
        "POST", QStringLiteral("/message/translate"),
        [&accounts, mode](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            // A deferred handler answers through its responder, so the sign-in check is made by
            // hand here instead of through the signedIn wrapper.
            if (!accounts.signedInUser(request)) {
                responder->send(DevAccounts::unauthenticated());
                return;
            }
            if (mode->mode == QLatin1String("fail")) {
                responder->send(DevAccounts::error(500, QStringLiteral("Server Error")));
                return;
            }
            const QJsonObject body = request.jsonObject();
            // Missing or non-string fields read as empty, and the code is not compared with the
            // list: " vi " with "Hi" gives "[vi] Hi", and no locale gives "[] Hi".
            const QString code = body.value(QLatin1String("locale")).toString().trimmed();
            const QString text = body.value(QLatin1String("message")).toString();
            // Both values go into one arg call, so a "%1" inside the message stays as typed.
            const FakeHttpReply reply = FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"message",
                                                       QStringLiteral("[%1] %2").arg(code, text)},
                                                      {"locale", code}}}});
            if (mode->mode == QLatin1String("slow")) {
                // The responder may be destroyed during the wait; the guarded pointer then turns
                // null and the reply is dropped. The reply was built beforehand, so a later mode
                // change does not alter it.
                QPointer<FakeHttpResponder> held(responder);
                QTimer::singleShot(35'000, [held, reply] {
                    if (held) {
                        held->send(reply);
                    }
                });
                return;
            }
            responder->send(reply);
        });

    backend.on("POST", QStringLiteral("/debug/translate"), [mode](const FakeHttpRequest& request) {
        if (!request.peerAddress.isLoopback()) {
            return DevAccounts::error(403,
                                      QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
        }
        const QString next = request.jsonObject().value(QLatin1String("mode")).toString().trimmed();
        // The match is case-sensitive: "Slow" gets a 422 and the current mode stays.
        if (next != QLatin1String("ok") && next != QLatin1String("fail") &&
            next != QLatin1String("slow")) {
            return DevAccounts::error(422, QStringLiteral("mode is one of ok, fail, slow"), "mode");
        }
        mode->mode = next;
        printLine(QStringLiteral("TRANSLATE debug: translations now %1").arg(next));
        return FakeHttpReply::json(200, QJsonObject{{"mode", next}});
    });
}

/*
 * Registers four routes on the fake backend: asking for a one-time code, signing in, registering
 * and signing out. Their shared state is the DevAccounts of that backend, which each handler
 * captures by reference. A client first calls /request-otp with a type of login or register, then
 * posts the code to /login or /register, where checkCode has to accept it before a session is
 * made. Each check returns its error reply at once, so a handler that reaches its end has passed
 * them all.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonObject>
#include <QTimer>

// Sign-in with one-time codes. No mail or text message goes out: the code is printed on the
// console, and a person signs in with one of the seeded users printed at start.
namespace {

// Both the field read from the body and the field named in the refusals of checkCode, so the two
// can't drift apart.
const QString kOtp = QStringLiteral("otp");

// Looks the identifier up among the body fields; /request-otp passes a lookup over the query
// instead. When the result is empty, the caller sends what was put in failure.
std::optional<DevAccounts::Identifier> identifierOfBody(const FakeHttpRequest& request,
                                                        FakeHttpReply* failure) {
    return DevAccounts::readIdentifier([&](const QString& key) { return request.field(key); },
                                       failure);
}

// The code of a sign-in or registration body; an error reply when it is missing, wrong or old.
std::optional<FakeHttpReply> checkCode(DevAccounts& accounts, const FakeHttpRequest& request,
                                       const QString& type,
                                       const DevAccounts::Identifier& identifier) {
    // Trimmed first, so a code of nothing but spaces gets the "required" error and not the
    // "invalid" one.
    const QString code = request.field(kOtp).trimmed();
    if (code.isEmpty()) {
        return DevAccounts::error(422, QStringLiteral("The otp field is required."), kOtp);
    }
    // The type given here has to be the word the code was issued under in /request-otp. Wrong
    // leaves the switch for the last return, which also gives the function an answer after the
    // switch.
    switch (accounts.checkCode(type, identifier, code)) {
    case DevAccounts::CodeCheck::Accepted:
        return std::nullopt;
    case DevAccounts::CodeCheck::Expired:
        return DevAccounts::error(
            422, QStringLiteral("The OTP has expired. Please request a new one."), kOtp);
    case DevAccounts::CodeCheck::Wrong:
        break;
    }
    return DevAccounts::error(422, QStringLiteral("The OTP is invalid."), kOtp);
}

// Gives the words for the messages. Any field other than "email" is described as a phone number.
QString describe(const DevAccounts::Identifier& identifier) {
    return identifier.field == QLatin1String("email") ? QStringLiteral("email address")
                                                      : QStringLiteral("phone number");
}

} // namespace

void seedAuth(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Once the event loop runs, so the lines come after the addresses printed at start.
    QTimer::singleShot(0, &accounts, [&accounts] {
        // The accounts object is also the timer's context, so the lines are not printed if it is
        // destroyed before the timer fires.
        for (const DevAccounts::User& user : accounts.users()) {
            printLine(QStringLiteral("USER   %1: sign in with %2 or phone %3")
                          .arg(user.name, user.email, user.phone));
        }
    });

    backend.on("GET", QStringLiteral("/request-otp"), [&accounts](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto identifier = DevAccounts::readIdentifier(
            [&](const QString& key) {
                // Fully decoded because the default form of QUrlQuery can leave escapes in place:
                // a phone sent as %2B95 must be compared as +95.
                return request.query.queryItemValue(key, QUrl::FullyDecoded);
            },
            &failure);
        if (!identifier) {
            return failure;
        }
        const QString type = request.query.queryItemValue(QStringLiteral("type"));
        if (type != QLatin1String("login") && type != QLatin1String("register")) {
            return DevAccounts::error(422, QStringLiteral("The selected type is invalid."),
                                      QStringLiteral("type"));
        }
        // One lookup serves two opposite rules: login needs an existing account, register needs a
        // free identifier.
        const bool known = accounts.userWith(*identifier) != nullptr;
        if (type == QLatin1String("login") && !known) {
            return DevAccounts::error(
                404, QStringLiteral("No account uses this %1.").arg(describe(*identifier)),
                identifier->field);
        }
        if (type == QLatin1String("register") && known) {
            return DevAccounts::error(
                422, QStringLiteral("This %1 has already been taken.").arg(describe(*identifier)),
                identifier->field);
        }
        // Issued only after all checks, so a refused request creates no code.
        const QString code = accounts.issueCode(type, *identifier);
        printOneTimeCode(type, identifier->value, code);
        return FakeHttpReply::json(
            200, QJsonObject{
                     {"message", QStringLiteral("OTP sent to your %1.").arg(describe(*identifier))},
                     {"expires_in", 180}});
    });

    backend.on("POST", QStringLiteral("/login"), [&accounts](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        const auto identifier = identifierOfBody(request, &failure);
        if (!identifier) {
            return failure;
        }
        // Checked before the account is looked up, so a bad code gets the otp error even when no
        // account matches.
        if (auto refused = checkCode(accounts, request, QStringLiteral("login"), *identifier)) {
            return *refused;
        }
        DevAccounts::User* user = accounts.userWith(*identifier);
        if (!user) {
            return DevAccounts::error(
                404, QStringLiteral("No account uses this %1.").arg(describe(*identifier)),
                identifier->field);
        }
        const QString platform = request.field(QStringLiteral("platform"));
        const QString token =
            accounts.signIn(*user, request.field(QStringLiteral("device_id")),
                            platform.isEmpty() ? QStringLiteral("desktop") : platform,
                            request.field(QStringLiteral("device")));
        printLine(QStringLiteral("AUTH   %1 signed in (user %2)").arg(user->name, user->id));
        return FakeHttpReply::json(200, accounts.sessionJson(*user, token));
    });

    backend.on("POST", QStringLiteral("/register"), [&accounts](const FakeHttpRequest& request) {
        const QString name = request.field(QStringLiteral("name")).trimmed();
        // The size is taken after trimming and both ends are allowed: 3 and 30 pass, 2 and 31 do
        // not. QString counts UTF-16 units, so a character outside the basic plane counts as two.
        if (name.size() < 3 || name.size() > 30) {
            return DevAccounts::error(
                422, QStringLiteral("The name must be between 3 and 30 characters."),
                QStringLiteral("name"));
        }
        FakeHttpReply failure;
        const auto identifier = identifierOfBody(request, &failure);
        if (!identifier) {
            return failure;
        }
        // Asked again although /request-otp did so, because the identifier can be taken between
        // the two requests.
        if (accounts.userWith(*identifier)) {
            return DevAccounts::error(
                422, QStringLiteral("This %1 has already been taken.").arg(describe(*identifier)),
                identifier->field);
        }
        if (auto refused = checkCode(accounts, request, QStringLiteral("register"), *identifier)) {
            return *refused;
        }
        DevAccounts::User& user = accounts.addUser(name, *identifier);
        // Registration always signs in as a desktop device; /login takes platform and device from
        // the body and falls back to desktop only for the platform.
        const QString token = accounts.signIn(user, request.field(QStringLiteral("device_id")),
                                              QStringLiteral("desktop"), QStringLiteral("Desktop"));
        printLine(QStringLiteral("AUTH   %1 registered (user %2)").arg(user.name, user.id));
        // The same session object as a login, with a message added to it.
        QJsonObject reply = accounts.sessionJson(user, token);
        reply.insert("message", QStringLiteral("Registration successful."));
        return FakeHttpReply::json(200, reply);
    });

    backend.on("POST", QStringLiteral("/logout"), [&accounts](const FakeHttpRequest& request) {
        if (!accounts.signOut(request.bearerToken())) {
            return DevAccounts::unauthenticated();
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"message", QStringLiteral("Logged out successfully.")}});
    });
}

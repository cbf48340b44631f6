/*
 * Holds the in-memory accounts of a fake backend: users, companies, the memberships joining them,
 * one-time codes and sessions, and renders them as the JSON its replies carry. of() finds or
 * creates the instance belonging to a backend and seeds it. Requests that need a user pass through
 * signedIn(), which resolves the bearer token and answers 401 when that fails. readIdentifier()
 * brings typed input into the form in which users are stored and codes are keyed. Sessions alone
 * can outlive the process, once keepSessionsIn() has named a file. Pointers and references into
 * the lists hold only until that list next grows.
 */
#include "dev_accounts.h"
#include "dev_roles.h"

#include "fake_backend.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// bounded() excludes its upper limit, so each index lies inside the alphabet, which must not be
// empty.
QString randomText(int length, QStringView alphabet) {
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        text.append(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
    }
    return text;
}

} // namespace

// The instance is stored as a direct child of the backend, and that is how a later call finds it
// again. It therefore shares the backend's lifetime, and separate backends have separate accounts.
DevAccounts& DevAccounts::of(FakeBackend& backend) {
    if (auto* existing = backend.findChild<DevAccounts*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* accounts = new DevAccounts(backend);
    accounts->seed();
    return *accounts;
}

// Making the backend the QObject parent gives it ownership and lets of() find the object.
DevAccounts::DevAccounts(FakeBackend& backend) : QObject(&backend), backend_(backend) {
}

// Ids are handed out in the order of these calls. Saved sessions refer to users by id, so adding a
// person in front of another or swapping two would attach stored tokens to the wrong user.
void DevAccounts::seed() {
    // References into the lists do not survive the next append: look people up by id.
    const QString aungId = addUser(QStringLiteral("Aung Min Thu"),
                                   {"email", QStringLiteral("aungminthu@shwepyitrading.com.mm")})
                               .id;
    // Phones are stored as readIdentifier() returns them, without +95 or a leading zero; in any
    // other form userWith() would not match what is typed at sign-in.
    user(aungId)->phone = QStringLiteral("9421234567");
    user(aungId)->memberSince = QDate(2023, 6, 12);
    const QString suId = addUser(QStringLiteral("Su Myat Noe"),
                                 {"email", QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm")})
                             .id;
    user(suId)->phone = QStringLiteral("9790012345");
    user(suId)->memberSince = QDate(2024, 1, 8);

    // Also records the owner's membership and makes this the owner's current company. The
    // reference is used up before the append to companies_ further down, which may move the
    // element.
    Company& shwePyi = addCompany(QStringLiteral("Shwe Pyi Trading Co., Ltd."), *user(aungId));
    shwePyi.email = QStringLiteral("info@shwepyitrading.com.mm");
    shwePyi.phone = QStringLiteral("+95 1 253 741");
    shwePyi.address = QStringLiteral("No. 45, Bogyoke Aung San Road, Pabedan Township, Yangon");
    shwePyi.description = QStringLiteral("Importer and wholesaler of building materials.");
    // People who exist only as a number. companyJson() adds the approved memberships, so this
    // company reports 23 + 1 = 24 members.
    shwePyi.otherMembers = 23;
    shwePyi.vendor = true;
    shwePyi.wazoConfigured = true;
    shwePyi.createdAt = utc(2023, 6, 12, 3, 30);
    shwePyi.updatedAt = utc(2025, 2, 4, 8, 15);

    // Aung Min Thu asked to join this one; its owner has not approved him yet.
    Company ayeyar;
    // Filled in by hand because addCompany() would record an owner membership for a user, and this
    // owner exists only as a name and an e-mail address.
    ayeyar.id = QString::number(nextCompanyId_++);
    ayeyar.name = QStringLiteral("Ayeyar Green Agro Co., Ltd.");
    ayeyar.email = QStringLiteral("contact@ayeyargreen.com.mm");
    ayeyar.phone = QStringLiteral("+95 42 25 318");
    ayeyar.address = QStringLiteral("No. 12, Strand Road, Ward 3, Pathein, Ayeyarwady Region");
    ayeyar.description = QStringLiteral("Rice milling and fertiliser distribution.");
    ayeyar.ownerName = QStringLiteral("Daw Khin Myo Win");
    ayeyar.ownerEmail = QStringLiteral("khinmyowin@ayeyargreen.com.mm");
    ayeyar.otherMembers = 12;
    ayeyar.createdAt = utc(2024, 3, 18, 4, 0);
    ayeyar.updatedAt = ayeyar.createdAt;
    ayeyar.settings = {{"chatting_policy", "non_restrict"},
                       {"transparency_policy", "transparency"}};
    companies_.append(ayeyar);
    // The last field marks the membership as pending: it is listed for the user but does not count
    // as a member or as having a company.
    memberships_.append({aungId, ayeyar.id, QStringLiteral("member"), true});

    // Taken after the append above, so the reference stays good to the end; the append below goes
    // to memberships_, a different list.
    Company& goldenLand =
        addCompany(QStringLiteral("Golden Land Logistics Co., Ltd."), *user(suId));
    goldenLand.email = QStringLiteral("hello@goldenlandlogistics.com.mm");
    goldenLand.phone = QStringLiteral("+95 2 406 882");
    goldenLand.address = QStringLiteral("No. 88, 78th Street, Chanayethazan Township, Mandalay");
    goldenLand.description = QStringLiteral("Freight forwarding between Mandalay and Muse.");
    goldenLand.otherMembers = 7;
    goldenLand.llmConfigMode = QStringLiteral("individual");
    goldenLand.createdAt = utc(2024, 1, 8, 2, 45);
    goldenLand.updatedAt = utc(2024, 11, 20, 6, 10);
    goldenLand.settings = {{"chatting_policy", "restrict"}, {"transparency_policy", "privacy"}};
    // Aung Min Thu also works with Golden Land, so he has a second company to switch to.
    memberships_.append({aungId, goldenLand.id, QStringLiteral("member"), false});
}

// Returns nullptr for an unknown id. The pointer leads into users_, so edits through it are
// lasting, but it must not be kept across addUser().
DevAccounts::User* DevAccounts::user(const QString& id) {
    for (User& user : users_) {
        if (user.id == id) {
            return &user;
        }
    }
    return nullptr;
}

// Any field other than "email" is looked up as a phone number. The first match wins, and nullptr
// means there is none.
DevAccounts::User* DevAccounts::userWith(const Identifier& identifier) {
    for (User& user : users_) {
        const QString& value = identifier.field == QLatin1String("email") ? user.email : user.phone;
        // Without the empty check, an empty identifier would match the first user who has no phone
        // or e-mail.
        if (!value.isEmpty() && value.compare(identifier.value, Qt::CaseInsensitive) == 0) {
            return &user;
        }
    }
    return nullptr;
}

// Fills either the e-mail or the phone and leaves the other empty. It does not look for an
// existing user with the same identifier. The returned reference lasts until the next call.
DevAccounts::User& DevAccounts::addUser(const QString& name, const Identifier& identifier) {
    User user;
    user.id = QString::number(nextUserId_++);
    user.name = name;
    (identifier.field == QLatin1String("email") ? user.email : user.phone) = identifier.value;
    user.memberSince = QDate::currentDate();
    users_.append(user);
    return users_.last();
}

// The type is part of the key, so a code issued for one purpose is not found under another.
// Lower-casing the value makes the letter case of an e-mail address irrelevant.
QString DevAccounts::codeKey(const QString& type, const Identifier& identifier) {
    return type + u'|' + identifier.field + u'|' + identifier.value.toLower();
}

QString DevAccounts::issueCode(const QString& type, const Identifier& identifier) {
    // Draws 0 to 999999 and pads with zeros to six digits, so 42 becomes "000042". It is a string
    // throughout, as a number would lose those zeros.
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
    // insert() replaces an entry with the same key, so asking again invalidates the previous code
    // and restarts the lifetime.
    codes_.insert(codeKey(type, identifier), Code{code, QDeadlineTimer(codeLifetime_)});
    return code;
}

// A code is used up by success or by being found expired; asking again then gives Wrong, as for a
// code never issued. A wrong guess leaves the entry in place, so the right code still works
// afterwards.
DevAccounts::CodeCheck DevAccounts::checkCode(const QString& type, const Identifier& identifier,
                                              const QString& code) {
    const QString key = codeKey(type, identifier);
    const auto found = codes_.constFind(key);
    if (found == codes_.constEnd()) {
        return CodeCheck::Wrong;
    }
    // Tested before the text, so a late attempt reports Expired whether or not the digits match.
    if (found->expiry.hasExpired()) {
        codes_.remove(key);
        return CodeCheck::Expired;
    }
    if (found->code != code) {
        return CodeCheck::Wrong;
    }
    // found is invalid after this, and nothing reads it again.
    codes_.remove(key);
    return CodeCheck::Accepted;
}

// Only looks: the code is neither consumed nor tested for expiry, so it may be one that
// checkCode() would answer with Expired.
std::optional<QString> DevAccounts::pendingCode(const QString& type,
                                                const Identifier& identifier) const {
    const auto found = codes_.constFind(codeKey(type, identifier));
    if (found == codes_.constEnd()) {
        return std::nullopt;
    }
    return found->code;
}

// Registers the device, picks a current company if there is none, and opens a session under a new
// token. Earlier tokens stay valid, even those of the same device.
QString DevAccounts::signIn(User& user, const QString& deviceId, const QString& platform,
                            const QString& deviceName) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto device = std::find_if(user.devices.begin(), user.devices.end(),
                               [&](const Device& d) { return d.deviceId == deviceId; });
    // A device is recognised by deviceId, so signing in again refreshes its entry and keeps its id
    // instead of listing it twice.
    if (device == user.devices.end()) {
        user.devices.append(
            Device{QString::number(nextDeviceId_++), platform, deviceName, deviceId, now});
    } else {
        device->platform = platform;
        device->name = deviceName;
        device->signedInAt = now;
    }
    // Takes the first approved membership in the order of joining. A user whose requests are all
    // pending stays without a current company.
    if (user.currentCompanyId.isEmpty()) {
        for (const Membership& m : memberships(user.id)) {
            if (!m.pending) {
                user.currentCompanyId = m.companyId;
                break;
            }
        }
    }
    // Opaque, like the real service's "<id>|<random>" personal access tokens.
    const QString token =
        user.id + u'|' +
        randomText(40, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    sessions_.insert(token, Session{user.id, deviceId});
    saveSessions();
    return token;
}

// Gives nullptr both for a token without a session and for a session whose user is not in users_.
DevAccounts::User* DevAccounts::signedInUser(const FakeHttpRequest& request) {
    const auto session = sessions_.constFind(request.bearerToken());
    return session == sessions_.constEnd() ? nullptr : user(session->userId);
}

// An unknown token yields a default Session, hence an empty id, which userJson() reads as no
// device being current.
QString DevAccounts::sessionDeviceId(const FakeHttpRequest& request) const {
    return sessions_.value(request.bearerToken()).deviceId;
}

// Ends this one session; other tokens of the user keep working, and the device stays in the user's
// list. Returns false if the token was unknown.
bool DevAccounts::signOut(const QString& token) {
    const bool removed = sessions_.remove(token) > 0;
    saveSessions();
    return removed;
}

// Reads stored sessions back and makes later changes go to the same file. It needs the seeded
// users in place, because each entry is checked against them. Entries for unknown users are
// skipped, and so disappear from the file at the next save.
void DevAccounts::keepSessionsIn(const QString& path) {
    sessionsFile_ = path;
    QFile file(path);
    // No file yet is the normal first start; the path is already set, so the next sign-in creates
    // it.
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // Content that is not a JSON object becomes an empty object, and no session is restored.
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QJsonObject session = it.value().toObject();
        const QString userId = session.value(QStringLiteral("user_id")).toString();
        // Only users of the seeded world come back; registered ones are gone.
        if (user(userId)) {
            sessions_.insert(
                it.key(), Session{userId, session.value(QStringLiteral("device_id")).toString()});
        }
    }
}

// Rewrites the whole file from sessions_, so it has to run after each change to the map. Without a
// path from keepSessionsIn(), sessions live in memory only.
void DevAccounts::saveSessions() const {
    if (sessionsFile_.isEmpty()) {
        return;
    }
    QJsonObject stored;
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
        stored.insert(it.key(), QJsonObject{{QStringLiteral("user_id"), it->userId},
                                            {QStringLiteral("device_id"), it->deviceId}});
    }
    // QSaveFile writes to a temporary file and replaces the old one in commit(), so an interrupted
    // save leaves the previous sessions intact.
    QSaveFile file(sessionsFile_);
    if (file.open(QIODevice::WriteOnly)) {
        // Set before the tokens are written, so that they do not land in a file with wider
        // permissions.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(QJsonDocument(stored).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

// Follows the same rule as user(): nullptr if unknown, and the pointer is good until companies_
// grows.
DevAccounts::Company* DevAccounts::company(const QString& id) {
    for (Company& company : companies_) {
        if (company.id == id) {
            return &company;
        }
    }
    return nullptr;
}

// Finds pending memberships too, so a caller that needs an approved member has to look at pending
// as well.
DevAccounts::Membership* DevAccounts::membership(const QString& userId, const QString& companyId) {
    for (Membership& m : memberships_) {
        if (m.userId == userId && m.companyId == companyId) {
            return &m;
        }
    }
    return nullptr;
}

// Returns copies in the order of joining. They stay usable while memberships_ changes, but edits
// to them do not reach it; membership() gives access to the stored entry.
QList<DevAccounts::Membership> DevAccounts::memberships(const QString& userId) const {
    QList<Membership> found;
    for (const Membership& m : memberships_) {
        if (m.userId == userId) {
            found.append(m);
        }
    }
    return found;
}

// Creates the company and the owner's approved membership together. owner should refer to the
// element in users_, since its current company may be set here. Both companies_ and memberships_
// grow, so earlier pointers into either become invalid.
DevAccounts::Company& DevAccounts::addCompany(const QString& name, User& owner) {
    Company company;
    company.id = QString::number(nextCompanyId_++);
    company.name = name;
    company.ownerName = owner.name;
    company.ownerEmail = owner.email;
    company.createdAt = QDateTime::currentDateTimeUtc();
    company.updatedAt = company.createdAt;
    company.settings = {{"chatting_policy", "non_restrict"},
                        {"transparency_policy", "transparency"}};
    companies_.append(company);
    memberships_.append({owner.id, company.id, QStringLiteral("owner"), false});
    // Founding a further company does not switch the owner away from the current one.
    if (owner.currentCompanyId.isEmpty()) {
        owner.currentCompanyId = company.id;
    }
    return companies_.last();
}

// Returns whether a membership was removed. The company itself and the user's other memberships
// stay.
bool DevAccounts::removeMembership(const QString& userId, const QString& companyId) {
    const qsizetype removed = memberships_.removeIf(
        [&](const Membership& m) { return m.userId == userId && m.companyId == companyId; });
    // Otherwise the user would keep a current company without belonging to it. No replacement is
    // chosen here; the next signIn() picks the first approved membership.
    if (User* u = user(userId); u && u->currentCompanyId == companyId) {
        u->currentCompanyId.clear();
    }
    return removed > 0;
}

// Converts to UTC and keeps the milliseconds, so 03:30 UTC on 12 June 2023 becomes
// "2023-06-12T03:30:00.000Z".
QString DevAccounts::isoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Describes a company as seen by one member: the role and can_cancel_registration come from the
// membership, the rest from the company. A membership of an unknown company gives an empty object.
QJsonObject DevAccounts::companyJson(const Membership& membership) const {
    const auto found = std::find_if(companies_.begin(), companies_.end(),
                                    [&](const Company& c) { return c.id == membership.companyId; });
    if (found == companies_.end()) {
        return {};
    }
    const Company& c = *found;
    int members = c.otherMembers;
    for (const Membership& m : memberships_) {
        // Pending requests are left out. The logistics company in the seed has 7 others, its owner
        // and one approved member, so it reports 9.
        members += m.companyId == c.id && !m.pending ? 1 : 0;
    }
    // Optional fields that are empty are sent as JSON null, not as "".
    const auto text = [](const QString& value) {
        return value.isEmpty() ? QJsonValue() : QJsonValue(value);
    };
    const QJsonObject role =
        DevRoles::roleJson(DevRoles::of(backend_).membershipRole(c.id, membership.role));
    return QJsonObject{{"id", c.id},
                       {"name", c.name},
                       {"profile", text(c.profile)},
                       {"role", role},
                       {"email", text(c.email)},
                       {"phone", text(c.phone)},
                       {"address", text(c.address)},
                       {"description", text(c.description)},
                       {"owner_name", c.ownerName},
                       {"owner_email", c.ownerEmail},
                       {"member_count", members},
                       {"llm_config_mode", c.llmConfigMode},
                       {"role_name", role.value("name")},
                       {"can_cancel_registration", membership.pending},
                       {"is_vendor_company", c.vendor},
                       {"is_wazo_configured", c.wazoConfigured},
                       {"created_at", isoText(c.createdAt)},
                       {"updated_at", isoText(c.updatedAt)}};
}

// currentDeviceId marks the device the request comes from; with an empty one, no device is marked.
QJsonObject DevAccounts::userJson(const User& user, const QString& currentDeviceId) const {
    QJsonArray devices;
    QJsonValue lastLogin = QJsonValue::Null;
    const Device* latest = nullptr;
    for (const Device& d : user.devices) {
        devices.append(
            QJsonObject{{"id", d.id},
                        {"platform", d.platform},
                        {"device", d.name},
                        {"device_id", d.deviceId},
                        {"ip_address", "127.0.0.1"},
                        {"location", QJsonObject{{"city", "Yangon"},
                                                 {"region", "Yangon Region"},
                                                 {"country", "Myanmar"},
                                                 {"country_code", "MM"},
                                                 {"timezone", "Asia/Yangon"},
                                                 {"lat", "16.8409"},
                                                 {"lon", "96.1735"}}},
                        {"is_current", !currentDeviceId.isEmpty() && d.deviceId == currentDeviceId},
                        {"last_used_at", isoText(d.signedInAt)},
                        {"logged_in_at", isoText(d.signedInAt)},
                        {"created_at", isoText(d.signedInAt)}});
        // With >= the later entry wins when two devices signed in at the same moment.
        if (!latest || d.signedInAt >= latest->signedInAt) {
            latest = &d;
        }
    }
    // last_login stays null for a user who has no device yet.
    if (latest) {
        lastLogin = QJsonObject{{"logged_at", isoText(latest->signedInAt)},
                                {"device", latest->name},
                                {"device_id", latest->deviceId},
                                {"ip_address", "127.0.0.1"}};
    }
    // The role belongs to the current company alone; without one it is sent as an empty string.
    QString role;
    for (const Membership& m : memberships_) {
        if (m.userId == user.id && m.companyId == user.currentCompanyId) {
            role = m.role;
        }
    }
    return QJsonObject{
        {"id", user.id},
        {"name", user.name},
        {"phone", user.phone.isEmpty() ? QJsonValue() : QJsonValue(user.phone)},
        {"email", user.email},
        {"profile_photo", user.photoUrl.isEmpty() ? QJsonValue() : QJsonValue(user.photoUrl)},
        {"active", true},
        {"role", role},
        {"member_since", user.memberSince.toString(Qt::ISODate)},
        {"last_login", lastLogin},
        {"active_devices", devices},
        {"is_tolvik_connected", false}};
}

// Builds the reply to a login. The token should already be in sessions_, because the current
// device is read from there; for an unknown token no device is marked.
QJsonObject DevAccounts::sessionJson(const User& user, const QString& token) const {
    QJsonArray companies;
    QJsonValue current = QJsonValue::Null;
    bool hasCompany = false;
    for (const Membership& m : memberships_) {
        if (m.userId != user.id) {
            continue;
        }
        const QJsonObject company = companyJson(m);
        companies.append(company);
        // Pending memberships appear in companies but do not set has_company: a user with a single
        // unapproved request gets one entry and false.
        hasCompany = hasCompany || !m.pending;
        // current_company repeats the matching entry in full and stays null if the user has no
        // current company.
        if (m.companyId == user.currentCompanyId) {
            current = company;
        }
    }
    return QJsonObject{{"message", "Login successful."},
                       {"token", token},
                       {"user", userJson(user, sessions_.value(token).deviceId)},
                       {"has_company", hasCompany},
                       {"has_invitation", false},
                       {"has_external_conversation", false},
                       {"is_tolvik_connected", false},
                       {"companies", companies},
                       {"current_company", current}};
}

// With a field, the message is sent twice, at the top and as a one-element list under errors, as
// in {"message": m, "errors": {"email": [m]}}. Without one, errors is left out.
FakeHttpReply DevAccounts::error(int status, const QString& message, const QString& field) {
    QJsonObject body{{"message", message}};
    if (!field.isEmpty()) {
        body.insert("errors", QJsonObject{{field, QJsonArray{message}}});
    }
    return FakeHttpReply::json(status, body);
}

// Wraps a handler so that it runs only with a resolved user and need not check the token itself.
// The returned function captures this, so it must not outlive the object. The User reference it
// passes on is subject to the same limit as user(): a handler that adds a user must not use it
// afterwards.
std::function<FakeHttpReply(const FakeHttpRequest&)> DevAccounts::signedIn(UserHandler handler) {
    return [this, handler = std::move(handler)](const FakeHttpRequest& request) {
        User* user = signedInUser(request);
        return user ? handler(request, *user) : unauthenticated();
    };
}

FakeHttpReply DevAccounts::unauthenticated() {
    return error(401, QStringLiteral("Unauthenticated."));
}

// Reads both fields and lets the e-mail win if both are filled. On success *failure is untouched;
// on nullopt it holds the 422 reply to send.
std::optional<DevAccounts::Identifier>
DevAccounts::readIdentifier(const std::function<QString(QString)>& read, FakeHttpReply* failure) {
    const QString email = read(QStringLiteral("email")).trimmed();
    const QString phone = read(QStringLiteral("phone")).trimmed();
    if (!email.isEmpty()) {
        static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        if (!shape.match(email).hasMatch()) {
            *failure = error(422, QStringLiteral("The email must be a valid email address."),
                             QStringLiteral("email"));
            return std::nullopt;
        }
        return Identifier{QStringLiteral("email"), email.toLower()};
    }
    if (phone.isEmpty()) {
        *failure = error(422, QStringLiteral("enter_your_phone_number"), QStringLiteral("phone"));
        return std::nullopt;
    }
    // The app sends the national number; a dialling code or trunk zero typed by hand is fine.
    QString digits = phone;
    // For example "+95 (0)9-421 234 567" becomes "+9509421234567", then "09421234567", then
    // "9421234567". The dialling code has to go first, because the trunk zero can stand behind it.
    digits.remove(QRegularExpression(QStringLiteral("[\\s()-]")));
    if (digits.startsWith(QLatin1String("+95"))) {
        digits = digits.mid(3);
    }
    // Drops a single zero; a second one stays and counts as a digit.
    if (digits.startsWith(u'0')) {
        digits = digits.mid(1);
    }
    // Checked after the prefixes are gone, so 7 to 10 digits is the length of the national number.
    // "95" typed without the plus is not removed and counts towards that length.
    static const QRegularExpression national(QStringLiteral("^[0-9]{7,10}$"));
    if (!national.match(digits).hasMatch()) {
        *failure = error(422, QStringLiteral("invalid_phone_number"), QStringLiteral("phone"));
        return std::nullopt;
    }
    return Identifier{QStringLiteral("phone"), digits};
}

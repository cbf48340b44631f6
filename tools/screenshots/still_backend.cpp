/*
 * Answers the app's HTTP requests from memory on a loopback port, so screens can be drawn without
 * a real server. Each connection carries one request: its path is matched against the held, broken
 * and served prefixes in that order, then against the built-in replies, and what is left gets a
 * 404. Replies close the connection, except for held requests, whose sockets wait in a list until
 * their prefix is released. Everything runs through Qt signals, so the event loop must turn for an
 * answer to go out.
 */
#include "still_backend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <cstdio>

StillBackend::StillBackend(QJsonArray companies, QObject* parent)
    : QTcpServer(parent), companies_(std::move(companies)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // returns null.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            // The socket deletes itself once the connection ends, whichever side closed it.
            // Pointers kept longer than that must be guarded, as the held list does.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString StillBackend::start() {
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The real
    // number is known only after listening, hence serverPort() below.
    if (!listen(QHostAddress::LocalHost, 0)) {
        return {};
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void StillBackend::serveJson(const QByteArray& prefix, QJsonObject body) {
    Served entry{prefix, QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QByteArrayLiteral("application/json")};
    // An entry with the same prefix is overwritten in place, so a screen can change its data
    // between shots without the old answer being found first.
    for (Served& served : served_) {
        if (served.prefix == prefix) {
            served = std::move(entry);
            return;
        }
    }
    served_.append(std::move(entry));
}

void StillBackend::serveFile(const QByteArray& prefix, QByteArray bytes, QByteArray contentType) {
    served_.append({prefix, std::move(bytes), std::move(contentType)});
}

namespace {

// 64 bits wide on purpose: 20480 MiB is 21474836480 bytes, which does not fit in 32 bits.
constexpr qint64 kStillMiB = 1024 * 1024;

QJsonObject stillBreakdown(qint64 documents, qint64 images, qint64 audio, qint64 video,
                           qint64 media) {
    // Two of the figures come as numeric text, as the server may send them.
    return {{"document", documents},
            {"image", QString::number(images)},
            {"audio", audio},
            {"video", QString::number(video)},
            {"media", media}};
}

// The department is a QJsonValue rather than a string so that a member can have none: "Hnin Wai
// Phyo" is sent with null.
QJsonObject stillMember(const QString& id, const QString& name, const QJsonValue& department,
                        const QString& role, qint64 used) {
    return {{"user", QJsonObject{{"id", id}, {"name", name}, {"profile_url", QJsonValue::Null}}},
            {"department", department},
            {"role", role},
            {"used_bytes", used}};
}

} // namespace

// The storage dashboard's figures of the sample company.
std::optional<QJsonObject> StillBackend::stillStorageReply(const QByteArray& path) {
    // Returns the reply for a storage path, or nullopt so that the caller keeps its 404. The used
    // figure here equals the sum of its parts: 900 + 2600 + 400 + 2400 + 600 = 6900 MiB. Change
    // them together.
    if (path.startsWith("/storage/overview")) {
        return QJsonObject{
            {"data", QJsonObject{{"used_storage_bytes", 6900 * kStillMiB},
                                 {"total_storage_bytes", 20480 * kStillMiB},
                                 {"by_data_type",
                                  stillBreakdown(900 * kStillMiB, 2600 * kStillMiB, 400 * kStillMiB,
                                                 2400 * kStillMiB, 600 * kStillMiB)}}}};
    }
    if (path.startsWith("/storage/usage-report")) {
        QJsonArray rows;
        const char* days[] = {"11 Dec", "12 Dec", "13 Dec", "14 Dec", "15 Dec", "16 Dec"};
        for (int index = 0; index < 6; ++index) {
            // The steps cycle through 60, 120 and 180 MiB to make uneven bars. For index 4 the
            // step is 120 MiB, and video gets 120 + 4 * 20 = 200 MiB.
            const qint64 step = (index % 3 + 1) * 60 * kStillMiB;
            rows.append(QJsonObject{
                {"label", days[index]},
                {"by_data_type", stillBreakdown(step / 2, step * 2, step / 3,
                                                step + index * 20 * kStillMiB, step / 4)}});
        }
        return QJsonObject{{"data", rows}};
    }
    // Has to come before the list below, whose prefix also matches a path such as
    // "/storage/members/7".
    if (path.startsWith("/storage/members/")) {
        // The total is computed from the parts, with a fixed 12 MiB of documents: the chat section
        // comes to 420 + 300 + 12 = 732 MiB.
        const auto section = [](const char* key, bool clearable, qint64 images, qint64 video) {
            return QJsonObject{
                {"section", key},
                {"clearable", clearable},
                {"total_bytes", images + video + 12 * kStillMiB},
                {"by_data_type", stillBreakdown(12 * kStillMiB, images, 0, video, 0)}};
        };
        QJsonObject detail =
            stillMember("7", "Aye Chan Moe", "Operations", "Manager", 1460 * kStillMiB);
        // These parts add up to the member's 1460 MiB, the same figure that the list gives for id
        // 7.
        detail.insert("by_data_type",
                      stillBreakdown(180 * kStillMiB, 620 * kStillMiB, 90 * kStillMiB,
                                     480 * kStillMiB, 90 * kStillMiB));
        detail.insert("by_attachment_type",
                      QJsonArray{section("chat", true, 420 * kStillMiB, 300 * kStillMiB),
                                 section("report", true, 120 * kStillMiB, 80 * kStillMiB),
                                 section("note", false, 40 * kStillMiB, 0),
                                 section("ai_assistant", true, 16 * kStillMiB, 0),
                                 section("announcement", false, 30 * kStillMiB, 60 * kStillMiB),
                                 section("meeting_minutes", true, 8 * kStillMiB, 40 * kStillMiB)});
        return QJsonObject{{"data", detail}};
    }
    if (path.startsWith("/storage/members")) {
        // The list announces 34 members on two pages but carries four rows. As in the breakdowns,
        // some numbers are sent as text.
        return QJsonObject{
            {"data",
             QJsonArray{
                 stillMember("7", "Aye Chan Moe", "Operations", "Manager", 1460 * kStillMiB),
                 stillMember("8", "Kyaw Zin Htet", "Finance", "Accountant", 980 * kStillMiB),
                 stillMember("9", "Hnin Wai Phyo", QJsonValue::Null, "Staff", 610 * kStillMiB),
                 stillMember("10", "Min Thant", "Sales", "Staff", 22 * kStillMiB)}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 2}, {"per_page", 30}, {"total", 34}}},
            {"total_storage_bytes", QString::number(20480 * kStillMiB)},
            {"internal_count", 34},
            {"external_count", "6"}};
    }
    return std::nullopt;
}

void StillBackend::answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    // Only the request line matters; bodies of these requests are small and ignored.
    const QList<QByteArray> line = request.left(request.indexOf('\r')).split(' ');
    const QByteArray path = line.size() > 1 ? line[1] : QByteArray();
    // Checked before anything else, so a held path stays silent even when it is also served or
    // broken.
    for (const QByteArray& prefix : heldPrefixes_) {
        if (path.startsWith(prefix)) {
            // The client may give up while it waits and the socket is then deleted, so a QPointer
            // is stored, which turns null by itself.
            heldSockets_.append({prefix, QPointer<QTcpSocket>(socket)});
            return;
        }
    }
    int status = 404;
    QJsonObject body{{"message", "not found"}};
    QByteArray contentType = "application/json";
    QByteArray bytes;
    for (const QByteArray& prefix : brokenPrefixes_) {
        if (path.startsWith(prefix)) {
            // Setting 200 here also makes the search below skip its entries, which lets a broken
            // prefix win over a served one.
            status = 200;
            bytes = "<html>Bad gateway</html>";
            contentType = "text/html";
            break;
        }
    }
    // The longest prefix that matches: "/calls/history/41" is a call's detail even when the
    // history list was served first.
    const Served* match = nullptr;
    // The pointer into the list is valid because nothing changes the list before the reply is
    // written.
    for (const Served& entry : served_) {
        if (status != 200 && path.startsWith(entry.prefix) &&
            (!match || entry.prefix.size() > match->prefix.size())) {
            match = &entry;
        }
    }
    if (match) {
        status = 200;
        bytes = match->bytes;
        contentType = match->contentType;
    }
    if (status == 200) {
        // Served from the table above.
    } else if (path.startsWith("/health-check")) {
        status = 200;
        body = QJsonObject{{"status", "ok"}};
    } else if (path.startsWith("/company/list")) {
        status = 200;
        body = QJsonObject{{"data", companies_}};
    } else if (const std::optional<QJsonObject> storage = stillStorageReply(path)) {
        status = 200;
        body = *storage;
    }
    // Built-in replies and the 404 fill only the JSON body, so it is turned into bytes here.
    // Broken replies already have theirs.
    if (bytes.isEmpty()) {
        bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    // Setting the variable lists the paths a screen asked for and got no answer to, which shows
    // what still has to be served.
    if (status != 200 && qEnvironmentVariableIsSet("SCREENSHOTS_TRACE")) {
        std::fprintf(stderr, "still backend: no answer for %s\n", path.constData());
    }
    // The length is counted on the final bytes, after any JSON has been encoded.
    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                  (status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: " + contentType +
                  "\r\nContent-Length: " + QByteArray::number(bytes.size()) +
                  "\r\nConnection: close\r\n\r\n" + bytes);
    // Qt closes the socket only after the pending bytes are written, so the reply is not cut
    // short.
    socket->disconnectFromHost();
}

// Affects only requests that arrive from now on; those already answered are not touched.
void StillBackend::hold(const QByteArray& prefix) {
    heldPrefixes_.append(prefix);
}

void StillBackend::breakReplies(const QByteArray& prefix) {
    brokenPrefixes_.append(prefix);
}

void StillBackend::mendReplies(const QByteArray& prefix) {
    // Removes every copy, so one call is enough even if the prefix was broken twice.
    brokenPrefixes_.removeAll(prefix);
}

void StillBackend::release(const QByteArray& prefix) {
    // The prefix must be the exact one given to hold(), not merely one that matches the path. It
    // is lifted first, so a retry after the dropped connection is answered normally.
    heldPrefixes_.removeAll(prefix);
    // Walks backwards so that removing an entry does not shift the ones still to be visited.
    for (qsizetype i = heldSockets_.size() - 1; i >= 0; --i) {
        if (heldSockets_[i].first == prefix) {
            if (heldSockets_[i].second) {
                heldSockets_[i].second->abort();
            }
            heldSockets_.removeAt(i);
        }
    }
}

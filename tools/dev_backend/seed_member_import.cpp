// The member import of the contact book: the template workbook, and the check and import of
// a sheet uploaded to the dev upload server. Rows need a name, an e-mail address and a
// system role of the company; a refused sheet answers 422 with the cells at fault, an
// accepted import adds the rows to (or updates them in) the company roster.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_office.h"
#include "dev_roles.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

const QByteArray kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// A missing or unreadable entry gives an empty array. The XML readers stop at once on empty input,
// so a workbook without a shared string table still gets its inline strings and numbers read.
QByteArray zipEntry(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name)) {
        return {};
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Reads the letters of a cell reference as a base-26 number with A as 1, then shifts it to start
// at 0. "A5" gives 0, and "AB12" gives 1 * 26 + 2 - 1 = 27. A reference without leading capitals
// gives -1, which sheetRows takes as "no column" and passes over.
int columnOf(const QString& reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z') {
            break;
        }
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

// The text cells of the first sheet, row by row (shared and inline strings, numbers as
// written); nothing when the file is not a workbook.
QList<QStringList> sheetRows(const QString& path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        return {};
    }
    // Shared strings must be read before the sheet, because cells of type "s" hold only an index
    // into this list.
    QStringList strings;
    QXmlStreamReader shared(zipEntry(zip, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inItem = false;
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (shared.isStartElement() && shared.name() == QLatin1String("t") && inItem) {
            // One shared item can be split into several formatted runs, each with its own "t".
            // They are joined here, so one item stays one entry and the indexes keep their
            // meaning.
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == QLatin1String("si")) {
            strings.append(current);
            inItem = false;
        }
    }
    QList<QStringList> rows;
    QXmlStreamReader sheet(zipEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    int row = -1;
    int column = 0;
    QString type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement()) {
            continue;
        }
        if (sheet.name() == QLatin1String("row")) {
            // The row number comes from the file, starting at 1, since a sheet may leave out blank
            // rows. With rows 1 and 3 only, an empty list fills index 1, so index + 1 is still the
            // number the user sees.
            row = sheet.attributes().value(QStringLiteral("r")).toInt() - 1;
            while (rows.size() <= row) {
                rows.append(QStringList());
            }
        } else if (sheet.name() == QLatin1String("c") && row >= 0) {
            column = columnOf(sheet.attributes().value(QStringLiteral("r")).toString());
            // Read anew for each cell: a cell without the attribute gets an empty type, so the
            // type of the cell before it doesn't carry over.
            type = sheet.attributes().value(QStringLiteral("t")).toString();
        } else if ((sheet.name() == QLatin1String("v") || sheet.name() == QLatin1String("t")) &&
                   row >= 0 && column >= 0) {
            QString text = sheet.readElementText();
            if (type == QLatin1String("s")) {
                // An index past the end of the table gives an empty string.
                text = strings.value(text.toInt());
            }
            QStringList& cells = rows[row];
            // Empty cells can be absent from the file, so the row is padded up to the cell's own
            // column. A row with only A and D filled gets four entries.
            while (cells.size() <= column) {
                cells.append(QString());
            }
            // Appends because an inline string may come in several "t" runs for the same cell.
            cells[column] += text;
        }
    }
    return rows;
}

// One filled sheet row, trimmed but not yet checked. `row` is the number shown in the spreadsheet,
// starting at 1, and is what the error list refers to.
struct ImportRow {
    int row = 0;
    QString name;
    QString email;
    QString phone;
    QString systemRole;
    QString position;
    QString department;
};

// Keeps only the letters a to z, so spacing, case and punctuation of a heading don't matter:
// "E-mail Address" becomes "emailaddress" and "Phone No." becomes "phoneno".
QString headerKey(const QString& header) {
    QString key;
    for (const QChar c : header.toLower()) {
        if (c >= u'a' && c <= u'z') {
            key.append(c);
        }
    }
    return key;
}

QList<ImportRow> importRows(const QList<QStringList>& rows) {
    // The values are positions in the `fields` array below, so both must keep the same order.
    // Several spellings may lead to one field, as "role" and "position" both do to 4.
    static const QHash<QString, int> columns{
        {"name", 0},    {"email", 1},       {"emailaddress", 1}, {"phone", 2},
        {"phoneno", 2}, {"phonenumber", 2}, {"systemrole", 3},   {"position", 4},
        {"role", 4},    {"department", 5}};
    QHash<int, int> fieldOfColumn;
    if (!rows.isEmpty()) {
        for (int c = 0; c < rows.first().size(); ++c) {
            const auto found = columns.constFind(headerKey(rows.first()[c]));
            if (found != columns.constEnd()) {
                fieldOfColumn.insert(c, *found);
            }
        }
    }
    // One known heading is enough to treat the first row as a header. Without any, the columns are
    // taken in the template's order and the first row is already data.
    int first = 1;
    if (fieldOfColumn.isEmpty()) {
        for (int f = 0; f < 6; ++f) {
            fieldOfColumn.insert(f, f);
        }
        first = 0;
    }
    QList<ImportRow> result;
    for (int r = first; r < rows.size(); ++r) {
        ImportRow row;
        // Taken from the sheet index, not from the result's size, so it stays right after blank
        // rows are dropped. The first row under a header has r = 1 and is reported as row 2.
        row.row = r + 1;
        QString* fields[] = {&row.name,       &row.email,    &row.phone,
                             &row.systemRole, &row.position, &row.department};
        bool any = false;
        for (auto it = fieldOfColumn.constBegin(); it != fieldOfColumn.constEnd(); ++it) {
            // value() gives an empty string when a row is shorter than the header, so short rows
            // need no padding.
            const QString text = rows[r].value(it.key()).trimmed();
            if (!text.isEmpty()) {
                *fields[it.value()] = text;
                any = true;
            }
        }
        // Rows with nothing in a known column are dropped, so blank lines in the sheet don't raise
        // "required" errors.
        if (any) {
            result.append(row);
        }
    }
    return result;
}

} // namespace

void seedMemberImport(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);

    backend.on("GET", QStringLiteral("/company/member-import/template"),
               accounts.signedIn([](const FakeHttpRequest&, DevAccounts::User&) {
                   // The six headings map to fields 0 to 5 through headerKey, so a filled-in
                   // template can be uploaded as it is. Change a heading here only together with
                   // the table in importRows.
                   return FakeHttpReply::bytes(
                       200,
                       devTextRowsXlsx(
                           QStringLiteral("Members"),
                           {{"Name", "Email", "Phone", "System Role", "Position", "Department"},
                            {"Mya Mya", "myamya@example.com", "09420000001", "staff",
                             "Sales Executive", "Sales"}}),
                       kXlsxType);
               }));

    // Builds the handler for both routes. `commit` is captured by value because this call has long
    // returned when a request arrives.
    const auto verdict = [&backend, &accounts](bool commit) {
        return accounts.signedIn([&backend, commit](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
            const QString uploadId = request.jsonObject().value("upload_id").toString();
            const DevUploads::Stored* stored = DevUploads::of(backend).stored(uploadId);
            if (!stored) {
                return DevAccounts::error(422, QStringLiteral("upload_not_found"),
                                          QStringLiteral("upload_id"));
            }
            const QList<ImportRow> rows = importRows(sheetRows(stored->path));
            // The roles a row may name are those of the user's current company, so the same sheet
            // can pass in one company and fail in another.
            QSet<QString> roles;
            for (const DevRoles::Role& role :
                 DevRoles::of(backend).rolesOf(user.currentCompanyId)) {
                roles.insert(role.systemType);
            }
            static const QRegularExpression email(
                QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[A-Za-z]{2,}$"));
            QJsonArray parsed;
            QJsonArray errors;
            for (const ImportRow& row : rows) {
                // Every row is echoed, faulty ones included. The phone stands in as identifier
                // when the address is empty.
                parsed.append(
                    QJsonObject{{"row", row.row},
                                {"name", row.name},
                                {"identifier", row.email.isEmpty() ? row.phone : row.email},
                                {"role", row.position},
                                {"department", row.department}});
                // The three checks are independent, so one row can add up to three errors.
                if (row.name.isEmpty()) {
                    errors.append(QJsonObject{
                        {"row", row.row}, {"field", "name"}, {"message", "The name is required."}});
                }
                if (!email.match(row.email).hasMatch()) {
                    errors.append(
                        QJsonObject{{"row", row.row},
                                    {"field", "email"},
                                    {"message", "The email must be a valid email address."},
                                    {"value", row.email}});
                }
                // Roles are compared in their stored form: "Branch Manager" becomes
                // "branch_manager". The import below must convert the same way, while the error
                // returns the cell as typed.
                const QString role = row.systemRole.toLower().replace(u' ', u'_');
                if (!roles.contains(role)) {
                    errors.append(QJsonObject{
                        {"row", row.row},
                        {"errors",
                         QJsonObject{
                             {"system_role", QJsonArray{"The selected system role is invalid."}}}},
                        {"value", row.systemRole}});
                }
            }
            int created = 0;
            int updated = 0;
            // All or nothing: rows are written only after every row has passed, so one bad cell
            // leaves the roster untouched.
            if (errors.isEmpty() && commit) {
                for (const ImportRow& row : rows) {
                    const bool added = devImportRosterMember(
                        backend, user.currentCompanyId, row.name, row.email,
                        row.systemRole.toLower().replace(u' ', u'_'), row.position);
                    ++(added ? created : updated);
                }
            } else {
                // A check doesn't look into the roster, so it counts each row as one to create,
                // even where the import would update a member.
                for (const ImportRow& row : rows) {
                    Q_UNUSED(row);
                    ++created;
                }
            }
            printLine(commit && errors.isEmpty()
                          ? QStringLiteral("MEMBER IMPORT imported %1 added, %2 updated")
                                .arg(created)
                                .arg(updated)
                          : QStringLiteral("MEMBER IMPORT checked %1 rows, %2 errors")
                                .arg(rows.size())
                                .arg(errors.size()));
            // With any error the whole sheet counts as skipped: 10 rows with one bad cell give
            // total 10, create 0, update 0, skip 10.
            const QJsonObject data{
                {"ok", errors.isEmpty()},
                {"summary", QJsonObject{{"total", int(rows.size())},
                                        {"create", errors.isEmpty() ? created : 0},
                                        {"update", errors.isEmpty() ? updated : 0},
                                        {"skip", errors.isEmpty() ? 0 : int(rows.size())}}},
                {"rows", parsed},
                {"errors", errors}};
            return FakeHttpReply::json(
                errors.isEmpty() ? 200 : 422,
                QJsonObject{{"message", errors.isEmpty() ? "ok" : "invalid_sheet"},
                            {"data", data}});
        });
    };
    // The check leaves nothing behind for the import, which reads and validates the upload again
    // by its id.
    backend.on("POST", QStringLiteral("/company/member-import/check"), verdict(false));
    backend.on("POST", QStringLiteral("/company/member-import"), verdict(true));
}

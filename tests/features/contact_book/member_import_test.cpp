/*
 * Checks the import of members from a workbook at each stage, from the server's reply and the
 * sheet reader up to the dialogs. The reply, check and reader tests call their classes directly on
 * JSON fixtures, hand-built errors or freshly written workbooks. The flow tests go through
 * ImportWorld: a chosen file is uploaded, the backend checks it, and the import request follows if
 * that check allows it. ImportWorld installs the picker, the toast service and the upload address
 * globally, so two of them must not be alive at once.
 */
#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "common_widget/tables/reusable_table.h"
#include "dev_accounts.h"
#include "dev_office.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "features/contact_book/data/datasources/contact_import_remote_datasource.h"
#include "features/contact_book/data/models/member_import_check_model.h"
#include "features/contact_book/data/repositories/contact_import_repository_impl.h"
#include "features/contact_book/data/services/member_import_sheet_reader.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "features/contact_book/presentation/widgets/contact_excel_import_dialog.h"
#include "features/contact_book/presentation/widgets/contact_import_warning_dialog.h"
#include "json_fixture.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"
#include "test_env_path.h"
#include "utils/files/file_picker.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using F = ContactImportField;

QJsonObject fixture(const char* name) {
    // toObject() answers an empty object for any other JSON value, so a fixture whose root is not
    // an object shows up as failed expectations and not as a load error.
    return jsonFixture(testEnvPath("MEMBER_IMPORT_FIXTURES_DIR"), QString::fromLatin1(name))
        .toObject();
}

MemberImportError cellError(int row, F field, const char* message,
                            std::optional<QString> value = std::nullopt) {
    // Without a value the error holds nullopt, which is different from an empty text: it lets the
    // shown cell fall back to the file and then to the server's reading.
    return {row, field, QString::fromLatin1(message), std::move(value)};
}

// Saves a workbook of these rows and answers its path.
QString writeSheet(const TestDirs& dirs, const QString& name, const QList<QStringList>& rows) {
    const QString path = dirs.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed by its destructor on return, so the caller can open the path
    // at once.
    file.write(devTextRowsXlsx(QStringLiteral("Members"), rows));
    return path;
}

// Picks the given files from the open dialog and saves where it is told.
class ScriptedPicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return {}; }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions) override {
        // Recorded before answering, so a test can check which types the dialog would have
        // offered.
        asked = extensions;
        // A copy: the task's promise moves what it is given.
        QList<PickedFile> answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString suggested,
                                                           QString extension) override {
        saveAsked = {title, suggested, extension};
        std::optional<QString> answer = savePath;
        co_return answer;
    }
    QList<PickedFile> files;
    QStringList asked;
    // Empty stands for a cancelled save dialog; a test sets a path to have the save go ahead.
    std::optional<QString> savePath;
    QStringList saveAsked;
};

} // namespace

TEST(MemberImportReply, EveryErrorShapeAndAlternativeKeyReads) {
    const MemberImportCheck check = MemberImportCheckModel{fixture("shapes.json")}.toEntity();
    EXPECT_FALSE(check.ok);
    // The summary is taken from the reply and not counted: it starts with 4 although two rows are
    // kept.
    EXPECT_EQ(check.summary, (MemberImportSummary{4, 2, 0, 0}));
    ASSERT_EQ(check.rows.size(), 2) << "rows without a number are dropped";
    EXPECT_EQ(check.rows[1], (MemberImportParsedRow{3, "Ko Ko", "959420001", "", ""}));
    EXPECT_TRUE(check.rows[0].isEmailIdentifier());
    EXPECT_FALSE(check.rows[1].isEmailIdentifier());
    // The errors keep the reply's order. One that names no known column keeps its row and loses
    // its field, one may have a field without a row, and a missing message becomes an empty text;
    // none of them is dropped.
    const QList<MemberImportError> expected{
        {std::nullopt, std::nullopt, "The sheet has a hidden column.", std::nullopt},
        cellError(2, F::email, "The email is taken."),
        cellError(2, F::email, "The email is odd."),
        cellError(2, F::email, "Unknown identifier."),
        {2, std::nullopt, "Not a column.", std::nullopt},
        cellError(3, F::phone, "Unknown phone."),
        cellError(4, F::phone, "The phone is too short.", QStringLiteral("123")),
        cellError(5, F::systemRole, "member_import_role_unknown"),
        {std::nullopt, F::position, "A position without a row.", std::nullopt},
        {6, std::nullopt, QString(), std::nullopt},
    };
    EXPECT_EQ(check.errors, expected);
    EXPECT_TRUE(check.hasCellErrors());
    QStringList general;
    for (const MemberImportError& error : check.generalErrors()) {
        general << error.message;
    }
    // A general error lacks a row or a field and has a message. Of the ten errors above four lack
    // one or the other, and the one for row 6 is left out because its message is empty.
    EXPECT_EQ(general, (QStringList{"The sheet has a hidden column.", "Not a column.",
                                    "A position without a row."}));
}

// A rejected reply is never ok, whatever its flag says; otherwise the flag decides, and without a
// flag the reply is ok when it has no errors. canCommit() is stricter than ok: with ok true and
// one error, ok stays true but nothing may be committed.
TEST(MemberImportReply, OkFollowsTheRejectionThenTheFlagThenTheErrors) {
    struct Case {
        const char* name;
        QJsonObject data;
        bool rejected;
        std::optional<bool> ok; // none: the reply is malformed
        bool canCommit;
    };
    const QJsonObject withError{{"errors", QJsonArray{"bad"}}};
    const std::vector<Case> cases{
        {"nothing in it", fixture("accepted.json"), false, true, true},
        {"no ok, an error", withError, false, false, false},
        {"ok true, an error", QJsonObject{{"ok", true}, {"errors", QJsonArray{"bad"}}}, false, true,
         false},
        {"ok false", QJsonObject{{"ok", false}}, false, false, false},
        {"rejected though ok", QJsonObject{{"ok", true}}, true, false, false},
        {"ok as text", fixture("ok_not_boolean.json"), false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the model reads nothing yet. A flag of the wrong type is reported by
        // toEntity(), which is why the throw is expected there.
        const MemberImportCheckModel model{c.data, c.rejected};
        if (!c.ok) {
            EXPECT_THROW(model.toEntity(), JsonShapeError);
            continue;
        }
        const MemberImportCheck check = model.toEntity();
        // The malformed case has left the loop by now, so c.ok holds a value.
        EXPECT_EQ(check.ok, *c.ok);
        EXPECT_EQ(check.canCommit(), c.canCommit);
    }
    EXPECT_EQ(MemberImportCheckModel{fixture("accepted.json")}.toEntity().summary.total, 3);
}

// An "identifier" may be either kind of contact, so its value decides: with an "@" it is the
// email, and without one, or with no value at all, the phone. The key "role" means the position,
// while "system_role" is the system role; an unknown key gives no field.
TEST(MemberImportReply, TheIdentifierKeyMarksTheEmailOnlyWithAnAtSign) {
    struct Case {
        const char* key;
        std::optional<QString> value;
        std::optional<F> field;
    };
    const std::vector<Case> cases{
        {"identifier", QStringLiteral("a@b.example"), F::email},
        {"identifier", QStringLiteral("0942000"), F::phone},
        {"identifier", std::nullopt, F::phone},
        {"phone_number", std::nullopt, F::phone},
        {"role", std::nullopt, F::position},
        {"system_role", std::nullopt, F::systemRole},
        {"nickname", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemberImportCheckModel::fieldOfKey(QString::fromLatin1(c.key), c.value), c.field)
            << c.key;
    }
}

TEST(MemberImportCheckTest, ARefusedCellShowsTheErrorsValueElseTheFileElseTheServersReading) {
    MemberImportCheck check;
    // Two readings share row 7 to show that the later one replaces the earlier, and row 9 of the
    // errors has no reading here at all.
    check.rows = {{5, "Server Name", "server@example.com", "Server Position", "Server Dept"},
                  {7, "Old", "0911", "", ""},
                  {7, "Later reading", "0922", "", ""}};
    // The two errors on row 5's email share one cell, which keeps the later message. The last
    // error has no field, so it marks no cell.
    check.errors = {
        cellError(5, F::email, "first"),
        cellError(5, F::email, "member_import_email_taken"),
        cellError(5, F::name, "bad name", QStringLiteral("Typed in the error")),
        cellError(7, F::phone, "bad phone"),
        cellError(9, F::systemRole, ""),
        {9, std::nullopt, "general", std::nullopt},
    };
    // withSheetValues() answers a changed check, so the result has to be assigned back.
    check = check.withSheetValues({{5, {{F::department, "Sheet Dept"}}}});
    const QList<ContactImportRow> rows = check.invalidSheetRows();
    // One row for each sheet row with a cell error, in rising order: 5, 7 and 9. The shown number
    // leaves out the header line, so they become 4, 6 and 8.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].number, 4) << "row 5 is the fourth member";
    EXPECT_EQ(rows[0].name, "Typed in the error");
    EXPECT_EQ(rows[0].email, "server@example.com") << "the e-mail identifier";
    // The server gives one identifier per row. Row 5's has an "@" and fills the email, leaving the
    // phone empty; row 7's "0922" does the opposite.
    EXPECT_EQ(rows[0].phone, "");
    EXPECT_EQ(rows[0].position, "Server Position");
    EXPECT_EQ(rows[0].department, "Sheet Dept") << "the file before the server";
    EXPECT_EQ(rows[0].cellErrors,
              (QMap<F, QString>{{F::email, "member_import_email_taken"}, {F::name, "bad name"}}));
    EXPECT_EQ(rows[1].phone, "0922") << "the last reading of a row";
    EXPECT_EQ(rows[1].email, "");
    EXPECT_EQ(rows[2].number, 8);
    EXPECT_EQ(rows[2].systemRole, "") << "nothing to show: the information mark";
    // The cell counts as refused even though its message is empty, so a caller must test for the
    // key and not for a text.
    EXPECT_TRUE(rows[2].cellErrors.contains(F::systemRole));
}

TEST(MemberImportSheet, HeadersMapByTheirLettersAndTheTemplateColumnsServeWithoutOne) {
    struct Case {
        const char* name;
        QList<QStringList> rows;
        MemberSheetValues values;
    };
    // Values are keyed by the sheet's own row number, counted from 1: data starts at 2 below a
    // header and at 1 without one. Cells are trimmed, and empty ones are left out, not stored as
    // empty texts, so "B" keeps 0933 from the left phone column. "Full Name" maps to no field, so
    // "Mya" is missing from the first result, and a seventh column is ignored. In the last case
    // rows 2 and 3 are blank and "C" stays row 4.
    const std::vector<Case> cases{
        {"the header table",
         {{"Full Name", "E-mail Address", "Phone No.", "System Role", "Role", "Department"},
          {"Mya", " mya@x.example ", "0942", "staff", "Sales", "Retail"}},
         {{2,
           {{F::email, "mya@x.example"},
            {F::phone, "0942"},
            {F::systemRole, "staff"},
            {F::position, "Sales"},
            {F::department, "Retail"}}}}},
        {"no header: columns A to F, the first row is data",
         {{"Mya", "mya@x.example"}, {"Ko", "", "0911", "admin", "Driver", "Fleet", "extra"}},
         {{1, {{F::name, "Mya"}, {F::email, "mya@x.example"}}},
          {2,
           {{F::name, "Ko"},
            {F::phone, "0911"},
            {F::systemRole, "admin"},
            {F::position, "Driver"},
            {F::department, "Fleet"}}}}},
        {"two phone columns: the right-hand one wins when both are filled",
         {{"Name", "Phone", "Phone Number"}, {"A", "0911", "0922"}, {"B", "0933", ""}},
         {{2, {{F::name, "A"}, {F::phone, "0922"}}}, {3, {{F::name, "B"}, {F::phone, "0933"}}}}},
        {"blank rows keep the later rows' numbers",
         {{"Name", "Email"}, {"", "  "}, {}, {"C", "c@x.example"}},
         {{4, {{F::name, "C"}, {F::email, "c@x.example"}}}}},
    };
    TestDirs dirs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same name; opening for writing truncates the file, so nothing of
        // the previous workbook remains.
        const QString path = writeSheet(dirs, QStringLiteral("members.xlsx"), c.rows);
        MemberImportSheetReader reader;
        const auto values = runTask(reader.read(path));
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(*values, c.values);
    }
}

TEST(MemberImportSheet, AFileThatIsNotAWorkbookFailsWithTheUnexpectedErrorKey) {
    TestDirs dirs;
    const QString path = dirs.filePath(QStringLiteral("members.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xd0\xcf\x11\xe0 an old binary workbook");
    // Closed by hand because the file is read again within this scope, and buffered bytes might
    // not be on disk yet.
    file.close();
    // The remote data source is null, so reading the sheet's values has to work from the reader
    // alone.
    ContactImportRepositoryImpl repository(nullptr, std::make_shared<MemberImportSheetReader>());
    const auto result = runTask(repository.readSheetValues(path));
    // The outer value says that the task finished; the failure itself is carried inside the result
    // as a key, not thrown.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error(), std::optional<QString>(QStringLiteral("unexpected_error")));
}

namespace {

// The seeded world with its upload server, Aung Min Thu signed in, the real providers (the
// import repository on the harness's client), a recording picker and toasts.
struct ImportWorld {
    ImportWorld() {
        seedWorld(h.backend);
        EXPECT_TRUE(DevUploads::of(h.backend).listen());
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        const QString token = accounts.signIn(*user, QStringLiteral("import-device"),
                                              QStringLiteral("desktop"), QStringLiteral("Desk"));
        // The harness's service and the upload wiring keep separate token stores, so the one
        // sign-in is given to both.
        h.tokens->setToken(token);
        wiring.tokens->setToken(token);
        Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                                   DevUploads::of(h.backend).baseUrl());
        FilePicker::install(picker);
        AppToast::setOverlayService(&toasts);
        // Just the import repository is replaced, and the cast makes the pointer's type the
        // interface the provider holds. The container also gets the harness's clock, so its timers
        // follow test time.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{contactImportRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<ContactImportRepository>(
                    std::make_shared<ContactImportRepositoryImpl>(
                        std::make_shared<ContactImportRemoteDatasource>(*h.service),
                        std::make_shared<MemberImportSheetReader>())))},
            &h.time);
        // A listener stays on the import provider for the whole life of the world, so its state is
        // watched between the calls a test makes.
        watching = container->listen(contactExcelImportProvider, [] {});
    }
    // The order matters: the subscription goes before the container it belongs to, and the
    // container before the toast service and picker, so anything that runs during its disposal
    // still finds them. Clearing the toast service keeps the global pointer from outliving
    // `toasts`.
    ~ImportWorld() {
        watching = {};
        container.reset();
        AppToast::setOverlayService(nullptr);
        FilePicker::install(nullptr);
    }
    ContactExcelImportNotifier& notifier() { return container->read(contactExcelImportProvider); }
    const ContactExcelImportState& state() { return notifier().state(); }
    // Paths are matched whole: a request to ".../member-import/check" does not count for
    // ".../member-import", so the check and the import can be told apart.
    int asked(const QString& path) const { return int(h.backend.requestsTo(path, "POST").size()); }
    // The app's own client sends below the build setting's "/api/v1".
    int memberBookReads() const {
        return int(h.backend.requestsTo("/company/member-book", "GET").size() +
                   h.backend.requestsTo("/api/v1/company/member-book", "GET").size());
    }
    void choose(const QString& name, const QList<QStringList>& rows) {
        // Goes in by the drop path, with no file dialog. It chooses the file without starting the
        // import.
        notifier().acceptDroppedFile(name, writeSheet(dirs, name, rows));
    }

    TestDirs dirs;
    // Declared before the wiring and the container, which are built on its backend and clock, so
    // it is destroyed after them.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    std::shared_ptr<ScriptedPicker> picker = std::make_shared<ScriptedPicker>();
    RecordingToasts toasts;
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription watching;
};

// The same column order the reader assumes for a sheet without a header; the rows in the tests
// below rely on it.
const QStringList kHeader{"Name", "Email", "Phone", "System Role", "Position", "Department"};

} // namespace

TEST(MemberImportFlow, AnAcceptedSheetIsImportedAndTheMemberBookLoadsAgain) {
    ImportWorld w;
    // The book needs a listener and a finished first load before the import. Otherwise that first
    // request could arrive late and pass for the reload expected at the end.
    const ProviderSubscription book = w.container->listen(companyMemberBookProvider, [] {});
    ASSERT_TRUE(
        spinUntil([&] { return !w.container->read(companyMemberBookProvider).state().isLoading; }));
    w.choose(QStringLiteral("New Staff.XLSX"),
             {kHeader,
              {"Hnin Wai", "hninwai@shwepyitrading.com.mm", "0942111", "staff", "Clerk", "Office"},
              {"Tun Lin", "tunlin@shwepyitrading.com.mm", "", "staff", "Driver", "Fleet"},
              {"May Thu", "maythu@shwepyitrading.com.mm", "", "staff", "Cashier", "Retail"}});
    ASSERT_TRUE(w.state().hasFile()) << "the extension is judged in any case";
    const int bookReads = w.memberBookReads();
    runTask(w.notifier().importData(), 15000);
    ASSERT_EQ(w.state().importedSummary, (MemberImportSummary{3, 3, 0, 0}))
        << w.state().errorKey.value_or("").toStdString();
    EXPECT_EQ(w.state().progress, 1.0);
    EXPECT_FALSE(w.state().isBusy);
    const FakeHttpRequest check =
        w.h.backend.requestsTo("/company/member-import/check", "POST").last();
    // Compared as a JSON value, so a missing key fails too, where toBool() would read it as false.
    EXPECT_EQ(check.jsonObject().value("update_existing"), QJsonValue(false));
    EXPECT_FALSE(check.jsonObject().value("upload_id").toString().isEmpty());
    // Waited for, because the reload is a request of its own that may reach the backend after
    // importData() has finished.
    ASSERT_TRUE(spinUntil([&] { return w.memberBookReads() > bookReads; }))
        << "the member book was invalidated";
}

TEST(MemberImportFlow, ARefusedSheetIsShownWithItsTypedValuesAndNoImportIsAsked) {
    ImportWorld w;
    w.choose(QStringLiteral("members.xlsx"),
             {kHeader,
              {"Hnin Wai", "hninwai@shwepyitrading", "", "staff", "Clerk", "Office"},
              {"Tun Lin", "tunlin@shwepyitrading.com.mm", "", "chief", "Driver", "Fleet"}});
    runTask(w.notifier().importData(), 15000);
    ASSERT_TRUE(w.state().rejectedCheck.has_value());
    // A refused sheet is not an error state: the details are in rejectedCheck and errorKey stays
    // empty.
    EXPECT_FALSE(w.state().errorKey);
    EXPECT_EQ(w.asked(QStringLiteral("/company/member-import")), 0);
    const QList<ContactImportRow> rows = w.state().rejectedCheck->invalidSheetRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].email, "hninwai@shwepyitrading");
    EXPECT_TRUE(rows[0].cellErrors.contains(F::email));
    EXPECT_EQ(rows[1].systemRole, "chief") << "typed in the file";
    EXPECT_TRUE(rows[1].cellErrors.contains(F::systemRole));
    // Dismissing goes back to the chosen file with progress at 0, so the import can be started
    // again without picking anew.
    w.notifier().dismissRejection();
    EXPECT_TRUE(w.state().hasFile());
    EXPECT_FALSE(w.state().rejectedCheck);
    EXPECT_EQ(w.state().progress, 0.0);
}

TEST(MemberImportFlow, AnEmptySheetStopsBeforeTheImport) {
    ImportWorld w;
    w.choose(QStringLiteral("members.xlsx"), {kHeader});
    runTask(w.notifier().importData(), 15000);
    EXPECT_EQ(w.state().errorKey,
              std::optional<QString>(QStringLiteral("member_import_empty_file")));
    EXPECT_TRUE(w.state().hasFile()) << "the file stays chosen";
    // The sheet is still uploaded and checked once; what is held back is the import request after
    // it.
    EXPECT_EQ(w.asked(QStringLiteral("/company/member-import/check")), 1);
    EXPECT_EQ(w.asked(QStringLiteral("/company/member-import")), 0);
}

TEST(MemberImportFlow, ChoosingRefusesOtherTypesAndPickingAsksForWorkbooks) {
    ImportWorld w;
    w.notifier().acceptDroppedFile(QStringLiteral("members.csv"),
                                   QStringLiteral("/tmp/members.csv"));
    EXPECT_EQ(w.state().errorKey,
              std::optional<QString>(QStringLiteral("upload_file_type_blocked")));
    EXPECT_FALSE(w.state().hasFile());
    // A name with no extension is refused just like a wrong one.
    w.notifier().acceptDroppedFile(QStringLiteral("members"), QStringLiteral("/tmp/members"));
    EXPECT_EQ(w.state().errorKey,
              std::optional<QString>(QStringLiteral("upload_file_type_blocked")));

    // A picked file may come without a local path. Its type is fine, but there is nothing to
    // upload, so it is reported as missing.
    w.picker->files = {PickedFile{QString(), QStringLiteral("cloud.xlsx"), 10}};
    runTask(w.notifier().pickFile());
    EXPECT_EQ(w.picker->asked, (QStringList{"xlsx", "xls"}));
    EXPECT_EQ(w.state().errorKey, std::optional<QString>(QStringLiteral("upload_file_missing")));
    // This file is never created: choosing looks at the name and path, and the content matters
    // first when importing.
    w.picker->files = {PickedFile{QStringLiteral("/tmp/old.xls"), QStringLiteral("old.xls"), 10}};
    runTask(w.notifier().pickFile());
    EXPECT_EQ(w.state().fileName, std::optional<QString>(QStringLiteral("old.xls")));
    EXPECT_FALSE(w.state().errorKey) << "choosing starts afresh";
}

TEST(MemberImportFlow, AnUploadFailureKeepsAKeyOrTheNoConnectionSentenceElseItIsNotCompleted) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"upload_file_too_large", "upload_file_too_large"},
        {"Please check your internet connection.", "Please check your internet connection."},
        {"The server closed the connection.", "upload_not_completed"},
        {"Upload_Failed", "upload_not_completed"},
    };
    for (const Case& c : cases) {
        // A message passes unchanged if it looks like a key or is exactly the no-connection
        // sentence. "Upload_Failed" has capitals, so it does not count as a key and is replaced
        // like any other sentence.
        EXPECT_EQ(ContactExcelImportNotifier::uploadErrorKey(QString::fromLatin1(c.message)),
                  QString::fromLatin1(c.shown))
            << c.message;
    }
    ImportWorld w;
    w.choose(QStringLiteral("members.xlsx"), {kHeader, {"A", "a@x.example", "", "staff", "", ""}});
    // The upload server refuses the type with a key, which stays.
    DevUploads::of(w.h.backend).setBlockedExtensions({QStringLiteral("xlsx")});
    runTask(w.notifier().importData(), 30000);
    EXPECT_EQ(w.state().errorKey,
              std::optional<QString>(QStringLiteral("upload_file_type_blocked")));
    EXPECT_TRUE(w.state().hasFile());
    EXPECT_FALSE(w.state().isBusy);
    // The failed upload ends the run before the check is asked.
    EXPECT_EQ(w.asked(QStringLiteral("/company/member-import/check")), 0);
}

TEST(MemberImportTemplate, TheTemplateIsSavedWhereChosenAndACancelShowsNothing) {
    ImportWorld w;
    MemberImportTemplateNotifier& downloads = w.container->read(memberImportTemplateProvider);
    const ProviderSubscription keep = w.container->listen(memberImportTemplateProvider, [] {});
    // savePath is still empty, so this first download is a cancelled one. The title goes to the
    // dialog as given, while the suggested name and the extension come from the notifier.
    runTask(downloads.download(QStringLiteral("Export Excel File")));
    EXPECT_EQ(w.picker->saveAsked,
              (QStringList{"Export Excel File", "member_import_template.xlsx", "xlsx"}));
    EXPECT_EQ(downloads.state(), MemberImportTemplateState{}) << "cancelled: nothing to tell";

    w.picker->savePath = w.dirs.filePath(QStringLiteral("template.xlsx"));
    runTask(downloads.download(QStringLiteral("Export Excel File")));
    EXPECT_TRUE(downloads.state().isSaved);
    // Reading the saved file back proves more than its existence: it has to open as a workbook and
    // have at least one filled row.
    MemberImportSheetReader reader;
    const auto values = runTask(reader.read(*w.picker->savePath));
    ASSERT_TRUE(values && !values->isEmpty()) << "a workbook with the template's example";

    // The folder does not exist, so the write fails. The error stays in the state until
    // clearFeedback() resets it.
    w.picker->savePath = QStringLiteral("/nonexistent-folder/template.xlsx");
    runTask(downloads.download(QStringLiteral("Export Excel File")));
    EXPECT_EQ(downloads.state().errorKey,
              std::optional<QString>(QStringLiteral("file_download_failed")));
    downloads.clearFeedback();
    EXPECT_EQ(downloads.state(), MemberImportTemplateState{});
}

TEST(MemberImportDialogs, TheDialogCannotCloseWhileImportingAndClosesWithTheSummary) {
    Navigator::setAnimationsEnabled(false);
    ImportWorld w;
    // Declared after the world, so the window and its dialogs are destroyed while the container
    // they read from still exists.
    QWidget window;
    window.resize(1280, 800);
    auto* navigator = new Navigator(&window);
    navigator->resize(window.size());
    auto* home = new QWidget;
    navigator->setHome(home);
    window.show();
    // The task ends when the dialog closes, so it is started and polled here; waiting for it with
    // runTask() would block the steps below.
    TaskResult<void> shown(showContactExcelImportDialog(home, *w.container));
    ContactExcelImportDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil(
        [&] { return (dialog = navigator->findChild<ContactExcelImportDialog*>()) != nullptr; }));
    EXPECT_FALSE(dialog->chosenFileRow()->isVisible());
    EXPECT_FALSE(dialog->importButton()->canPress()) << "no file yet";
    // The file is chosen through the notifier and not in the dialog, which has to follow the
    // shared state without a turn of the event loop.
    w.choose(QStringLiteral("staff.xlsx"),
             {kHeader, {"Hnin Wai", "hninwai@shwepyitrading.com.mm", "", "staff", "", ""}});
    EXPECT_TRUE(dialog->chosenFileRow()->isVisible());
    EXPECT_EQ(dialog->chosenFileName()->fullText(), "staff.xlsx");
    ASSERT_TRUE(dialog->importButton()->canPress());

    QTest::mouseClick(dialog->importButton(), Qt::LeftButton);
    // Busy is set within the click itself, so there is no moment in which a second press or a
    // close could slip in.
    ASSERT_TRUE(w.state().isBusy);
    // Escape, a pop by the navigator and the cancel button are tried in turn; during the import
    // the button has no action.
    QTest::keyClick(navigator, Qt::Key_Escape);
    runTask(navigator->maybePop());
    EXPECT_FALSE(shown.isDone()) << "busy: nothing closes it";
    EXPECT_FALSE(dialog->cancelButton()->hasAction());

    ASSERT_TRUE(spinUntil([&] { return shown.isDone(); }, 15000));
    EXPECT_EQ(w.toasts.texts(ToastKind::success), QStringList{"1 added · 0 updated · 0 skipped"});
}

TEST(MemberImportDialogs, TheWarningListsRowsGeneralErrorsAndFitsTheWindow) {
    MemberImportCheck check;
    // One error with neither row nor field, one with a row alone, and one on a cell. The first
    // message is a key, which the dialog shows translated; the second is a plain sentence, shown
    // as it is.
    check.errors = {{std::nullopt, std::nullopt, "upload_file_missing", std::nullopt},
                    {5, std::nullopt, "The sheet is locked.", std::nullopt},
                    cellError(5, F::email, "bad", QStringLiteral("x@"))};
    ContactImportWarningDialog small(check, QSize(900, 500));
    // In a window 500 high the dialog shrinks to 404, while in one 1600 high it stops at
    // kMaxHeight.
    EXPECT_EQ(small.sizeHint().height(), 404);
    EXPECT_LE(small.sizeHint().width(), 900);
    ContactImportWarningDialog large(check, QSize(2400, 1600));
    EXPECT_EQ(large.sizeHint().height(), ContactImportWarningDialog::kMaxHeight);
    EXPECT_LE(large.sizeHint().width(), ContactImportWarningDialog::kMaxWidth);
    // Sheet row 5 is shown as "Row 4", the same numbering as in the table, since the header is not
    // counted.
    EXPECT_EQ(large.generalLines(),
              (QStringList{"This file is no longer available. Please select it again.",
                           "Row 4: The sheet is locked."}));
    // Both errors on row 5 are told, but in different places: the cell error makes the table row,
    // and the one without a field is a general line.
    ASSERT_EQ(large.rows().size(), 1);
    ASSERT_TRUE(large.table());
    const QList<int> widths = large.table()->columnWidths();
    // The last seven widths are compared, so any column in front of them is not covered here.
    EXPECT_EQ(widths.mid(widths.size() - 7), (QList<int>{76, 212, 234, 234, 162, 162, 202}));
}

/*
 * Checks how a signed PDF gets its names, how it is uploaded from a short-lived local copy, and
 * how the upload is then swapped into a message or sent as a reply. The fixture gives the code
 * under test a recording upload use case, which reads the local copy while the upload is in
 * progress. Edits and sends go to a fake HTTP backend, and the tests read the request bodies back
 * from it. The fake's call list lasts for a whole test, so upload ids and call counts carry on
 * from one step to the next. Sweeps of the temp folder show whether a copy was left behind.
 */
#include "chat_state_fixture.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/providers/replace_message_attachment.h"
#include "features/conversation/presentation/providers/send_signed_attachment_copy.h"
#include "features/conversation/presentation/providers/signed_copy_providers.h"
#include "features/conversation/presentation/providers/signed_pdf_upload.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/data_directories.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Compared byte for byte with what the upload fake reads from disk. It is a header and a word
// rather than a full PDF, so these tests cover moving the bytes, not parsing them.
const QByteArray kSignedBytes("%PDF-1.7 signed");

// Records what it was asked to upload and what the file held at that moment.
class RecordingUploadFileUseCase : public UploadFileUseCase {
public:
    // The base gets a null dependency, which is enough because the overriding call() never hands
    // over to it.
    RecordingUploadFileUseCase() : UploadFileUseCase(nullptr) {}

    // The file must be read here, while the upload runs: the tests expect the local copy to be
    // gone once the surrounding call returns, so a later look would find nothing.
    QCoro::Task<Result<UploadedFile>> call(Params params) override {
        Call seen;
        seen.filePath = params.filePath;
        seen.fileName = params.fileName;
        seen.type = params.typeOverride;
        // A missing payload is recorded as an empty object, so the two cannot be told apart from
        // the call list.
        seen.payload = params.payload.value_or(QJsonObject());
        QFile file(params.filePath);
        // If the file cannot be opened, existed stays false and readAll() yields an empty array,
        // so the recorded call still shows what went wrong.
        seen.existed = file.open(QIODevice::ReadOnly);
        seen.bytes = file.readAll();
        // Recorded before the failure check, so a refused upload still counts in calls.size().
        calls.append(seen);
        if (failWith) {
            co_return Failure{*failWith};
        }
        UploadedFile uploaded;
        // The id comes from the list size after the append: the first call answers "up-1", the
        // second "up-2". A failed call uses up a number too.
        uploaded.id = QStringLiteral("up-%1").arg(calls.size());
        uploaded.fileName = params.fileName;
        uploaded.metadata = QJsonObject{{QStringLiteral("status"), QStringLiteral("ready")}};
        co_return Success<UploadedFile>{uploaded};
    }

    // Declared below call(), which already uses it; that compiles because member function bodies
    // see the complete class.
    struct Call {
        QString filePath;
        QString fileName;
        std::optional<FileUploadType> type;
        QJsonObject payload;
        bool existed = false;
        QByteArray bytes;
    };
    QList<Call> calls;
    // While this is set, uploads fail with this text; it stays in force until a test resets it.
    std::optional<QString> failWith;
};

// Every file (not folder) under `root`.
QStringList filesUnder(const QString& root) {
    QStringList files;
    // Hidden and system files are listed as well, so a leftover whose name begins with a dot would
    // still be found. The iteration order is not specified, which is why callers compare with an
    // empty list or a single entry.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    return files;
}

// The name stays optional, so a test can tell an attachment without a name from one with an empty
// name.
Attachment pdf(const QString& id, std::optional<QString> name) {
    Attachment a;
    a.id = id;
    a.type = AttachmentType::file;
    a.fileName = std::move(name);
    a.fileUrl = QStringLiteral("/files/") + id;
    return a;
}

// The content is derived from the id, so message "m1" reads "Text m1"; the replace test expects
// that text in the edit request.
std::shared_ptr<const ChatMessage> messageCarrying(const QString& id, const Attachment& a) {
    auto message = std::make_shared<ChatMessage>();
    message->id = id;
    message->content = QStringLiteral("Text ") + id;
    message->attachments = {a};
    return message;
}

// The part from the last dot on is replaced, so "contract.v2.pdf" keeps ".v2". A dot at the very
// start does not begin an extension: ".hidden" stays whole, while ".env.pdf" loses its ".pdf".
// "trailing." loses just the dot. A null and an empty name both fall back to "document".
TEST(SignedPdfName, ReplacesOnlyTheLastExtension) {
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {std::nullopt, "document-signed.pdf"},
        {QString(), "document-signed.pdf"},
        {QStringLiteral("contract.pdf"), "contract-signed.pdf"},
        {QStringLiteral("contract.v2.pdf"), "contract.v2-signed.pdf"},
        {QStringLiteral("README"), "README-signed.pdf"},
        {QStringLiteral(".hidden"), ".hidden-signed.pdf"},
        {QStringLiteral(".env.pdf"), ".env-signed.pdf"},
        {QStringLiteral("trailing."), "trailing-signed.pdf"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(signedPdfName(name), QLatin1String(expected))
            << name.value_or("<none>").toStdString();
    }
}

// Slashes, backslashes and control characters turn into underscores and leading dots are dropped.
// "../../x.pdf" first reads ".._.._x.pdf" and then, without its leading dots, "_.._x.pdf"; the
// inner dots may stay because no separator is left around them. ".." has nothing left after its
// dots, and the result is "_" rather than an empty name.
TEST(SignedCopySafeNamePart, NeverLeavesTheFolder) {
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("../../x.pdf"), "_.._x.pdf"},
        {QStringLiteral("a/b.pdf"), "a_b.pdf"},
        {QStringLiteral(".."), "_"},
        {QStringLiteral("..\\..\\win.pdf"), "_.._win.pdf"},
        {QStringLiteral("line\nbreak\t.pdf"), "line_break_.pdf"},
        {QStringLiteral(".profile"), "profile"},
        {QStringLiteral("plain-name.pdf"), "plain-name.pdf"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(signedCopySafeNamePart(text), QLatin1String(expected)) << text.toStdString();
    }
}

class SignedCopiesTest : public ChatStateTest {
protected:
    // The override is added before the base SetUp runs, so it is in the list when the base does
    // its work. The fake already exists by then, as it is created by its member initializer.
    void SetUp() override {
        extraOverrides.push_back(uploadFileUseCaseProvider.overrideWithValue(
            std::shared_ptr<UploadFileUseCase>(upload)));
        ChatStateTest::SetUp();
        privateTemp = appTemporaryDirectory();
        ASSERT_FALSE(privateTemp.isEmpty());
        // The tests look for leftovers under dirs.temp(). If the private folder lay elsewhere,
        // those sweeps would find nothing and pass for the wrong reason.
        ASSERT_TRUE(privateTemp.startsWith(dirs.temp())) << privateTemp.toStdString();
    }

    // Hands the fake straight to the upload function. The replace and send tests reach the same
    // fake through the provider override instead.
    Result<UploadedFile> uploadOf(const Attachment& a, const QString& conversationId) {
        return awaitCall(uploadSignedPdf(a, conversationId, kSignedBytes, upload));
    }

    std::shared_ptr<RecordingUploadFileUseCase> upload =
        std::make_shared<RecordingUploadFileUseCase>();
    QString privateTemp;
};

TEST_F(SignedCopiesTest, HostileNamesAreWrittenOnlyInsideThePrivateFolderAndRemoved) {
    struct Case {
        QString id;
        std::optional<QString> name;
        // The uploaded name is built from the last path component of the original, so "a/b.pdf"
        // goes up as "b-signed.pdf".
        const char* uploadedAs;
        // The local name joins the filtered id and the filtered upload name with a dash. For "a3"
        // the name ".." becomes ".-signed.pdf" for the upload; its leading dot is then dropped,
        // which gives "a3-" plus "-signed.pdf". The id is filtered as well, so "../../evil/a4"
        // turns into "_.._evil_a4".
        const char* localName;
    };
    const Case cases[] = {
        {QStringLiteral("a1"), QStringLiteral("../../x.pdf"), "x-signed.pdf", "a1-x-signed.pdf"},
        {QStringLiteral("a2"), QStringLiteral("a/b.pdf"), "b-signed.pdf", "a2-b-signed.pdf"},
        {QStringLiteral("a3"), QStringLiteral(".."), ".-signed.pdf", "a3--signed.pdf"},
        {QStringLiteral("../../evil/a4"), QStringLiteral("doc.pdf"), "doc-signed.pdf",
         "_.._evil_a4-doc-signed.pdf"},
        {QStringLiteral("a5"), std::nullopt, "document-signed.pdf", "a5-document-signed.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uploadedAs);
        const Result<UploadedFile> result = uploadOf(pdf(c.id, c.name), QStringLiteral("c1"));
        ASSERT_TRUE(result.isSuccess()) << result.error().value_or(QString()).toStdString();
        // This reference points into the list and is used before the next iteration appends
        // another call.
        const RecordingUploadFileUseCase::Call& call = upload->calls.back();
        EXPECT_TRUE(call.existed);
        EXPECT_EQ(call.bytes, kSignedBytes);
        // Compares the parent folder itself, so a copy in a subfolder of the private folder would
        // fail too.
        EXPECT_EQ(QFileInfo(call.filePath).absolutePath(),
                  QFileInfo(privateTemp).absoluteFilePath());
        EXPECT_EQ(QFileInfo(call.filePath).fileName(), QLatin1String(c.localName));
        EXPECT_EQ(call.fileName, QLatin1String(c.uploadedAs));
        EXPECT_EQ(call.type, std::optional<FileUploadType>(FileUploadType::conversation));
        EXPECT_EQ(call.payload, (QJsonObject{{QStringLiteral("conversation_id"), "c1"}}));
        // The fake saw the file during the upload, so its absence here means it was removed
        // afterwards, not that it was never written.
        EXPECT_FALSE(QFile::exists(call.filePath));
    }
    // Sweeps the whole temp root, so a copy that landed beside the private folder would show up as
    // well.
    EXPECT_TRUE(filesUnder(dirs.temp()).isEmpty())
        << filesUnder(dirs.temp()).join(' ').toStdString();
}

TEST_F(SignedCopiesTest, AFailedUploadAndAPlantedFileLeaveNothingOfOurs) {
    // Someone's file under the name the copy would take is neither reused nor removed.
    const QString planted = QDir(privateTemp).filePath(QStringLiteral("a7-x-signed.pdf"));
    // The planted name is what id "a7" and "x.pdf" lead to: the id, a dash and "x-signed.pdf".
    QFile plant(planted);
    ASSERT_TRUE(plant.open(QIODevice::WriteOnly));
    plant.write("not ours");
    // Closing flushes the bytes to disk before the upload runs and lets the same object be
    // reopened for reading below.
    plant.close();

    // One call covers both situations: the wanted local name is taken, and the upload fails after
    // the copy was written.
    upload->failWith = QStringLiteral("upload refused");
    const Result<UploadedFile> failed =
        uploadOf(pdf(QStringLiteral("a7"), QStringLiteral("x.pdf")), QStringLiteral("c1"));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.error(), std::optional<QString>(QStringLiteral("upload refused")));
    ASSERT_EQ(upload->calls.size(), 1);
    // The clash changes the local path alone; the name sent with the upload stays "x-signed.pdf".
    EXPECT_NE(upload->calls[0].filePath, planted);
    EXPECT_EQ(upload->calls[0].bytes, kSignedBytes);
    EXPECT_EQ(upload->calls[0].fileName, QStringLiteral("x-signed.pdf"));
    // The planted file is the one thing left, so the copy is removed after a failed upload too.
    EXPECT_EQ(filesUnder(dirs.temp()), QStringList{planted});
    ASSERT_TRUE(plant.open(QIODevice::ReadOnly));
    EXPECT_EQ(plant.readAll(), QByteArray("not ours"));

    // No conversation id: refused before anything is written.
    const Result<UploadedFile> refused =
        uploadOf(pdf(QStringLiteral("a8"), QStringLiteral("y.pdf")), QString());
    // failWith is still set, so getting this message instead of "upload refused" shows that the
    // call ended before the upload, as does the unchanged call count.
    EXPECT_EQ(refused.error(), std::optional<QString>(QStringLiteral("Missing conversation")));
    EXPECT_EQ(upload->calls.size(), 1);
}

TEST_F(SignedCopiesTest, ReplacingSendsOneEditWithBothIdListsAndRefreshesTheOpenChat) {
    MessageNotifier& chat = openSettled("room", QJsonArray{chatRow("m1", 1, true)});
    // This is the backend's canned answer to the edit. Its attachment id is "up-1" because that is
    // what the upload fake returns for the first call, and the open chat is expected to show this
    // row.
    QJsonObject edited = chatRow("m1", 1, true);
    edited.insert("is_edited", true);
    edited.insert("attachments", QJsonArray{QJsonObject{{"id", "up-1"},
                                                        {"file_url", "/files/contract-signed.pdf"},
                                                        {"file_name", "contract-signed.pdf"},
                                                        {"type", "file"}}});
    h.backend.onJson("POST", "/message/m1/edit", 200, QJsonObject{{"data", edited}});
    const Attachment original = pdf(QStringLiteral("att-old"), QStringLiteral("contract.pdf"));
    ReplaceMessageAttachment& replace = *container->read(replaceMessageAttachmentProvider);

    const Result<> result =
        awaitCall(replace.call(original, QStringLiteral("c1"), QStringLiteral("room"),
                               messageCarrying("m1", original), kSignedBytes));
    ASSERT_TRUE(result.isSuccess()) << result.error().value_or(QString()).toStdString();
    // A single request names both the upload to remove and the one to add, so the message does not
    // pass through a state with both files or with none. The text is sent along unchanged.
    const QList<FakeHttpRequest> edits = h.backend.requestsTo(QStringLiteral("/message/m1/edit"));
    ASSERT_EQ(edits.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(edits[0].body).object();
    EXPECT_EQ(body.value("message").toString(), QStringLiteral("Text m1"));
    EXPECT_EQ(body.value("remove_upload_ids").toArray(), QJsonArray{"att-old"});
    EXPECT_EQ(body.value("upload_ids").toArray(), QJsonArray{"up-1"});
    // Waits because the refreshed row may reach the chat state after the call itself has finished.
    ASSERT_TRUE(until([&] {
        const std::optional<ChatMessage> row = chat.state().messageById(QStringLiteral("m1"));
        return row && row->attachments.size() == 1 && row->attachments[0].id == "up-1";
    }));
    EXPECT_TRUE(filesUnder(dirs.temp()).isEmpty());

    // Without a slug the copy is still uploaded and swapped in; only no chat is refreshed.
    const Result<> unrefreshed = awaitCall(replace.call(
        original, QStringLiteral("c1"), QString(), messageCarrying("m1", original), kSignedBytes));
    EXPECT_TRUE(unrefreshed.isSuccess());
    EXPECT_EQ(upload->calls.size(), 2);
    EXPECT_EQ(h.backend.requestsTo(QStringLiteral("/message/m1/edit")).size(), 2);

    // A refused edit leaves the message as it was.
    h.backend.onJson("POST", "/message/m1/edit", 500, QJsonObject{{"message", "down"}});
    // The upload comes before the edit, so this attempt still uploads a copy although the edit is
    // refused.
    const Result<> refused =
        awaitCall(replace.call(original, QStringLiteral("c1"), QStringLiteral("room"),
                               messageCarrying("m1", original), kSignedBytes));
    EXPECT_TRUE(refused.isFailure());
    EXPECT_EQ(chat.state().messageById(QStringLiteral("m1"))->attachments[0].id, "up-1");

    // An empty conversation id fails before any upload.
    const Result<> missing = awaitCall(replace.call(original, QString(), QStringLiteral("room"),
                                                    messageCarrying("m1", original), kSignedBytes));
    EXPECT_EQ(missing.error(), std::optional<QString>(QStringLiteral("Missing conversation")));
    // Three uploads in total: the first replacement, the one without a slug and the one whose edit
    // was refused. The call without a conversation id adds none.
    EXPECT_EQ(upload->calls.size(), 3);
    EXPECT_TRUE(filesUnder(dirs.temp()).isEmpty());
}

// Unlike replacing, sending cannot do without the slug, since the slug goes into the request. Both
// the slug and the conversation id are checked before the upload, and either one missing gives the
// same error.
TEST_F(SignedCopiesTest, SendingRepliesWithTheCopyAndNeedsASlug) {
    MessageNotifier& chat = openSettled("room", QJsonArray{chatRow("m1", 1)});
    h.backend.onJson("POST", "/message/send", 200, sentReply("s9", 5, QString()));
    const Attachment original = pdf(QStringLiteral("att-peer"), QStringLiteral("offer.pdf"));
    SendSignedAttachmentCopy& send = *container->read(sendSignedAttachmentCopyProvider);

    const Result<> noSlug = awaitCall(send.call(original, QStringLiteral("c1"), QString(),
                                                messageCarrying("m1", original), kSignedBytes));
    EXPECT_EQ(noSlug.error(), std::optional<QString>(QStringLiteral("Missing conversation")));
    EXPECT_TRUE(upload->calls.isEmpty()) << "nothing is written or uploaded without a slug";

    const Result<> noId = awaitCall(send.call(original, QString(), QStringLiteral("room"),
                                              messageCarrying("m1", original), kSignedBytes));
    EXPECT_EQ(noId.error(), std::optional<QString>(QStringLiteral("Missing conversation")));
    EXPECT_TRUE(upload->calls.isEmpty());

    const Result<> sent =
        awaitCall(send.call(original, QStringLiteral("c1"), QStringLiteral("room"),
                            messageCarrying("m1", original), kSignedBytes));
    ASSERT_TRUE(sent.isSuccess()) << sent.error().value_or(QString()).toStdString();
    // The two rejected attempts made no upload, so this one is the first and gets the id "up-1"
    // that the request body must carry.
    ASSERT_EQ(upload->calls.size(), 1);
    EXPECT_EQ(upload->calls[0].fileName, QStringLiteral("offer-signed.pdf"));
    const QList<FakeHttpRequest> sends = h.backend.requestsTo(QStringLiteral("/message/send"));
    ASSERT_EQ(sends.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sends[0].body).object();
    EXPECT_EQ(body.value("type").toString(), QStringLiteral("file"));
    EXPECT_EQ(body.value("upload_ids").toArray(), QJsonArray{"up-1"});
    // The reply points at the message that carried the original attachment, which itself stays
    // untouched.
    EXPECT_EQ(body.value("reply_to_id").toString(), QStringLiteral("m1"));
    EXPECT_EQ(body.value("slug").toString(), QStringLiteral("room"));
    // Checked without waiting: the sent message is in the chat state as soon as the call has
    // finished.
    EXPECT_TRUE(chat.state().messageById(QStringLiteral("s9")).has_value());

    h.backend.onJson("POST", "/message/send", 422, QJsonObject{{"message", "nope"}});
    const Result<> notSent =
        awaitCall(send.call(original, QStringLiteral("c1"), QStringLiteral("room"),
                            messageCarrying("m1", original), kSignedBytes));
    // The caller gets a fixed key here, not the backend's "nope".
    EXPECT_EQ(notSent.error(),
              std::optional<QString>(QStringLiteral("could_not_send_signed_copy")));
    // This covers the failed send as well: its copy had been uploaded, and the local file is gone
    // all the same.
    EXPECT_TRUE(filesUnder(dirs.temp()).isEmpty());
}

} // namespace

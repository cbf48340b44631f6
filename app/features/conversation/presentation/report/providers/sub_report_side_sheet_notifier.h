#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include "framework/state/notifier.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

class SubReportDraftPersistenceService;

struct SubReportSideSheetState {
    bool isEmpty = true;
    bool textIsEmpty = true;
    bool overWordLimit = false;
    bool savingDraft = false;
    bool sendingScheduled = false;
    bool isSending = false;
    bool editAwaitingFullContent = false;
    bool seedFailed = false;
    bool contentReplacedInEditMode = false;
    bool isInsertingMention = false;
    bool showEmojiPicker = false;
    QList<UploadedFile> selectedFiles;
    // Local file id to the server's upload id.
    QMap<QString, QString> uploadedFileIds;
    QSet<QString> initialAttachmentIds;
};

// The sub-report editor of one report conversation.
//
// Stand-in until the chat reports exist: it holds the empty editor state and neither
// restores nor saves a draft (a stored draft stays where it is).
class SubReportSideSheetNotifier : public Notifier<SubReportSideSheetState> {
public:
    explicit SubReportSideSheetNotifier(QString draftKey) : draftKey_(std::move(draftKey)) {}

    const QString& draftKey() const { return draftKey_; }

protected:
    SubReportSideSheetState build(Ref& ref) override;

private:
    QString draftKey_;
    std::shared_ptr<SubReportDraftPersistenceService> drafts_;
};

#pragma once

#include "dev_log_capture.h"
#include "fake_audio_gateway.h"
#include "fake_backend.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "hosted_content.h"
#include "recording_toasts.h"
#include "utils/common/external_link_util.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Records the links handed to the desktop, answering `answer`.
class RecordingLinkLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override {
        launched.append(url.toString());
        co_return answer;
    }
    QStringList launched;
    bool answer = true;
};

// Records what the document viewer was asked to open.
class RecordingDocumentViewer final : public DocumentViewerLauncher {
public:
    struct Opened {
        QString attachmentId;
        DocumentViewerOptions options;
    };
    void show(QWidget*, ProviderContainer&, const Attachment& attachment,
              const DocumentViewerOptions& options) override {
        opened.append({attachment.id, options});
    }
    QList<Opened> opened;
};

// Attachment ids with a saved copy, as the download records would say.
extern const NotifierProvider<ChatPageValueNotifier<QSet<QString>>> savedCopyIdsForTest;

// The bubble content in a real window under the offscreen platform: a container on
// virtual time with a signed-in user "Aye", pictures that never finish loading, saved
// copies taken from savedCopyIdsForTest, recorded toasts and a recording link launcher,
// and a fake backend on loopback serving pages for link cards.
class BubbleContentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static ChatMessage textMessage(const QString& content,
                                   const QString& id = QStringLiteral("m1"));
    static Attachment attachment(const QString& id, AttachmentType type, const QString& name);
    ChatReportMessageBubble::Params paramsFor(const ChatMessage& message) const;
    // A content control in the window, given its first inputs.
    ChatReportMessageBubbleContent* show(const ChatReportMessageBubble::Params& params,
                                         bool isOwn = false,
                                         const TextTranslationView& translation = {});
    void markConfidential(const QString& slug);
    void setUserName(const QString& name);
    void setSaved(const QString& attachmentId, bool saved);
    // Processes events until `done` (real sockets), at most 10 s.
    static bool spinUntil(const std::function<bool()>& done);
    static void click(QWidget* widget);
    // A click in the middle of a part `host` paints.
    static void click(QWidget* host, const MessageLayoutElement* element);
    // Clears the toast on screen and passes the repeat window, so the same text can show
    // again.
    void passToastRepeatWindow();

    VirtualTimeSource time;
    FakeBackend backend;
    DevLogCapture log;
    RecordingToasts toasts;
    std::shared_ptr<RecordingLinkLauncher> launcher = std::make_shared<RecordingLinkLauncher>();
    std::shared_ptr<RecordingDocumentViewer> documents =
        std::make_shared<RecordingDocumentViewer>();
    std::shared_ptr<FakeAudioGateway> audio = std::make_shared<FakeAudioGateway>(time);
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

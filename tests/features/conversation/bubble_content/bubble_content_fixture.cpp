#include "bubble_content_fixture.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/audio/audio_player_notifier.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/document/presentation/providers/video_playback_notifier.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "silent_report_scope.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMouseEvent>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// Pictures stay loading: no test here looks at picture bytes.
class PendingImageCache final : public ImageCache {
public:
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        // A new entry on each call, even for a url asked for before; nothing here starts a load
        // for it.
        return std::make_shared<ImageCacheEntry>(url);
    }
};

// Made on first use and kept for the life of the process, so toast time goes on from one test to
// the next instead of starting over, unlike the fixture's own `time`. A toast shown in an earlier
// test can thus be left behind by advancing this clock.
VirtualTimeSource& bubbleToastClock() {
    static VirtualTimeSource clock;
    return clock;
}

} // namespace

// Written by setSaved() and watched by the fileDownloadProvider override in SetUp().
const NotifierProvider<ChatPageValueNotifier<QSet<QString>>>
    savedCopyIdsForTest({.name = "savedCopyIdsForTest"});

// If the backend does not start, the ASSERT leaves this method at once and gtest skips the test
// body. TearDown() still runs then, with the window and container null, which reset() accepts.
void BubbleContentTest::SetUp() {
    // Link cards skip 127.0.0.1 and private hosts, so the pages are served on another
    // loopback address.
    ASSERT_TRUE(backend.start(QHostAddress(QStringLiteral("127.0.0.2"))));
    // The theme controller is one instance for the process, so the mode is set here rather than
    // taken over from an earlier test.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    // Overrides that capture `this` or share the fixture's members rely on the container being
    // destroyed in TearDown(), while those members are still alive.
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
            imageCacheProvider.overrideWithValue(std::make_shared<PendingImageCache>()),
            documentViewerLauncherProvider.overrideWithValue(
                std::shared_ptr<DocumentViewerLauncher>(documents)),
            audioPlayerProvider.overrideWith(
                [this] { return std::make_unique<AudioPlayerNotifier>(audio); }),
            // Video cards capture no posters here: no player reaches out for their files.
            videoPlayerFactoryProvider.overrideWithValue(VideoPlayerFactory{}),
            fileDownloadProvider.overrideWith([](Ref& ref, const QString& id) {
                FileDownloadState state;
                // watch() and not a single read: a later setSaved() makes this state be worked out
                // again, so a bubble already shown can follow it. With "a1" in the set the path is
                // "/tmp/saved-a1"; without it savedPath keeps its default.
                if (ref.watch(savedCopyIdsForTest).state().contains(id)) {
                    state.savedPath = QStringLiteral("/tmp/saved-") + id;
                }
                return state;
            }),
        },
        &time);
    // Needs the container, since the user is stored through its session provider.
    setUserName(QStringLiteral("Aye"));
    ExternalLinkUtil::setLauncher(launcher);
    passToastRepeatWindow();
    AppToast::setTimeSource(&bubbleToastClock());
    window = std::make_unique<QWidget>();
    window->resize(900, 700);
    new AppLocalizationsScope(window.get());
    auto* column = new QVBoxLayout(window.get());
    // Keeps the controls at the top at their own height, instead of spreading them over the
    // window's 700 px.
    column->setAlignment(Qt::AlignTop);
    window->show();
}

void BubbleContentTest::passToastRepeatWindow() {
    AppToast::setOverlayService(&toasts);
    bubbleToastClock().advance(10'000);
}

void BubbleContentTest::TearDown() {
    // The widgets were built on the container, so they go before it does.
    window.reset();
    container.reset();
    // The toast service was given the address of a fixture member, which would dangle once the
    // test object is destroyed.
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    ExternalLinkUtil::setLauncher(nullptr);
}

ChatMessage BubbleContentTest::textMessage(const QString& content, const QString& id) {
    ChatMessage message;
    message.id = id;
    message.conversationId = QStringLiteral("c1");
    // The sender is "u2" while the signed-in user is "u1", so by default this is another member's
    // message.
    message.senderId = QStringLiteral("u2");
    message.senderName = QStringLiteral("Bo");
    message.content = content;
    message.messageType = MessageType::text;
    message.status = MessageStatus::delivered;
    // A fixed time, the same for both fields. Tests that depend on age set the timestamp
    // themselves.
    message.createdAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    message.timestamp = message.createdAt;
    return message;
}

Attachment BubbleContentTest::attachment(const QString& id, AttachmentType type,
                                         const QString& name) {
    Attachment file;
    file.id = id;
    file.type = type;
    file.fileName = name;
    file.fileUrl = QStringLiteral("uploads/") + name;
    file.size = 2048;
    return file;
}

// Leaves the callbacks unset; a test that needs onSeeMore or onSubmitEdit adds it to the returned
// params before show().
ChatReportMessageBubble::Params BubbleContentTest::paramsFor(const ChatMessage& message) const {
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = QStringLiteral("general");
    params.conversationId = message.conversationId;
    return params;
}

ChatReportMessageBubbleContent*
BubbleContentTest::show(const ChatReportMessageBubble::Params& params, bool isOwn,
                        const TextTranslationView& translation) {
    auto* content = hostedContentOf(*container, window.get());
    content->setInputs(params, isOwn, translation);
    window->layout()->addWidget(content->host());
    // Fixed at 360 px so that text wraps the same way in each test and matches the
    // heightForWidth(360) checks.
    content->host()->setFixedWidth(360);
    // Lets the layout run, so that positions and painted element rectangles can be used as soon as
    // this returns.
    QApplication::processEvents();
    return content;
}

void BubbleContentTest::markConfidential(const QString& slug) {
    container->read(conversationConfidentialityProvider).activate(slug);
}

void BubbleContentTest::setUserName(const QString& name) {
    User user;
    user.id = QStringLiteral("u1");
    user.name = name;
    container->read(sessionProvider).updateUser(user);
}

void BubbleContentTest::setSaved(const QString& attachmentId, bool saved) {
    auto& holder = container->read(savedCopyIdsForTest);
    // Works on a copy and hands back the whole set, so the change goes through the holder's set().
    QSet<QString> ids = holder.state();
    if (saved) {
        ids.insert(attachmentId);
    } else {
        ids.remove(attachmentId);
    }
    holder.set(std::move(ids));
}

// Tests `done` before the deadline, so a condition that already holds returns true without
// processing events. The deadline runs on real time, not on the fixture's virtual clock.
bool BubbleContentTest::spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10'000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void BubbleContentTest::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The element's rectangle is in the coordinates of `host`. A failed ASSERT leaves only this
// helper: the failure is recorded, but the calling test goes on.
void BubbleContentTest::click(QWidget* host, const MessageLayoutElement* element) {
    ASSERT_NE(element, nullptr);
    ASSERT_FALSE(element->rect.isEmpty());
    QTest::mouseClick(host, Qt::LeftButton, {}, element->rect.center());
}

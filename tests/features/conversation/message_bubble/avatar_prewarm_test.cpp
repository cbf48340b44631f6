// The chat page's avatar prewarm: the signed-in user's photo stays in the file cache
// while a page holds it, through the real container and its auto-dispose.
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/domain/user.h"
#include "features/auth/presentation/session_providers.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/conversation/presentation/widgets/bubble/avatar_prewarm_mixin.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "test_dirs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers every address at once and counts the lookups.
class CountingCachedFile final : public CachedFileNotifier {
public:
    // Bases are initialised before members, so CachedFileNotifier gets its copy of url before the
    // move into url_ empties the parameter. lookups is borrowed from the fixture and has to
    // outlive the notifier.
    CountingCachedFile(QString url, int* lookups)
        : CachedFileNotifier(url), url_(std::move(url)), lookups_(lookups) {}

protected:
    QCoro::Task<QString> build(Ref&) override {
        ++*lookups_;
        const QString path = QStringLiteral("/cache/") + url_.section(u'/', -1);
        co_return path;
    }

private:
    QString url_;
    int* lookups_;
};

class AvatarPrewarmTest : public ::testing::Test {
protected:
    void signIn(std::optional<QString> photo) {
        User user;
        user.id = QStringLiteral("u1");
        user.name = QStringLiteral("Aye");
        user.profilePhoto = std::move(photo);
        container.read(sessionProvider).updateUser(user);
    }
    // Asks exists() rather than reading the provider: a check that created the entry would make
    // the cases that expect no prewarm fail.
    bool cached(const QString& url) const { return container.exists(cachedFileProvider(url)); }

    TestDirs dirs;
    VirtualTimeSource time;
    int lookups = 0;
    // Declared after time and lookups because it points at both: members are destroyed in reverse
    // order, so the container and its notifiers go first.
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         cachedFileProvider.overrideWith([this](const QString& url) {
             return std::make_unique<CountingCachedFile>(url, &lookups);
         })},
        &time};
};

TEST_F(AvatarPrewarmTest, OnlyAWebPhotoIsWarmed) {
    const struct {
        const char* name;
        std::optional<QString> photo;
        bool warmed;
    } cases[] = {
        {"no photo", std::nullopt, false},
        {"empty photo", QString(), false},
        {"relative path", QStringLiteral("uploads/u1.png"), false},
        {"ftp address", QStringLiteral("ftp://files.test/u1.png"), false},
        {"http address", QStringLiteral("http://files.test/u1.png"), true},
        {"https address", QStringLiteral("https://files.test/u1.png"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.photo);
        // A new page for each case on the shared container. The addresses differ from row to row,
        // http and https included, so an entry left by one case cannot answer for the next.
        AvatarPrewarmMixin page;
        page.startAvatarPrewarm(container);
        EXPECT_EQ(page.isAvatarPrewarming(), c.warmed);
        // With no photo there is no address to look up, so isAvatarPrewarming() above is the whole
        // check.
        if (c.photo) {
            EXPECT_EQ(cached(*c.photo), c.warmed);
        }
        page.disposeAvatarPrewarm();
        page.disposeAvatarPrewarm(); // harmless twice, and without a subscription
        EXPECT_FALSE(page.isAvatarPrewarming());
    }
}

TEST_F(AvatarPrewarmTest, TwoOpenPagesShareOneCachedFileUntilTheLastCloses) {
    const QString photo = QStringLiteral("https://files.test/u1.png");
    signIn(photo);
    AvatarPrewarmMixin chatPage;
    AvatarPrewarmMixin reportPage;
    chatPage.startAvatarPrewarm(container);
    reportPage.startAvatarPrewarm(container);
    QCoreApplication::processEvents();
    // Two holders, one lookup: both pages reach the same entry because it is keyed by the address.
    // Counted before the read below, so that read has no part in the result.
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(container.read(cachedFileProvider(photo)).state().hasValue());

    chatPage.disposeAvatarPrewarm();
    // A virtual minute and an event pass give a pending auto-dispose its chance to run. The entry
    // has to survive it, as reportPage still holds on.
    time.advance(60'000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cached(photo));

    reportPage.disposeAvatarPrewarm();
    time.advance(60'000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cached(photo));
    // Still one lookup after the read and both closings: the file was dropped, not built again.
    EXPECT_EQ(lookups, 1);
}

} // namespace

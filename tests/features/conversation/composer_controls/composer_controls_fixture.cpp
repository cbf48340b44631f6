/*
 * Builds the surroundings of a composer-control test and takes them down again. SetUp makes a
 * provider container on the fixture's own clock, signs a user in through it, then shows a
 * navigator whose home page has a top-left column. Widgets under test join that column through
 * placeWidget, so SetUp must have run before it is called.
 */
#include "composer_controls_fixture.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"
#include "silent_report_scope.h"

#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

// No test here looks at picture bytes.
class ComposerPendingImageCache final : public ImageCache {
public:
    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override {
        // A new entry for each call, even for a URL asked for before, and nothing here fills it in
        // afterwards.
        return std::make_shared<ImageCacheEntry>(url);
    }
};

} // namespace

void ComposerControlsTest::SetUp() {
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    std::vector<ProviderOverride> overrides{
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
        imageCacheProvider.overrideWithValue(std::make_shared<ComposerPendingImageCache>()),
    };
    // Extras go in after the defaults and are moved out of extraOverrides, so a test must fill
    // that list before SetUp runs and can't reuse its entries afterwards.
    for (ProviderOverride& extra : extraOverrides) {
        overrides.push_back(std::move(extra));
    }
    // The container is given the address of `time`, which is declared ahead of it in the fixture
    // and is therefore destroyed after it.
    container = std::make_unique<ProviderContainer>(std::move(overrides), &time);
    User user;
    user.id = QStringLiteral("u1");
    user.name = QStringLiteral("Aye");
    container->read(sessionProvider).updateUser(user);

    Navigator::setAnimationsEnabled(false);
    navigator = std::make_unique<Navigator>();
    navigator->resize(900, 700);
    home = new QWidget;
    auto* column = new QVBoxLayout(home);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    navigator->setHome(home);
    scope = new AppLocalizationsScope(navigator.get());
    navigator->show();
    // Lets the pending show and layout events through, so that a test starts with a laid-out
    // window.
    QTest::qWait(0);
}

void ComposerControlsTest::TearDown() {
    // The window goes first: a widget that reaches for a provider while it is destroyed still
    // finds the container.
    navigator.reset();
    container.reset();
    // The theme controller is one shared instance, so a test that failed while in dark mode would
    // otherwise pass that mode on to the next one.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

void ComposerControlsTest::placeWidget(QWidget* widget, int width) {
    widget->setParent(home);
    widget->setFixedWidth(width);
    // The layout shows it unless the widget hid itself.
    home->layout()->addWidget(widget);
    // Adding to a layout queues the show, so without this the widget would still be hidden when
    // the caller measures or clicks it.
    QApplication::processEvents();
}

// The URL is derived from the name: "a.png" gives "uploads/a.png". The size is the same for every
// attachment made here.
Attachment ComposerControlsTest::attachment(const QString& id, AttachmentType type,
                                            const QString& name) {
    Attachment file;
    file.id = id;
    file.type = type;
    file.fileName = name;
    file.fileUrl = QStringLiteral("uploads/") + name;
    file.size = 2048;
    return file;
}

void ComposerControlsTest::click(QWidget* widget, QPoint at) {
    // A negative x, as in the default QPoint(-1, -1), stands for the widget's centre; y is not
    // looked at for that choice.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
}

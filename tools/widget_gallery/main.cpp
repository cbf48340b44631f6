// Shows every common control in its states. With --render DIR it writes each
// page as DIR/<page>_light.png and DIR/<page>_dark.png, and in Myanmar as
// DIR/<page>_my_light.png, and exits.
#include "gallery_section.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

#include <cstdio>

// Outside the unnamed namespace because the section files call it too. The label has no parent
// until the caller adds it to a layout.
QLabel* galleryCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

namespace {

// Calls every section function afresh and joins the results. The order written here is the order
// of the list in the window and of the rendered pages, so a new section file must be added here to
// appear.
QList<GallerySection> allSections() {
    QList<GallerySection> sections;
    for (const auto& list : {baseGallerySections(),         buttonsGallerySections(),
                             fieldsGallerySections(),       overlaysGallerySections(),
                             tablesGallerySections(),       scaffoldGallerySections(),
                             decorGallerySections(),        composerGallerySections(),
                             emojiGallerySections(),        scheduleGallerySections(),
                             pendingListGallerySections(),  pickersGallerySections(),
                             mentionGallerySections(),      mentionPickerGallerySections(),
                             richTextGallerySections(),     downloadsGallerySections(),
                             uploadsGallerySections(),      colorPickerGallerySections(),
                             deltaContentGallerySections(), messageBubbleGallerySections(),
                             chatActionsGallerySections(),  bubbleContentGallerySections(),
                             membersGallerySections(),      askBubbleGallerySections(),
                             callGallerySections(),         transferGallerySections(),
                             notesGallerySections()}) {
        sections += list;
    }
    return sections;
}

// Runs the event loop by hand until a page has most likely come to rest. Several passes are made
// because handling one event can post another, such as a layout request after a resize.
void settle() {
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
    }
    // Pictures are read and then decoded on the thread pool; each result arrives as an
    // event that may start the next step.
    for (int round = 0; round < 3; ++round) {
        // Waits at most 3000 ms, so a stuck task cannot hang the render; three rounds spend up to
        // 9 seconds here for one page. The passes that follow deliver the results to the widgets.
        QThreadPool::globalInstance()->waitForDone(3000);
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
        }
    }
}

// A page inside a window of its own, so it is laid out and themed as on screen.
bool renderPage(const GallerySection& section, const QString& theme, const QDir& out,
                bool myanmar = false) {
    QWidget window;
    window.setAutoFillBackground(true);
    // Declared after the window, so it is destroyed first, while the window still exists.
    AppLocalizationsScope scope(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    QWidget* page = section.build();
    layout->addWidget(page);
    if (myanmar) {
        // After the page is in the window, so every control gets the language change.
        scope.setLocale(AppLocale::myanmar());
    }
    // The lower bound is applied first, then the upper one. A hint of 700 x 1500 becomes 900 x
    // 1500 and then 900 x 960, so taller content is squeezed or cut off rather than giving a huge
    // picture.
    const QSize wanted = window.sizeHint().expandedTo(QSize(900, 200)).boundedTo(QSize(1100, 960));
    window.resize(wanted);
    window.show();
    // Must come after show() and before grab(): showing starts layout and picture loading, and the
    // grab captures whatever has been drawn by then.
    settle();
    // The section id "upload_preview" with theme "my_light" gives upload_preview_my_light.png. Ids
    // must be unique, or a later page overwrites an earlier one.
    const QString path =
        out.filePath(section.id + QLatin1Char('_') + theme + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Renders all sections in light, then dark, then light again in Myanmar. Returns the process exit
// code: 0 if every picture was written, otherwise 1.
int render(const QDir& out) {
    QDir().mkpath(out.path());
    bool ok = true;
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // Set before the pages are built, so they are created under the theme they are captured
        // in.
        ThemeController::instance().setThemeMode(mode);
        const QString theme =
            mode == AppThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const GallerySection& section : allSections()) {
            // renderPage stands on the left of && so that it still runs after an earlier failure;
            // with ok first, one failed page would skip all the rest.
            ok = renderPage(section, theme, out) && ok;
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    for (const GallerySection& section : allSections()) {
        ok = renderPage(section, QStringLiteral("my_light"), out, true) && ok;
    }
    return ok ? 0 : 1;
}

// The interactive gallery: pages on the left, theme and language on top.
int browse() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Widget gallery"));
    AppLocalizationsScope scope(&window);
    auto* root = new QVBoxLayout(&window);
    auto* bar = new QHBoxLayout;
    auto* theme = new QComboBox;
    theme->addItems({QStringLiteral("Light"), QStringLiteral("Dark")});
    auto* language = new QComboBox;
    language->addItems({QStringLiteral("English"), QStringLiteral("မြန်မာ")});
    bar->addWidget(theme);
    bar->addWidget(language);
    bar->addStretch();
    root->addLayout(bar);
    auto* body = new QHBoxLayout;
    auto* list = new QListWidget;
    list->setFixedWidth(220);
    auto* pages = new QStackedWidget;
    // Builds every page up front. List entry and stacked page are added in the same pass, so row n
    // and page n belong together, and the connection below relies on that.
    for (const GallerySection& section : allSections()) {
        list->addItem(section.title);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(section.build());
        pages->addWidget(scroll);
    }
    body->addWidget(list);
    body->addWidget(pages, 1);
    root->addLayout(body, 1);
    QObject::connect(list, &QListWidget::currentRowChanged, pages,
                     &QStackedWidget::setCurrentIndex);
    // Connected after the items are added, so the change to index 0 while the box fills does not
    // reach the handler. The same holds for the language box. Index 0 must remain Light, as the
    // handler goes by position.
    QObject::connect(theme, &QComboBox::currentIndexChanged, [](int index) {
        ThemeController::instance().setThemeMode(index == 0 ? AppThemeMode::light
                                                            : AppThemeMode::dark);
    });
    // Holding scope by reference works because exec() below blocks until the gallery closes, so
    // scope is alive whenever the user changes the language.
    QObject::connect(language, &QComboBox::currentIndexChanged, [&scope](int index) {
        scope.setLocale(index == 0 ? AppLocale::english() : AppLocale::myanmar());
    });
    list->setCurrentRow(0);
    window.resize(1320, 860);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // Copied before QApplication is constructed, since that removes the options it recognises from
    // argv, and because the platform choice below depends on them.
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i) {
            list << QString::fromLocal8Bit(argv[i]);
        }
        return list;
    }();
    const int renderAt = args.indexOf(QStringLiteral("--render"));
    // Rendering needs no display, so it falls back to the offscreen platform, but a platform
    // already set in the environment wins. This must happen before QApplication, which reads the
    // variable while it is constructed.
    if (renderAt >= 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    AppFonts::registerBundled();
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    if (renderAt >= 0) {
        // "--render out" finds the option at index 0 and takes "out" from index 1. With nothing
        // after the option, the default directory is used, relative to the current one.
        const QString dir = renderAt + 1 < args.size() ? args.at(renderAt + 1)
                                                       : QStringLiteral("docs/screenshots/gallery");
        return render(QDir(dir));
    }
    return browse();
}

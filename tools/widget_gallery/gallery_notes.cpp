/*
 * Builds six gallery pages for the note editor, the mobile note form with its tag chooser, the
 * reminder sheet, the tag picker and the tag page. Except for the reminder page, they share one
 * provider container, set up on first use, so tags made on one page are there for the others.
 * Notes go through the real repository with a database in the temporary folder, while note tags
 * come from GalleryTagRepository in memory. The tag picker has a separate vocabulary, held in a
 * provider of the same container.
 */
#include "gallery_section.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "common_widget/tag_picker/tag_picker.h"
#include "common_widget/tag_picker/tag_picker_view.h"
#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/repositories/note_repository_impl.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/mobile_note_form_page.h"
#include "features/notes/presentation/widgets/note_choose_tag_sheet.h"
#include "features/notes/presentation/widgets/reminder_setup_side_sheet.h"
#include "features/tag/domain/repositories/tag_repository.h"
#include "features/tag/presentation/offered/tag_page.h"
#include "features/tag/presentation/providers/tag_providers.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/value_notifier.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The note tags of the gallery, kept in memory; names are unique in any capitals.
class GalleryTagRepository final : public TagRepository {
public:
    // The first two filters are ignored. Without a search, or with an empty one, every tag is
    // returned, since each string contains the empty string; otherwise the match is on part of the
    // name in any capitals, so "fin" finds Finance. A tag without a name is treated as having an
    // empty one.
    QCoro::Task<Result<QList<Tag>>> getTags(std::optional<QString>, std::optional<QString>,
                                            std::optional<QString> search) override {
        QList<Tag> found;
        for (const Tag& tag : tags_) {
            if (!search || tag.name.value_or(QString()).contains(*search, Qt::CaseInsensitive)) {
                found.append(tag);
            }
        }
        co_return Success<QList<Tag>>{found};
    }
    QCoro::Task<Result<Tag>> createTag(QString name) override {
        // The empty id matches no tag, so the name is checked against the whole list.
        if (taken(name, {})) {
            co_return Failure{QStringLiteral("note_tag_already_exists")};
        }
        // The id comes from the count before the append: with the four starting tags the first new
        // one gets 904, the next 905. This stays unique because no method removes a tag; adding a
        // removal would need another way to number them.
        tags_.append(Tag{.id = QString::number(900 + tags_.size()),
                         .name = name,
                         .createdBy = QStringLiteral("Aung Min Thu"),
                         .createdAt = QDateTime::currentDateTime()});
        co_return Success<Tag>{tags_.last()};
    }
    QCoro::Task<Result<Tag>> updateTag(QString id, QString name) override {
        // Passing the tag's own id leaves it out of the check, so 702 can go from Finance to
        // FINANCE but not to "archive", which 704 holds. The check runs before the id is looked
        // up, so a taken name is reported even when the id is unknown.
        if (taken(name, id)) {
            co_return Failure{QStringLiteral("note_tag_already_exists")};
        }
        for (Tag& tag : tags_) {
            if (tag.id == id) {
                tag.name = name;
                co_return Success<Tag>{tag};
            }
        }
        co_return Failure{QStringLiteral("note_tag_not_found")};
    }

private:
    // Tells whether a tag other than the given one has this name. The candidate is trimmed and
    // capitals are ignored, so " finance " clashes with Finance.
    bool taken(const QString& name, const QString& id) const {
        for (const Tag& tag : tags_) {
            if (tag.id != id &&
                tag.name.value_or(QString()).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // Tags 701 and 702 are the ones galleryNote carries, so keep ids and names in step with it.
    // The last tag has no creator or creation time, which lets the views meet a tag with those
    // fields missing.
    QList<Tag> tags_{
        Tag{.id = QStringLiteral("701"),
            .name = QStringLiteral("Suppliers"),
            .createdBy = QStringLiteral("Aung Min Thu"),
            .createdAt = QDateTime(QDate(2026, 9, 14), QTime(9, 30))},
        Tag{.id = QStringLiteral("702"),
            .name = QStringLiteral("Finance"),
            .createdBy = QStringLiteral("Su Myat Noe"),
            .createdAt = QDateTime(QDate(2026, 9, 15), QTime(11, 5))},
        Tag{.id = QStringLiteral("703"),
            .name = QStringLiteral("မှတ်စုများ"),
            .createdBy = QStringLiteral("Aung Min Thu"),
            .createdAt = QDateTime(QDate(2026, 10, 2), QTime(16, 45))},
        Tag{.id = QStringLiteral("704"), .name = QStringLiteral("Archive")},
    };
};

// Notes are saved through the configured backend (the dev backend when it is the one set),
// cached in a database of the gallery's own; the tags stay in memory.
ProviderContainer& notesGalleryContainer() {
    // The lambda runs once, on the first call, and later calls return the same container. It is
    // not deleted, so widgets can keep the reference until the program ends.
    static ProviderContainer* container = [] {
        // The development values scripts/run.sh gives the app, unless the shell set its own:
        // run the dev backend on port 8080 and the gallery's saves reach it.
        for (const auto& [name, value] : {std::pair{"X_API_KEY", "velmora-dev-api-key"},
                                          {"DEFAULT_URL", "http://127.0.0.1:8080"},
                                          {"SH_ENCRYPT_KEY", "velmora-dev-encrypt-key-32bytes!"}}) {
            // True for a variable that is unset and also for one set to an empty string, so both
            // get the value from the list. This must stay ahead of the service setup below, so
            // that the values are in the environment by then.
            if (qEnvironmentVariableIsEmpty(name)) {
                qputenv(name, value);
            }
        }
        const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                   .filePath(QStringLiteral("velmora_gallery_notes"));
        // The folder must exist before the preferences and the database are opened inside it. It
        // has a fixed name, so a later run finds the files of an earlier one if they have not been
        // cleared.
        QDir().mkpath(folder);
        // One preferences object serves both the local data source and the draft service, so the
        // two work on the same loaded values.
        auto prefs = std::make_shared<SharedPrefUtils>(QDir(folder).filePath("prefs.json"));
        TaskResult<void> loading(prefs->init());
        // init() is a coroutine and this function is not, so it waits by running the event loop in
        // rounds of up to 10 ms. The repository and the draft service are built only after the
        // load has ended.
        while (!loading.isDone()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        auto database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(QDir(folder).filePath("app_database.sqlite")));
        auto repository = std::make_shared<NoteRepositoryImpl>(
            std::make_shared<NoteRemoteDatasource>(BaseAPIService::shared()),
            std::make_shared<NoteLocalDataSource>(database->cachedNotesDao(), prefs), nullptr,
            RealTimeSource::instance());
        // From here on, widgets given this container get the gallery's company id, repositories
        // and draft service. The pointer casts pass the repositories on as their interface types.
        return new ProviderContainer({
            noteCompanyIdProvider.overrideWithValue(QStringLiteral("gallery")),
            noteRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<NoteRepository>(repository)),
            noteDraftServiceProvider.overrideWithValue(
                std::make_shared<NoteDraftPersistenceService>(prefs)),
            tagRepositoryProvider.overrideWithValue(
                std::static_pointer_cast<TagRepository>(std::make_shared<GalleryTagRepository>())),
        });
    }();
    return *container;
}

Note galleryNote() {
    // The note is built by the model's own JSON parser. Its context is a string that itself holds
    // JSON, joined from four raw literals into one array; in a raw literal \n stays a backslash
    // and an n, which the inner JSON then reads as a line break. A real line break there would
    // make the inner JSON invalid.
    return NoteModel::fromJson(
        QJsonObject{{"id", "5001"},
                    {"title", "Steel rebar order"},
                    {"context", R"([{"insert":"Summary","attributes":{"bold":true}},)"
                                R"({"insert":": checked with the team today.\n"},)"
                                R"({"insert":"Call the supplier back"},)"
                                R"({"insert":"\n","attributes":{"list":"bullet"}}])"},
                    {"tags", QJsonArray{QJsonObject{{"id", "701"}, {"name", "Suppliers"}},
                                        QJsonObject{{"id", "702"}, {"name", "Finance"}}}},
                    {"created_at", "2026-10-02T09:00:00Z"},
                    {"updated_at", "2026-10-02T09:00:00Z"}});
}

// The editor sheet at its width, as it stands against the window's right edge.
QWidget* editorPage(bool edit) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(galleryCaption(
        edit ? QStringLiteral("CreateNoteSideSheet, edit mode (Delete, Update)")
             : QStringLiteral("CreateNoteSideSheet, create mode (a draft is kept as you type)")));
    // The optional note picks the mode: nullopt opens the sheet for a new note, a note opens it
    // for editing.
    auto* sheet = new CreateNoteSideSheet(notesGalleryContainer(),
                                          edit ? std::optional<Note>(galleryNote()) : std::nullopt);
    sheet->setFixedSize(CreateNoteSideSheet::kWidth, 700);
    column->addWidget(sheet);
    return page;
}

QWidget* mobilePage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(galleryCaption(QStringLiteral("Mobile note page (edit mode)")));
    auto* navigator = new Navigator;
    navigator->setFixedSize(420, 720);
    // The blank label is the bottom of the stack, so the note page is pushed over something, as a
    // route is in the app.
    navigator->setHome(new QLabel);
    auto* route = new PageRoute(new MobileNoteFormPage(notesGalleryContainer(), galleryNote()));
    // Set before the push, so the page stands in place at once instead of sliding in.
    route->setTransitionDuration(0);
    navigator->push(route);
    left->addWidget(navigator);
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(galleryCaption(QStringLiteral("Tag chooser")));
    // The chooser starts with the note's two tags, Suppliers and Finance, as its selection.
    auto* chooser = new NoteChooseTagSheet(notesGalleryContainer(), galleryNote().tags);
    chooser->setFixedSize(420, 420);
    right->addWidget(chooser);
    right->addStretch(1);
    row->addLayout(right);
    return page;
}

QWidget* reminderPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // The first round makes the desktop sheet with date, time and custom repeat; the second makes
    // the mobile form, where only the date is set and the rest keeps its defaults.
    for (const bool mobile : {false, true}) {
        auto* column = new QVBoxLayout;
        column->addWidget(galleryCaption(mobile ? QStringLiteral("Reminder sheet, mobile form")
                                                : QStringLiteral("Reminder sheet, custom repeat")));
        auto* sheet = new ReminderSetupSideSheet(mobile);
        if (!mobile) {
            sheet->setDate(QDate(2026, 10, 5));
            sheet->setTime(QTime(9, 30));
            sheet->setRepeat(RepeatType::customRepeat);
        } else {
            sheet->setFixedWidth(380);
            sheet->setDate(QDate(2026, 10, 5));
        }
        sheet->setMinimumHeight(560);
        column->addWidget(sheet);
        column->addStretch(1);
        row->addLayout(column);
    }
    return page;
}

// Holds the picker's options once one has been created. Until then it is empty, and
// galleryTagOptions supplies the starting ones.
const NotifierProvider<ValueNotifier<QList<TagOption>>>
    galleryTagOptionsStore({.name = "galleryTagOptionsStore"});
const Provider<QList<TagOption>> galleryTagOptions(
    [](Ref& ref) {
        // Watching the store, rather than reading it once, makes this provider compute its list
        // again after create has set a new one.
        QList<TagOption> options = ref.watch(galleryTagOptionsStore).state();
        // An empty store means that nothing has been created yet. After the first create it holds
        // the starting options as well, so this branch is no longer taken.
        if (options.isEmpty()) {
            options = {
                {"k1", "Onboarding"}, {"k2", "Policies"}, {"k3", "Pricing"}, {"k4", "ဝန်ထမ်းလမ်းညွှန်"}};
        }
        return options;
    },
    {.name = "galleryTagOptions"});

// The picker over a small in-memory vocabulary, until the knowledge editor places it.
TagVocabulary galleryVocabulary() {
    TagVocabulary vocabulary;
    // The vocabulary keeps a pointer, which stays valid because the provider is a constant at
    // namespace scope.
    vocabulary.options = &galleryTagOptions;
    vocabulary.create = [](ProviderContainer& container,
                           QString name) -> QCoro::Task<TagCreateOutcome> {
        // Reads the derived list, not the store: on the first create the store is still empty, and
        // starting from it would drop the four starting options.
        QList<TagOption> options = container.read(galleryTagOptions);
        // The id uses the size before the new option goes in, so the first one made is k5 and the
        // next k6. It relies on options only being added.
        const TagOption made{QStringLiteral("k%1").arg(options.size() + 1), name.trimmed()};
        options.prepend(made);
        container.read(galleryTagOptionsStore).set(options);
        co_return TagCreateOutcome{.error = std::nullopt, .tag = made};
    };
    return vocabulary;
}

QWidget* tagPickerPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The two anchors and the open panel share this container and the same options provider, so an
    // option made in one belongs to the list of all three.
    ProviderContainer& container = notesGalleryContainer();
    column->addWidget(galleryCaption(QStringLiteral("TagPickerAnchor with its two triggers")));
    auto* triggers = new QHBoxLayout;
    triggers->addWidget(new TagPickerAnchor(
        container, galleryVocabulary(), {},
        [](const QSet<QString>&, const QMap<QString, QString>&) {},
        [](QWidget* context, std::function<void()> open) -> QWidget* {
            return new AddTagPill(std::move(open), context);
        }));
    // Starts with k2, Policies, selected, so it takes the button for adding more tags; the anchor
    // above has no selection and takes the pill.
    triggers->addWidget(new TagPickerAnchor(
        container, galleryVocabulary(), {"k2"},
        [](const QSet<QString>&, const QMap<QString, QString>&) {},
        [](QWidget* context, std::function<void()> open) -> QWidget* {
            return new AddMoreTagButton(std::move(open), context);
        }));
    triggers->addStretch(1);
    column->addLayout(triggers);
    column->addWidget(galleryCaption(QStringLiteral("The open panel (one tag selected)")));
    // The view is placed straight on the page, so its panel shows without a click. It takes the
    // anchor's panel width to match the one a trigger opens.
    auto* panel =
        new TagPickerView(TagPickerView::Mode::panel, container, galleryVocabulary(), {"k2"},
                          [](const QSet<QString>&, const QMap<QString, QString>&) {});
    panel->setFixedWidth(TagPickerAnchor::kPanelWidth);
    column->addWidget(panel);
    column->addStretch(1);
    return page;
}

QWidget* tagPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(galleryCaption(
        QStringLiteral("TagPage on a smaller window: cards, search page, create button")));
    // This page works on GalleryTagRepository, so tags created or renamed here last only until the
    // gallery closes.
    auto* tags = new TagPage(notesGalleryContainer());
    tags->setMinimumSize(1000, 460);
    column->addWidget(tags, 1);
    return page;
}

} // namespace

QList<GallerySection> notesGallerySections() {
    // editorPage takes a flag, so lambdas bind it; the other pages need no argument and are passed
    // as they are.
    return {
        {QStringLiteral("notes_editor_create"), QStringLiteral("Note editor (create)"),
         [] { return editorPage(false); }},
        {QStringLiteral("notes_editor_edit"), QStringLiteral("Note editor (edit)"),
         [] { return editorPage(true); }},
        {QStringLiteral("notes_mobile_chooser"), QStringLiteral("Mobile note page, tag chooser"),
         mobilePage},
        {QStringLiteral("notes_reminder"), QStringLiteral("Reminder sheet"), reminderPage},
        {QStringLiteral("tag_picker"), QStringLiteral("Tag picker"), tagPickerPage},
        {QStringLiteral("tag_page"), QStringLiteral("Tag page"), tagPage},
    };
}

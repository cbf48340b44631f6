/*
 * Builds the personal settings page from one table of entries, as a rail beside a section, a grid
 * of cards, or a single section. The layout is settled in the constructor and decides which of the
 * two hosts exist, so the rebuilding methods return early when theirs is missing. On desktop a
 * click writes the chosen section to a shared provider, and the page's listener on it swaps the
 * content. On smaller sizes a click pushes a second page for that section. Permission and language
 * changes rebuild the entries but leave the section content in place.
 */
#include "features/settings/presentation/pages/personal_setting_page.h"

#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/presentation/pages/personal_setting_routes.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/settings/presentation/widgets/interface_setup_side_sheet.h"
#include "features/settings/presentation/widgets/language_side_sheet.h"
#include "features/settings/presentation/widgets/settings_grid_card.h"
#include "features/settings/presentation/widgets/settings_nav_button.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const SettingsTexts& personalTexts(const QWidget* context) {
    return AppLocalizations::orEnglish(context).settingsTexts();
}

QString personalSectionTitle(const QWidget* context, PersonalSettingSection section) {
    const SettingsTexts& texts = personalTexts(context);
    switch (section) {
    case PersonalSettingSection::chatSetting:
        return texts.settings_chat_setting();
    case PersonalSettingSection::displaySetting:
        return texts.settings_display_setting();
    case PersonalSettingSection::archivedChat:
        return texts.settings_archived_chat();
    case PersonalSettingSection::createSignature:
        return texts.settings_create_signature();
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new section lacks a title.
    return {};
}

QString personalGroupTitle(const QWidget* context, PersonalSettingEntry::Group group) {
    const SettingsTexts& texts = personalTexts(context);
    switch (group) {
    case PersonalSettingEntry::Group::appearance:
        return texts.settings_appearance_interface();
    case PersonalSettingEntry::Group::chatAndNotifications:
        return texts.settings_chat_notifications();
    case PersonalSettingEntry::Group::dataAndStorage:
        return texts.settings_data_storage();
    case PersonalSettingEntry::Group::securityAndPrivacy:
        return texts.settings_security_privacy();
    }
    // As with the sections, only a value outside the enumerators ends here, with an empty title.
    return {};
}

// A group's title on the rail or above the grid.
QLabel* personalGroupLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("personalSettingGroup"));
    applyTextStyle(label, appTextTheme(label).bodyMediumBold);
    const AppThemeData& theme = ThemeController::themeOf(label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.brightness == AppBrightness::dark
                                               ? QColor(Qt::white)
                                               : QColor(0xFF2437E0));
    label->setPalette(palette);
    return label;
}

} // namespace

// Builds the table anew on each call. Entries are not filtered by permission here;
// rebuildEntries() does that.
QList<PersonalSettingEntry> personalSettingEntries() {
    using Group = PersonalSettingEntry::Group;
    // Keeps the text's accessor, not the text, so each call of the label reads the language
    // current at that moment. That is why rebuildEntries() can retranslate by asking again.
    const auto text = [](const QString& (SettingsTexts::*key)() const) {
        return [key](const QWidget* context) { return (personalTexts(context).*key)(); };
    };
    const auto svg = [](const char* name) {
        return QStringLiteral("assets/svgs/") + QLatin1String(name);
    };
    // The reference captures hold because this helper is used only before the function returns.
    // The label from text() has its own copy of the accessor, so it can outlive the call.
    const auto section = [&](Group group, const char* icon,
                             const QString& (SettingsTexts::*key)() const,
                             PersonalSettingSection shown, const char* id,
                             QString permission = {}) {
        // Filled by position: the empty braces stand for `open`, and the values must follow the
        // field order of PersonalSettingEntry.
        return PersonalSettingEntry{
            group, svg(icon), text(key), shown, {}, std::move(permission), QString::fromLatin1(id)};
    };
    // The counterpart for sheets: no section and no permission, only the function to run.
    // onEntry() tells the two kinds apart by the empty section.
    const auto sheet = [&](Group group, const char* icon,
                           const QString& (SettingsTexts::*key)() const,
                           std::function<void(QWidget*, ProviderContainer&)> open, const char* id) {
        return PersonalSettingEntry{group,
                                    svg(icon),
                                    text(key),
                                    std::nullopt,
                                    std::move(open),
                                    {},
                                    QString::fromLatin1(id)};
    };
    // Within a group this order is the order on screen. The order of the groups themselves is set
    // in rebuildEntries(), so a new group has to be added there too.
    return {
        sheet(Group::appearance, "light.svg", &SettingsTexts::settings_interface_setup,
              &showInterfaceSetupSideSheet, "interface_setup"),
        section(Group::appearance, "signature_icon.svg", &SettingsTexts::settings_create_signature,
                PersonalSettingSection::createSignature, "create_signature",
                QStringLiteral("view_signature")),
        sheet(Group::appearance, "language_icon.svg", &SettingsTexts::settings_language,
              &showLanguageSideSheet, "language"),
        section(Group::appearance, "display_setting_icon.svg",
                &SettingsTexts::settings_display_setting, PersonalSettingSection::displaySetting,
                "display_setting"),
        section(Group::chatAndNotifications, "chat_setting_icon.svg",
                &SettingsTexts::settings_chat_setting, PersonalSettingSection::chatSetting,
                "chat_setting"),
        sheet(Group::chatAndNotifications, "nav/notification_icon.svg",
              &SettingsTexts::settings_notification_sound, &openNotificationSoundSheet,
              "notification_sound"),
        section(Group::chatAndNotifications, "archive_icon.svg",
                &SettingsTexts::settings_archived_chat, PersonalSettingSection::archivedChat,
                "archived_chat"),
        sheet(Group::dataAndStorage, "database.svg", &SettingsTexts::settings_auto_download,
              &openDataStorageSheet, "auto_download"),
    };
}

// The size is taken from `context` when there is one, because the new page is not in a window yet.
// It is measured once: a later resize does not switch between rail and grid.
PersonalSettingPage::PersonalSettingPage(ProviderContainer& container,
                                         std::optional<PersonalSettingSection> initialSection,
                                         const QWidget* context, QWidget* parent)
    : QWidget(parent), container_(container), initialSection_(initialSection),
      desktop_(ScreenSizeUtil::isDesktopSize(context ? context : parent)),
      permissions_(
          std::make_unique<PermissionWidgetRef>(container, this, [this] { rebuildEntries(); })),
      header_(new SideSheetBackHeader(QString(), {}, nullptr, this)) {
    setObjectName(QStringLiteral("personalSettingPage"));
    setAutoFillBackground(true);
    header_->setObjectName(QStringLiteral("personalSettingHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);
    // Three outcomes: desktop has entries and content, a smaller size without a section has only
    // the grid, and a smaller size with a section has only the content.
    const bool showsEntries = desktop_ || !initialSection_;
    if (showsEntries) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("personalSettingEntries"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        entriesHost_ = new QWidget(scroll);
        entriesColumn_ = new QVBoxLayout(entriesHost_);
        entriesColumn_->setContentsMargins(desktop_ ? 8 : 16, 16, desktop_ ? 8 : 16, 16);
        entriesColumn_->setSpacing(4);
        // The stretch goes in first and stays last, since rebuildEntries() inserts by index in
        // front of it. It keeps the entries at the top when they are shorter than the view.
        entriesColumn_->addStretch(1);
        scroll->setWidget(entriesHost_);
        if (desktop_) {
            scroll->setFixedWidth(280);
        }
        // The rail has a fixed width and takes no stretch, which leaves the rest to the content;
        // the grid takes the full width.
        body->addWidget(scroll, desktop_ ? 0 : 1);
    }
    if (desktop_ || initialSection_) {
        contentHost_ = new QWidget(this);
        contentHost_->setObjectName(QStringLiteral("personalSettingContent"));
        auto* contentColumn = new QVBoxLayout(contentHost_);
        contentColumn->setContentsMargins(0, 0, 0, 0);
        body->addWidget(contentHost_, 1);
        // Listens only when there is a content host. The provider is the one path by which a
        // chosen section reaches this page, from a rail click or from the initial section set
        // below.
        container_.listen(personalSettingSectionProvider, this, [this] { showSection(); });
    }
    header_->setTitle(title());
    // Entries come before the section: nothing is selected while shown_ is empty, and
    // showSection() then marks the matching button in the rail just built.
    rebuildEntries();
    showSection();
    // After the first frame: unsaved drafts go, and the page turns to the section it was
    // opened at.
    QTimer::singleShot(0, this, [this] {
        container_.read(chatSettingProvider).resetDraft();
        container_.read(displaySettingProvider).resetDraft();
        if (initialSection_) {
            container_.read(personalSettingSectionProvider).set(*initialSection_);
        }
    });
}

// Defined here, where PermissionWidgetRef is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
PersonalSettingPage::~PersonalSettingPage() = default;

// Only a page that shows one section alone is named after it. The desktop page keeps the general
// title even when opened at a section.
QString PersonalSettingPage::title() const {
    if (desktop_ || !initialSection_) {
        return AppLocalizations::orEnglish(this).shellTexts().profile_setting();
    }
    return personalSectionTitle(this, *initialSection_);
}

// Finds a button by the "entryId" property set in rebuildEntries(). Gives null for an unknown id,
// for an entry hidden by its permission, and outside the desktop layout, where the list is empty.
SettingsNavButton* PersonalSettingPage::railEntry(const QString& id) const {
    for (SettingsNavButton* entry : railEntries_) {
        if (entry->property("entryId").toString() == id) {
            return entry;
        }
    }
    return nullptr;
}

// The same lookup for the cards of the grid, so it gives null on desktop. The pointer is good only
// until the next rebuild.
SettingsGridCard* PersonalSettingPage::gridCard(const QString& id) const {
    for (SettingsGridCard* card : gridCards_) {
        if (card->property("entryId").toString() == id) {
            return card;
        }
    }
    return nullptr;
}

// Replaces every title, gap, button and card. Runs at construction, when the permissions report a
// change, and on a language change.
void PersonalSettingPage::rebuildEntries() {
    // A page showing one section alone has no entries column.
    if (!entriesColumn_) {
        return;
    }
    // Hidden at once because deleteLater() waits for the event loop, and old and new entries would
    // show together until then. The cards are not in this list: they are children of their block
    // and go with it.
    for (QWidget* widget : entryWidgets_) {
        widget->hide();
        widget->deleteLater();
    }
    entryWidgets_.clear();
    // These hold plain pointers to the widgets just given up, so they must be emptied in the same
    // step.
    railEntries_.clear();
    gridCards_.clear();
    const QList<PersonalSettingEntry> all = personalSettingEntries();
    // The next insert position in the column. Starting from 0 puts the new widgets ahead of the
    // stretch and of the hidden old ones still in the layout.
    int at = 0;
    for (const auto group : {PersonalSettingEntry::Group::appearance,
                             PersonalSettingEntry::Group::chatAndNotifications,
                             PersonalSettingEntry::Group::dataAndStorage,
                             PersonalSettingEntry::Group::securityAndPrivacy}) {
        QList<PersonalSettingEntry> entries;
        // An entry without a permission is shown to everyone; at present only "create_signature"
        // names one.
        for (const PersonalSettingEntry& entry : all) {
            if (entry.group == group &&
                (entry.permission.isEmpty() || permissions_->hasPermission(entry.permission))) {
                entries << entry;
            }
        }
        // A group with nothing to show gets neither title nor gap. securityAndPrivacy has no
        // entries in the table, so it is skipped here.
        if (entries.isEmpty()) {
            continue;
        }
        // `at` is still 0 until the first shown group adds its title, so the gap falls between
        // groups and not above the first one, even if earlier groups were skipped.
        if (at > 0) {
            auto* gap = new QWidget(entriesHost_);
            gap->setFixedHeight(12);
            entriesColumn_->insertWidget(at++, gap);
            entryWidgets_ << gap;
        }
        QLabel* label = personalGroupLabel(personalGroupTitle(this, group), entriesHost_);
        label->setContentsMargins(desktop_ ? 12 : 0, 4, 0, 4);
        entriesColumn_->insertWidget(at++, label);
        entryWidgets_ << label;
        if (desktop_) {
            for (const PersonalSettingEntry& entry : entries) {
                auto* button = new SettingsNavButton(entry.iconPath, entry.label(this),
                                                     SettingsNavButton::Look::rail, entriesHost_);
                button->setProperty("entryId", entry.id);
                // The entry is captured by copy, as `entries` ends with this pass of the loop
                // while the button lives on.
                connect(button, &QAbstractButton::clicked, this, [this, entry] { onEntry(entry); });
                entriesColumn_->insertWidget(at++, button);
                entryWidgets_ << button;
                railEntries_ << button;
            }
            continue;
        }
        auto* block = new QWidget(entriesHost_);
        auto* grid = new QGridLayout(block);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(12);
        // The 44 is the two side margins of 16 plus the 12 between the columns. A width of 390
        // gives cards of (390 - 44) / 2 = 173; the floor of 200 keeps them at 78 or more.
        const int available = qMax(200, int(ScreenSizeUtil::getScreenWidth(this)));
        const int cardWidth = (available - 44) / 2;
        int index = 0;
        for (const PersonalSettingEntry& entry : entries) {
            auto* card = new SettingsGridCard(
                entry.iconPath, entry.label(this), [this, entry] { onEntry(entry); }, true, true,
                block);
            card->setProperty("entryId", entry.id);
            card->setCardWidth(cardWidth);
            // Fills two columns row by row: the third card has index 2 and lands in row 1, column
            // 0.
            grid->addWidget(card, index / 2, index % 2, Qt::AlignLeft);
            ++index;
            gridCards_ << card;
        }
        // An empty third column takes the spare width, so the cards stay together at the left.
        grid->setColumnStretch(2, 1);
        entriesColumn_->insertWidget(at++, block);
        entryWidgets_ << block;
    }
    // Sections' entries show which one is beside the rail.
    for (SettingsNavButton* button : railEntries_) {
        for (const PersonalSettingEntry& entry : all) {
            if (entry.id == button->property("entryId").toString()) {
                // An entry that opens a sheet has no section and so is not marked. On the first
                // build shown_ is empty too, and the mark comes from showSection().
                button->setSelected(entry.section && shown_ && *entry.section == *shown_);
            }
        }
    }
}

// A sheet opens over this page, a section on desktop changes the content beside the rail, and a
// section on a smaller size gets a page of its own.
void PersonalSettingPage::onEntry(const PersonalSettingEntry& entry) {
    if (!entry.section) {
        // Calling an empty std::function would throw, so an entry with neither section nor
        // function does nothing.
        if (entry.open) {
            entry.open(this, container_);
        }
        return;
    }
    if (desktop_) {
        // Only the provider is written; the listener set up in the constructor then calls
        // showSection().
        container_.read(personalSettingSectionProvider).set(*entry.section);
        return;
    }
    // The pushed page writes this section to the provider itself, once the event loop turns.
    showPersonalSettingPage(this, *entry.section);
}

// Brings the content in line with the provider's section. Does nothing on the grid, which has no
// content host.
void PersonalSettingPage::showSection() {
    if (!contentHost_) {
        return;
    }
    const PersonalSettingSection next = container_.read(personalSettingSectionProvider).state();
    // Choosing the section already shown keeps its widget and whatever state it holds. content_ is
    // a QPointer, so if the widget was deleted elsewhere it reads as null and the content is built
    // again.
    if (shown_ == next && content_) {
        return;
    }
    shown_ = next;
    if (content_) {
        // Out of sight now, deleted when the event loop gets to it.
        content_->hide();
        content_->deleteLater();
    }
    content_ = personalSectionContent(container_, next, desktop_);
    // The factory sets no parent, so ownership is given to the host here.
    content_->setParent(contentHost_);
    contentHost_->layout()->addWidget(content_);
    // Only the marks change. The rail buttons stay, among them the one whose click may have led
    // here.
    for (SettingsNavButton* button : railEntries_) {
        for (const PersonalSettingEntry& entry : personalSettingEntries()) {
            if (entry.id == button->property("entryId").toString()) {
                button->setSelected(entry.section && *entry.section == next);
            }
        }
    }
}

void PersonalSettingPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Title and entry labels are strings copied when they were set, so both are fetched again in
    // the new language.
    if (event->type() == QEvent::LanguageChange) {
        header_->setTitle(title());
        rebuildEntries();
    }
}

// Needs a signed-in session, because the page keeps a reference to the session's container for its
// whole life.
void showPersonalSettingPage(QWidget* context,
                             std::optional<PersonalSettingSection> initialSection) {
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        devLog(QStringLiteral("[PersonalSettingPage] asked for without a session"));
        AppToast::show(AppLocalizations::orEnglish(context)
                           .shellTexts()
                           .personal_settings_not_available_yet());
        return;
    }
    // `context` serves twice: it tells the pusher where to push, and it gives the page the window
    // to size itself by.
    pagePusher(context, new PersonalSettingPage(*container, initialSection, context));
}

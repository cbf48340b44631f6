/*
 * Builds three gallery pages from member pickers, type-ahead fields and admin cards, using fixed
 * data in place of a server. The page functions return a widget tree without a parent, and the
 * table at the end hands out the functions themselves, so a page is built when its function is
 * called. Pickers receive their state up front as an AsyncValue, and menus are then built on a
 * picker that already holds it. The type-ahead fields share one virtual clock, so an open list
 * needs both a turn of the event loop and an explicit advance of that clock.
 */
#include "gallery_section.h"

#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/admin/policy_option_card.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "common_widget/type_ahead/member_picker_menu.h"
#include "core/types/api_message_exception.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The gallery's own state: pictures and the disconnect acknowledgement. Lives for the run.
ProviderContainer& pickersContainer() {
    // Held by pointer and never deleted, so its destructor does not run at exit, when widgets or
    // other statics it relates to may already be gone.
    static auto* container = new ProviderContainer();
    return *container;
}

// Lets the suggestion lists open at once on virtual time.
VirtualTimeSource& pickersTime() {
    // One clock serves the fields built by behaviourField, so advancing it for one field moves
    // time for the others too. It is never deleted, which keeps the raw pointer handed to those
    // fields valid.
    static auto* time = new VirtualTimeSource();
    return *time;
}

// Pages refer to these people by id, so a changed id also has to change in membersPage. The search
// example relies on the names as well: "ann", ignoring case, occurs in Joanna (1), Anna (3) and
// Hannah (4).
QList<MemberChoice> galleryRoster() {
    return {{"1", "Joanna Myint", ""},  {"2", "Kyaw Zin Htet", ""}, {"3", "Anna Lee", ""},
            {"4", "Hannah Win", ""},    {"5", "Min Khant Ko", ""},  {"6", "Thandar Aye", ""},
            {"7", "Hnin Wai Phyo", ""}, {"8", "Zaw Myo Naing", ""}, {"9", "Ei Thinzar", ""},
            {"10", "Nay Lin Aung", ""}};
}

// Gives the picker its roster as finished data, so it never passes through a loading state on the
// page. The selected strings are roster ids, not names; an omitted hint is set as an empty string.
MemberMultiPicker* memberPicker(const QStringList& selected, const QString& hint = QString()) {
    auto* picker = new MemberMultiPicker(pickersContainer(), selected);
    picker->setHint(hint);
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(galleryRoster()));
    return picker;
}

// A menu drawn in the page (not in the window's top layer), in one of its states.
QWidget* inlineMenu(MemberMultiPicker* owner) {
    // No parent widget is named here: the layout the menu is added to adopts it. The owner has to
    // outlive the menu's use of it, which membersPage arranges by making both descendants of the
    // page.
    auto* menu = new MemberPickerMenu(owner);
    menu->setFixedWidth(300);
    return menu;
}

// Grid rows alternate between a caption and the controls it describes, so a new group needs two
// rows, and the stretch row near the end has to move down with it.
QWidget* membersPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    grid->addWidget(galleryCaption(QStringLiteral("Nothing chosen, no hint")), 0, 0);
    grid->addWidget(memberPicker({}), 1, 0);
    grid->addWidget(galleryCaption(QStringLiteral("With the hint")), 0, 1);
    grid->addWidget(memberPicker({}, QStringLiteral("Select Members")), 1, 1);
    grid->addWidget(galleryCaption(QStringLiteral("Two chosen / eight chosen")), 2, 0, 1, 2);
    grid->addWidget(memberPicker({"1", "2"}), 3, 0);
    grid->addWidget(memberPicker({"1", "2", "3", "4", "5", "6", "7", "8"}), 3, 1);

    // Hidden owners keep the menus' states.
    auto* searching = memberPicker({"1", "4"});
    // With ids 1 and 4 ticked, this query shows ticked and unticked people side by side: Joanna
    // and Hannah are selected, Anna contains "ann" but is not.
    searching->setQuery(QStringLiteral("ann"));
    // Gets no setSource call, so it stays in the state it was constructed with, which the page
    // presents as loading.
    auto* loading = new MemberMultiPicker(pickersContainer(), {});
    auto* failed = new MemberMultiPicker(pickersContainer(), {});
    // The message travels inside an exception pointer because that is the form in which a failed
    // load carries its cause; the first argument is a separate string.
    failed->setSource(AsyncValue<QList<MemberChoice>>::error(
        QStringLiteral("roster"),
        std::make_exception_ptr(ApiMessageException(QStringLiteral("Roster is being rebuilt.")))));
    auto* empty = new MemberMultiPicker(pickersContainer(), {});
    // An empty list delivered as data means "loaded, nobody there", which differs from the picker
    // above that has received no data.
    empty->setSource(AsyncValue<QList<MemberChoice>>::data({}));
    auto* all = memberPicker({"2", "5"});
    // These pickers go into no layout, so the page has to be made their parent by hand to own
    // them. The explicit hide is needed as well: Qt shows children along with their parent unless
    // they were hidden explicitly, and they would otherwise appear in the page's top left corner.
    for (MemberMultiPicker* owner : {searching, loading, failed, empty, all}) {
        owner->setParent(page);
        owner->hide();
    }
    grid->addWidget(galleryCaption(QStringLiteral("Menu: search \"ann\", two ticked")), 4, 0);
    // Top alignment keeps the menu at its own height; without it the grid would stretch it to the
    // height of the taller neighbour in the row.
    grid->addWidget(inlineMenu(searching), 5, 0, Qt::AlignTop);
    grid->addWidget(galleryCaption(QStringLiteral("Menu: whole roster")), 4, 1);
    grid->addWidget(inlineMenu(all), 5, 1, Qt::AlignTop);
    grid->addWidget(galleryCaption(QStringLiteral("Menu: loading / failed / empty roster")), 6, 0,
                    1, 2);
    auto* states = new QWidget;
    auto* row = new QHBoxLayout(states);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    for (MemberMultiPicker* owner : {loading, failed, empty}) {
        row->addWidget(inlineMenu(owner), 0, Qt::AlignTop);
    }
    row->addStretch();
    grid->addWidget(states, 7, 0, 1, 2);
    // Row 8 and column 2 hold nothing and take up the spare space, which keeps the controls packed
    // towards the top left.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

// The text is taken by value so that it is copied into the coroutine's frame and does not depend
// on the caller's string. Matching is by substring, ignoring case: "s" finds Sales Assistant and
// Customer Support but not Import Paperwork Helper, "zz" finds none, and an empty text finds all
// three.
QCoro::Task<QList<QString>> behaviourNames(QString text) {
    QList<QString> out;
    for (const QString& name :
         {QStringLiteral("Sales Assistant"), QStringLiteral("Customer Support"),
          QStringLiteral("Import Paperwork Helper")}) {
        if (name.contains(text, Qt::CaseInsensitive)) {
            out << name;
        }
    }
    co_return out;
}

// The co_return is never reached but has to stay: it is what makes this a coroutine. Without it
// the exception would leave the call itself, whereas now it is stored in the task and reaches
// whoever awaits the result.
QCoro::Task<QList<QString>> behaviourFailure(QString) {
    throw std::runtime_error("offline");
    co_return QList<QString>();
}

// The suggestion source is the one part that varies between fields, so a page picks success or
// failure by passing behaviourNames or behaviourFailure. Choosing an entry runs an empty callback.
CommonTypeAhead<QString>*
behaviourField(std::function<QCoro::Task<QList<QString>>(const QString&)> suggestions) {
    auto* field = new CommonTypeAhead<QString>(
        std::move(suggestions),
        [](const QString& name) {
            auto* tile = new QLabel(name);
            tile->setContentsMargins(16, 10, 16, 10);
            return tile;
        },
        [](const QString&) {}, nullptr, &pickersTime());
    field->setLabel(QStringLiteral("Choose AI Behavior"));
    field->setShowChevron(true);
    field->setFixedWidth(320);
    return field;
}

// Opens the list once the page is on screen, as a user's typing would.
void openWithText(CommonTypeAhead<QString>* field, const QString& text) {
    // A zero delay queues the call until control returns to the event loop, after the page
    // function has finished. Naming the field as context drops the call if the field is destroyed
    // first, and the text is captured by copy because the caller's reference may have ended by
    // then.
    QTimer::singleShot(0, field, [field, text] {
        field->controller()->setText(text);
        field->openSuggestions();
        // Has to come last: the debounce started by the steps above is measured on virtual time,
        // which stands still until someone advances it. Moving it by exactly the debounce interval
        // makes the wait elapse at once.
        pickersTime().advance(CommonTypeAheadBase::kDebounceMs);
    });
}

QWidget* typeAheadPage() {
    auto* page = new QWidget;
    page->setMinimumHeight(520);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(8);

    grid->addWidget(galleryCaption(QStringLiteral("Nothing chosen")), 0, 0);
    grid->addWidget(behaviourField(behaviourNames), 1, 0);
    auto* chosen = behaviourField(behaviourNames);
    // Text is set directly and openWithText is not used, so this field shows a filled-in value
    // instead of an open list.
    chosen->controller()->setText(QStringLiteral("Sales Assistant"));
    chosen->setOnClear([] {});
    grid->addWidget(galleryCaption(QStringLiteral("Chosen: clear and chevron")), 0, 1);
    grid->addWidget(chosen, 1, 1);

    auto* role = new CommonSelectDropdown;
    role->setHint(QStringLiteral("Role"));
    role->setFieldWidth(320);
    role->setBorderWidth(0.6);
    role->setOptions({{"owner", "Owner", {}}, {"staff", "Staff", {}}});
    // Deliberately not one of the options: "Supervisor" matches neither the ids owner and staff
    // nor their labels, so the dropdown has to cope with a value outside its list.
    role->setValue(QStringLiteral("Supervisor"));
    grid->addWidget(galleryCaption(QStringLiteral("Role dropdown with the form's name")), 0, 2);
    grid->addWidget(role, 1, 2);

    auto* open = behaviourField(behaviourNames);
    openWithText(open, QStringLiteral("s"));
    grid->addWidget(galleryCaption(QStringLiteral("Suggestions for \"s\"")), 2, 0);
    grid->addWidget(open, 3, 0);
    auto* failed = behaviourField(behaviourFailure);
    // In the working source "sa" would find Sales Assistant, so what appears here comes from the
    // failing source and not from a lack of matches.
    openWithText(failed, QStringLiteral("sa"));
    grid->addWidget(galleryCaption(QStringLiteral("Options failed to load")), 2, 1);
    grid->addWidget(failed, 3, 1);
    auto* none = behaviourField(behaviourNames);
    // The lookup succeeds with an empty list, a different path from the failure in the
    // neighbouring column.
    openWithText(none, QStringLiteral("zz"));
    grid->addWidget(galleryCaption(QStringLiteral("Nothing matches")), 2, 2);
    grid->addWidget(none, 3, 2);
    grid->setRowStretch(4, 1);
    return page;
}

QList<PolicyBullet> policyBullets(bool company) {
    if (company) {
        return {
            {QStringLiteral("Logic:"), QStringLiteral("One company key pays for every member.")},
            {QStringLiteral("Access:"), QStringLiteral("Owners connect and disconnect it.")}};
    }
    return {{QStringLiteral("Logic:"), QStringLiteral("Each member brings a key of their own.")},
            {QStringLiteral("Access:"), QStringLiteral("Members manage their own keys.")}};
}

QWidget* adminPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(32);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(16);
    cards->addWidget(galleryCaption(QStringLiteral("Policy cards: chosen, not chosen, disabled")));
    // Cards are given their own value and the group's current value. The first card's value equals
    // this one, which makes it the chosen card; "individual" and "limited" differ from it.
    const QString group = QStringLiteral("company");
    cards->addWidget(new PolicyOptionCard(
        QStringLiteral("company"), group, [](const QString&) {}, QStringLiteral("Company key"),
        policyBullets(true),
        {.description = QStringLiteral("The company's key answers every AI request.")}));
    cards->addWidget(new PolicyOptionCard(QStringLiteral("individual"), group,
                                          [](const QString&) {}, QStringLiteral("Individual keys"),
                                          policyBullets(false), {}));
    // Passes an empty bullet list and sets only the disabled option, so this card also shows the
    // layout with a title alone.
    cards->addWidget(new PolicyOptionCard(QStringLiteral("limited"), group, [](const QString&) {},
                                          QStringLiteral("Limited tokens"), {},
                                          {.disabled = true}));
    cards->addWidget(galleryCaption(QStringLiteral("Info card")));
    cards->addWidget(PolicyOptionCard::infoCard(
        QStringLiteral("Transparency mode"),
        {{QStringLiteral("Visible:"), QStringLiteral("Everyone sees who asked the AI.")}}));
    cards->addStretch(1);
    row->addLayout(cards, 3);

    auto* sheetColumn = new QVBoxLayout;
    sheetColumn->addWidget(galleryCaption(QStringLiteral("Disconnect sheet")));
    auto* consequences = new QLabel(
        QStringLiteral("• Voice AI answers stop at once.\n• Saved voices stay but cannot be "
                       "used.\n• Members are told the next time they call."));
    consequences->setWordWrap(true);
    auto* sheet = new ApiDisconnectSheet(
        pickersContainer(), {consequences}, [] {}, false);
    sheet->setFixedSize(420, 420);
    // A plain child widget lets its parent show through; filling the background gives the sheet a
    // surface of its own while it sits inside the page.
    sheet->setAutoFillBackground(true);
    sheetColumn->addWidget(sheet);
    sheetColumn->addStretch(1);
    row->addLayout(sheetColumn, 2);
    return page;
}

} // namespace

// Ids name the rendered pictures, so they have to be unique and usable as file names.
QList<GallerySection> pickersGallerySections() {
    return {
        {QStringLiteral("pickers_members"), QStringLiteral("Member picker"), membersPage},
        {QStringLiteral("pickers_type_ahead"), QStringLiteral("Type-ahead and role dropdown"),
         typeAheadPage},
        {QStringLiteral("pickers_admin"), QStringLiteral("Policy cards and disconnect sheet"),
         adminPage},
    };
}

/*
 * Lays out ticket widgets on a page of their own, pushes that page on the app's navigator and
 * hands the window to the caller's save callback for every look in kShotLooks. In each round the
 * card page is saved first, then a persons sheet and a remark sheet opened one after the other
 * over it. The content is built here from fixed literals in the look's language, though a few
 * labels stay English. The page widget returned by pushTicketCards is the context both sheets open
 * from, so it has to stay on the navigator until the second sheet is saved.
 */
#include "ticket_card_shots.h"

#include "shot_settle.h"

#include "common_widget/buttons/task_app_bar_action.h"
#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_side_sheets.h"
#include "features/todo/presentation/widgets/todo_empty_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace {

using namespace request_ticket_sheets;

// The id is plain ASCII and goes through fromLatin1; the name is read as UTF-8, so a Burmese name
// would also come through whole.
RequestTicketTemplateOption shotTemplate(const char* id, const char* name) {
    RequestTicketTemplateOption option;
    option.id = QString::fromLatin1(id);
    option.name = QString::fromUtf8(name);
    return option;
}

// The picker's own cards come with its order; a plain bordered card stands in here.
QWidget* plainTemplateCard(const RequestTicketTemplateOption& option) {
    // Label and card are made without a window or layout around them, because TemplateList gets
    // this function as its card builder and the caller has to place the result.
    auto* label = new QLabel(option.name);
    auto* card = new RequestTicketCard(label, QMargins(16, 12, 16, 12));
    // These margins belong to the card widget and come on top of the 16 and 12 passed to its
    // constructor.
    card->setContentsMargins(0, 0, 0, 8);
    return card;
}

// Three persons that run from full to bare: p1 has a role and two groups, p3 has neither, so the
// sheet is also drawn with its optional parts absent. The values are positional and must follow
// the member order of WorkRequestCandidate. Bare literals become QString through its const char*
// constructor, which reads UTF-8.
QList<WorkRequestCandidate> shotPersons(bool myanmar) {
    if (myanmar) {
        return {{"p1", "အေးအေး ခိုင်", std::nullopt, "စာရင်းကိုင်", {"ငွေစာရင်း", "စစ်ဆေးရေး"}},
                {"p2", "မင်းသူ", std::nullopt, "မန်နေဂျာ", {"ဂိုဒေါင်"}},
                {"p3", "ဟန်နီ", std::nullopt, std::nullopt, {}}};
    }
    // The long third group of p2 exists only in English; the Myanmar p2 has a single short one, so
    // a crowded row shows up in the English pictures alone.
    return {{"p1", "Aye Aye Khaing", std::nullopt, "Senior Accountant", {"Finance", "Audit"}},
            {"p2",
             "Min Thu",
             std::nullopt,
             "Operations Manager",
             {"Warehouse", "Logistics", "Customer Experience and Support"}},
            {"p3", "Hnin Wai", std::nullopt, std::nullopt, {}}};
}

// Pushes the still empty holder first and fills it afterwards, so the cards join a widget that the
// navigator already has. The returned pointer is for use as the sheets' context and is not to be
// used once the route has been popped.
QWidget* pushTicketCards(Navigator& navigator, bool myanmar) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(holder);
    columns->setContentsMargins(24, 20, 24, 20);
    columns->setSpacing(24);
    navigator.push(new PageRoute(holder, QStringLiteral("ticketCardShots")));
    settleFor(50);

    // This layout has no widget yet. The cards added to it get holder as their parent only when
    // the column is added to the columns layout further down.
    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(new RequestTicketMetaChip(
        QStringLiteral("assets/svgs/briefcase_icon.svg"),
        myanmar ? QStringLiteral("ရွှေပြည်") : QStringLiteral("Shwe Pyi Trading"), false));
    chipRow->addWidget(new RequestTicketMetaChip(
        QStringLiteral("assets/svgs/briefcase_person_icon.svg"),
        myanmar ? QStringLiteral("စာရင်းကိုင်") : QStringLiteral("Senior Accountant"), true));
    chipRow->addWidget(new RequestTicketMetaChip(
        QStringLiteral("assets/svgs/nav/loft_building_icon.svg"),
        myanmar ? QStringLiteral("ငွေစာရင်း") : QStringLiteral("Finance"), true));
    // Takes up the spare width, so the chips stay at the left and the two actions end up at the
    // right edge of the row.
    chipRow->addStretch(1);
    // The app-bar actions of the phone pages.
    chipRow->addWidget(new TaskAppBarAction(QStringLiteral("assets/svgs/filter_sliders_icon.svg"),
                                            QStringLiteral("Filter"), [] {}));
    chipRow->addWidget(new TaskAppBarAction(QStringLiteral("assets/svgs/plus_bold_icon.svg"),
                                            QStringLiteral("Create"), [] {}));
    left->addWidget(new RequestTicketSectionCard(
        myanmar ? QStringLiteral("အတည်ပြုချက် အချက်အလက်") : QStringLiteral("Approval Information"),
        QStringLiteral("assets/svgs/ticket_icon.svg"), chips));

    auto* fields = new QWidget;
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(10);
    fieldColumn->addWidget(new create_task::Header(
        myanmar ? QStringLiteral("လုပ်ငန်း ဖန်တီးရန်") : QStringLiteral("Create Task"), [] {},
        myanmar ? QStringLiteral("လက်မှတ် TK-1042 အတွက်") : QStringLiteral("For ticket TK-1042")));
    fieldColumn->addWidget(new create_task::FieldLabel(
        myanmar ? QStringLiteral("ခေါင်းစဉ်") : QStringLiteral("Title"), 16, true));
    // A nested row: its label and chevron are taken over by the fields widget when the row is
    // added to fieldColumn.
    auto* related = new QHBoxLayout;
    related->addWidget(new create_task::FieldLabel(
        myanmar ? QStringLiteral("ဆက်စပ် လက်မှတ်များ") : QStringLiteral("Related Tickets"), 16, false));
    related->addStretch(1);
    related->addWidget(new create_task::DownChevron);
    fieldColumn->addLayout(related);
    fieldColumn->addWidget(new decision::Label(QStringLiteral("Purchase Amount (Ks)"), true));
    fieldColumn->addWidget(
        new decision::Label(myanmar ? QStringLiteral("မှတ်ချက်") : QStringLiteral("Remark"), false));
    left->addWidget(new RequestTicketSectionCard(myanmar ? QStringLiteral("ပုံစံ အစိတ်အပိုင်းများ")
                                                         : QStringLiteral("Form pieces"),
                                                 QString(), fields));

    // The minimum height keeps room for the empty state when the cards above use up the column;
    // the stretch of 1 gives it whatever height is left over.
    auto* empty = new RequestTicketCard(new TodoEmptyView);
    empty->setMinimumHeight(220);
    left->addWidget(empty, 1);
    // Stretch 3 here against 2 for the picker. In a holder 1272 wide, margins take 48 and the gap
    // 24, which leaves 1200, split into 720 and 480 as long as no minimum width is larger.
    columns->addLayout(left, 3);

    auto* picker = new QWidget;
    auto* pickerColumn = new QVBoxLayout(picker);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(16);
    // The header keeps its own height and the list takes the rest. The groups differ in name and
    // flag, and the last one is passed without a name, so the list is drawn with more than one
    // kind of group.
    pickerColumn->addWidget(new template_picker::Header);
    pickerColumn->addWidget(
        new template_picker::TemplateList(
            {{QStringLiteral("Shwe Pyi"),
              false,
              {shotTemplate("t1", "Office supplies"), shotTemplate("t2", "Leave request")}},
             {QStringLiteral("Golden Land Logistics"),
              true,
              {shotTemplate("t3", "Freight support"), shotTemplate("t4", "Customs papers")}},
             {QString(), true, {shotTemplate("t5", "General support")}}},
            plainTemplateCard),
        1);
    columns->addWidget(new RequestTicketCard(picker), 2);
    return holder;
}

} // namespace

// Returns false at once when there is no navigator, before any look is applied. Otherwise it goes
// through all looks even after a failed save and returns true only if every save succeeded.
bool saveTicketCardShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    bool ok = true;
    // Each sheet's task waits for its route until the pictures are done.
    std::vector<QCoro::Task<void>> sheets;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        QWidget* holder = pushTicketCards(*navigator, look.myanmar);
        settleFor(300);
        // save stands before ok on purpose: the other way round, one failure would short-circuit
        // the later saves and their pictures would be missing.
        ok = save(window, QStringLiteral("ticket_cards") + look.suffix()) && ok;

        sheets.push_back(
            showRequestTicketPersonsSideSheet(holder, container, shotPersons(look.myanmar)));
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_persons_sheet") + look.suffix()) && ok;
        // Removes the persons sheet only, so the card page is on top again when the remark sheet
        // opens over it.
        navigator->pop();
        settleFor(400);

        sheets.push_back(showRequestTicketRemarkSideSheet(
            holder, look.myanmar ? QStringLiteral("ဝယ်ယူမှုကို ဤသုံးလပတ်အတွက် အတည်ပြုပါသည်။ "
                                                  "ငွေတောင်းခံလွှာကို ပူးတွဲပေးပို့ပါ။")
                                 : QStringLiteral("Approved for this quarter. Please attach the "
                                                  "supplier's invoice before the payment run.")));
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_remark_sheet") + look.suffix()) && ok;
        // Drops the remark sheet and the card page together; holder must not be touched after
        // this, and the next round pushes a new one.
        navigator->popUntilFirst();
        settleFor(150);
    }
    // Leaves the app in the first look of the table, whichever look the loop ended on.
    kShotLooks[0].apply(app);
    return ok;
}

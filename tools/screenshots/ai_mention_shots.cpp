/*
 * Serves eight sample keywords and saves pictures of the keyword page, its detail sheet, its edit
 * and create forms and the suggestion list, in each look. The page and the suggestion list each
 * sit in a bare holder widget that is pushed as a route and removed with it. The sheets get their
 * keyword straight from the sample table, which also feeds the backend, so both show the same
 * data. Forms are found among the application's visible widgets and filled through their fields.
 */
#include "ai_mention_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/ai_mention/presentation/pages/ai_mention_settings_view.h"
#include "features/ai_mention/presentation/providers/ai_mention_list_notifier.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/ai_mention/presentation/widgets/ai_mention_detail_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_form_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_list_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

// The word list may be empty, as it is for the last sample.
struct ShotKeyword {
    const char* name;
    QStringList words;
};

// The order matters, because scenes pick samples by index: 0 for the edit form, 5 for the detail
// sheet and 0 to 5 for the suggestions. Among them are a very long name, a name in Myanmar script
// and a keyword without words.
const ShotKeyword kShotKeywords[] = {
    {"Budget", {"cost", "spending", "forecast"}},
    {"Quarterly Report", {"Q1", "Q2", "results"}},
    {"Shipment", {"cargo", "container"}},
    {"Warehouse", {"storage"}},
    {"Supplier", {"vendor", "partner"}},
    {"Customs Clearance for the Thilawa and Yangon ports, with every permit it needs",
     {"duty", "permit", "licence", "inspection"}},
    {"ရောင်းအားပစ်မှတ်", {"quota", "goal"}},
    {"Payroll", {}},
};

// The index counts from 0 and the id from 1, so shotKeyword(5) is k6, the long customs name. The
// index must lie within the table, as it is not checked.
AiMention shotKeyword(int i) {
    return AiMention{QStringLiteral("k%1").arg(i + 1), QString::fromUtf8(kShotKeywords[i].name),
                     kShotKeywords[i].words};
}

void serveKeywordWorld(StillBackend& backend) {
    QJsonArray rows;
    for (int i = 0; i < int(std::size(kShotKeywords)); ++i) {
        const AiMention keyword = shotKeyword(i);
        rows.append(
            QJsonObject{{"id", keyword.id},
                        {"name", keyword.name},
                        {"relative_words", QJsonArray::fromStringList(keyword.relativeWords)}});
    }
    // Eight rows fit into one page of 15, so the answer names page 1 as the last.
    backend.serveJson("/keywords", QJsonObject{{"data", rows},
                                               {"meta", QJsonObject{{"current_page", 1},
                                                                    {"last_page", 1},
                                                                    {"per_page", 15},
                                                                    {"total", rows.size()}}}});
}

// The form the sheet shows: the sheet's route lives in the navigator's overlay.
AiMentionFormSideSheet* openForm() {
    for (QWidget* widget : QApplication::allWidgets()) {
        // The visibility test passes over a form that has been closed but not yet deleted, such as
        // the edit form when the create form is looked up.
        if (auto* form = qobject_cast<AiMentionFormSideSheet*>(widget); form && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

// Returns an empty full-size page for content that needs a parent widget when it is built. The
// navigator gets the holder first; callers then add their widget to it.
QWidget* pushHolder(Navigator& navigator) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    navigator.push(new PageRoute(holder));
    settleFor(50);
    return holder;
}

} // namespace

bool saveAiMentionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveKeywordWorld(backend);
    // The data source was built against the address the tool starts with.
    container.invalidate(aiMentionRemoteDatasourceProvider);
    container.read(checkHasInternetProvider).set(true);
    bool ok = true;

    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        QWidget* holder = pushHolder(*navigator);
        auto* page = new AiMentionSettingsView(container, holder);
        holder->layout()->addWidget(page);
        // The list becomes the shown body once there are rows to show, so comparing the two
        // pointers tells the list from whatever body stands there before it.
        const bool listed = settleUntil(
            [page] { return page->shownBody() == static_cast<QWidget*>(page->list()); }, 3000);
        settleFor(300);
        ok = listed && save(window, QStringLiteral("ai_mention_page") + look.suffix()) && ok;

        // The detail of a keyword with a long name and four words.
        QCoro::Task<void> detail = AiMentionDetailSideSheet::show(page, container, shotKeyword(5));
        settleFor(600);
        ok = save(window, QStringLiteral("ai_mention_detail") + look.suffix()) && ok;
        navigator->pop();
        settleFor(400);

        // The edit form with one word added and the create form with a word typed.
        QCoro::Task<void> editing = AiMentionFormSideSheet::show(page, container, shotKeyword(0));
        settleFor(500);
        if (AiMentionFormSideSheet* form = openForm()) {
            // The word has to be in the field before onAddKey(), which takes it from there. The
            // create form below leaves its word in the field to show the state before adding.
            form->keyField()->setText(QStringLiteral("budget plan"));
            form->onAddKey();
        }
        settleFor(300);
        ok = save(window, QStringLiteral("ai_mention_form_edit") + look.suffix()) && ok;
        navigator->pop();
        settleFor(400);
        QCoro::Task<void> creating = AiMentionFormSideSheet::show(page, container);
        settleFor(500);
        if (AiMentionFormSideSheet* form = openForm()) {
            form->nameField()->setText(QStringLiteral("Quarterly Target"));
            form->keyField()->setText(QStringLiteral("Q3"));
        }
        settleFor(300);
        ok = save(window, QStringLiteral("ai_mention_form_create") + look.suffix()) && ok;
        navigator->pop();
        settleFor(400);
        // Removes the holder, and with it the page inside, before the next look builds its own.
        navigator->popUntilFirst();
        settleFor(100);
    }

    // The "#" suggestions as the report editor bounds them (300 wide), the second highlighted.
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        QWidget* holder = pushHolder(*navigator);
        // A child of the holder, so it goes away with that route. The callback is empty because no
        // suggestion is picked here.
        auto* overlay =
            new KeywordMentionSuggestionOverlay([](const MentionableKeyword&) {}, holder);
        overlay->setMaxWidth(KeywordMentionSuggestionOverlay::kReportEditorMaxWidth);
        QList<MentionableKeyword> offered;
        // Six entries reach as far as k6, whose long name shows how the list copes with its width
        // limit.
        for (int i = 0; i < 6; ++i) {
            offered.append({shotKeyword(i).id, shotKeyword(i).name});
        }
        // The last argument counts from 0, so 1 highlights Quarterly Report.
        overlay->setValues(offered, false, std::nullopt, 1);
        overlay->move(40, 40);
        // The overlay is not in the holder's layout, so it is placed and sized by hand. The size
        // hint is asked for after the width limit and the entries are set, since both bear on it.
        overlay->resize(overlay->sizeHint());
        overlay->show();
        settleFor(400);
        ok = save(window, QStringLiteral("ai_mention_picker") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }
    return ok;
}

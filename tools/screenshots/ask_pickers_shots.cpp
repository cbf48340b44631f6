/*
 * Saves pictures of the two picker menus, the clean-up confirmations and two narrow pages, all
 * filled from answers registered with the backend at the start. StillComposerPage holds one picker
 * at a time near the bottom of the window, and the pickers are driven through their own tapChip(),
 * first to open and then to close. Selection, provider and clean-up option live in the shared
 * container, so each loop sets what it needs before the picture. A menu that did not open or a
 * picture that was not saved makes the result false, while the work goes on.
 */
#include "ask_pickers_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_search_field.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/ask_mobile_cleanup_page.h"
#include "features/ask/presentation/pages/ask_mobile_history_page.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/ai_assistant_providers.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_scan_type_picker.h"
#include "features/ask/presentation/widgets/cleanup_schedule_side_sheet.h"
#include "features/ask/presentation/widgets/llm_model_picker.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Keys the scan-area selection. The picker and the notifier have to be given the same slug, or the
// ticks set in code would not appear in the menu.
constexpr char kPickerShotsSlug[] = "still-ask";

// Draws a rounded square in the given colour, so every area has an icon that can be told apart
// without any image file. The colour replaces the single %1 in the text.
QByteArray pickerShotIcon(const char* colour) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                          "viewBox=\"0 0 24 24\"><rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" "
                          "rx=\"6\" fill=\"%1\"/></svg>")
        .arg(QLatin1String(colour))
        .toUtf8();
}

// A page with a composer-like bar at its bottom holding one control at its right, so menus
// open upward as they do over the composer.
class StillComposerPage : public QWidget {
public:
    // Takes over the control: adding it to the bar's layout makes it a child of the bar, which
    // belongs to this page. The stretch above the bar holds it at the bottom, and the hint's
    // stretch factor of 1 pushes the control to the right edge.
    explicit StillComposerPage(QWidget* control) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->addStretch(1);
        bar_ = new QWidget;
        bar_->setFixedHeight(96);
        auto* row = new QHBoxLayout(bar_);
        row->setContentsMargins(16, 12, 16, 12);
        hint_ = new QLabel(QStringLiteral("Ask me anything..."));
        row->addWidget(hint_, 1, Qt::AlignTop);
        row->addWidget(control, 0, Qt::AlignBottom);
        column->addWidget(bar_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
        painter.fillRect(rect(), scheme.surfaceContainerLow());
        painter.setPen(QPen(scheme.outlineVariant(), 1));
        painter.setBrush(scheme.surface);
        // The half-pixel inset keeps the 1-pixel outline sharp and inside the bar. For a bar 100
        // wide the line runs from 0.5 to 99.5 and so covers exactly 0 to 100; without the inset it
        // would straddle pixels and blur.
        painter.drawRoundedRect(QRectF(bar_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        // The label's colour is refreshed along with the painting, since nothing else on this page
        // passes a theme change on to it.
        QPalette palette = hint_->palette();
        palette.setColor(QPalette::WindowText, scheme.onSurfaceVariant());
        hint_->setPalette(palette);
    }

private:
    QWidget* bar_;
    QLabel* hint_;
};

} // namespace

bool saveAskPickersShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a mounted navigator there is nowhere to push pages, so it gives up before touching
    // the backend or the container.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Prefix for the icon links. If the variable is not set it is empty and the links consist of
    // the path alone.
    const QString base = qEnvironmentVariable("DEFAULT_URL");
    // Two fields may be blank: an empty label leaves the "label" key out of the row, and a null
    // colour means neither an icon nor a "url" key.
    struct Area {
        const char* value;
        const char* label;
        const char* colour;
    };
    // Five areas have an icon. "all" has a label only, and "knowledge_base" has just its value,
    // which shows how the menu copes with a row that lacks both name and picture.
    const Area areas[] = {
        {"all", "All Areas", nullptr},          {"conversation", "Conversations", "#1D2AA6"},
        {"note", "Notes", "#F59E0B"},           {"meeting_minute", "Meeting Minutes", "#10B981"},
        {"memory", "Core Memories", "#7B00E6"}, {"task", "Tasks", "#EF4444"},
        {"knowledge_base", "", nullptr}};
    QJsonArray areaRows;
    for (const Area& area : areas) {
        QJsonObject row{{"value", area.value}};
        if (area.label[0] != '\0') {
            row.insert("label", area.label);
        }
        if (area.colour) {
            // The file is served under the same path that goes into the row: "note" is served at
            // /still-scan-icons/note.svg and its url is the base followed by that path. If the two
            // drifted apart, the icon would not load.
            const QByteArray path = QByteArray("/still-scan-icons/") + area.value + ".svg";
            backend.serveFile(path, pickerShotIcon(area.colour), "image/svg+xml");
            row.insert("url", base + QString::fromLatin1(path));
        }
        areaRows << row;
    }
    backend.serveJson("/message/ask-types", QJsonObject{{"data", areaRows}});
    // The last name is far longer than the others, so the picture also shows how the menu handles
    // a wide row.
    backend.serveJson("/llm/models",
                      QJsonObject{{"data", QJsonArray{"gpt-4o", "gpt-4o-mini", "o3-mini",
                                                      "gpt-4.1-long-context-preview-2026"}}});
    QJsonArray sessions;
    // Chosen for the search further down: three of the six titles contain "plan" in some letter
    // case (the first, third and sixth) and three do not, so a working search visibly shortens the
    // list.
    const QStringList titles{"Weekly plan for the sales team", "Budget review",
                             "Plan the Bagan retreat",         "Translate the offer letter",
                             "Onboarding checklist",           "Planning poker rules"};
    for (int i = 0; i < titles.size(); ++i) {
        // Each session is an hour older than the one before, from 09:00 down to 04:00 UTC, so the
        // times follow the order of the titles.
        const QString at = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC)
                               .addSecs(-i * 3600)
                               .toString(Qt::ISODateWithMs);
        sessions << QJsonObject{{"id", QStringLiteral("pick-s%1").arg(i)},
                                {"llm_config_id", "cfg-1"},
                                {"provider", "chatgpt"},
                                {"title", titles[i]},
                                {"created_at", at},
                                {"updated_at", at}};
    }
    backend.serveJson("/llm/configs",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "cfg-1"},
                                                                  {"provider", "chatgpt"},
                                                                  {"api_key", "sk-still-12345"},
                                                                  {"is_setup", true},
                                                                  {"enabled", true}}}}});
    backend.serveJson("/llm/chat-histories",
                      QJsonObject{{"data", sessions},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    // Done once all answers are registered, so that the providers load these areas and sessions
    // instead of keeping earlier ones.
    container.invalidate(aiApiServiceProvider);
    container.invalidate(aiProvidersProvider);
    container.invalidate(ask::askScanTypesProvider);
    bool ok = true;

    // The scan-area menu with two areas ticked.
    const QString slug = QString::fromLatin1(kPickerShotsSlug);
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        auto* picker = new ask::AskScanTypePicker(container, slug);
        navigator->push(new PageRoute(new StillComposerPage(picker)));
        // The chip is what gets tapped, and the picker shows it only in its chip state, so the tap
        // has to wait for that; the limit is three seconds.
        settleUntil([&] { return picker->shown() == ask::AskScanTypePicker::Shown::chip; }, 3000);
        ask::AskScanTypeSelectionNotifier& selection =
            container.read(ask::askScanTypeSelectionProvider(slug));
        // Starting from selectAll() gives every look the same starting point. With the toggles
        // alone, a selection kept from the previous look would have "note" and "task" switched off
        // again in the next one.
        selection.selectAll();
        selection.toggle(QStringLiteral("note"));
        selection.toggle(QStringLiteral("task"));
        picker->tapChip();
        settleFor(700);
        // Checked apart from the save, because a picture of a closed menu would still be written
        // without error.
        ok = picker->isMenuOpen() && ok;
        ok = save(window, QStringLiteral("ask_scan_area_menu") + look.suffix()) && ok;
        // The second tap closes the menu before its page is popped, so the next look does not
        // begin with a menu still open.
        picker->tapChip();
        navigator->popUntilFirst();
        settleFor(150);
    }

    // The model menu of a personal chat.
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        auto* picker = new ask::LlmModelPicker(container, QStringLiteral("chatgpt"));
        navigator->push(new PageRoute(new StillComposerPage(picker)));
        // Here too the chip must be showing before the tap, as the model list arrives from the
        // backend first.
        settleUntil([&] { return picker->shown() == ask::LlmModelPicker::Shown::chip; }, 3000);
        picker->tapChip();
        settleFor(500);
        ok = picker->isMenuOpen() && ok;
        ok = save(window, QStringLiteral("ask_model_menu") + look.suffix()) && ok;
        picker->tapChip();
        navigator->popUntilFirst();
        settleFor(150);
    }

    // The three clean-up confirmations.
    const QList<QPair<ask::CleanupOption, QString>> options{
        {ask::CleanupOption::week, QStringLiteral("week")},
        {ask::CleanupOption::month, QStringLiteral("month")},
        {ask::CleanupOption::now, QStringLiteral("now")}};
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        for (const auto& [option, name] : options) {
            // An empty page is enough, because only the sheet above it matters. It is made afresh
            // for each option, since popUntilFirst() removes it together with the sheet.
            auto* page = new QWidget;
            navigator->push(new PageRoute(page));
            settleFor(100);
            QCoro::Task<std::optional<ask::CleanupOption>> sheet =
                ask::CleanupScheduleSideSheet::show(page, option);
            settleFor(500);
            ok = save(window, QStringLiteral("ask_cleanup_confirm_") + name + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(150);
        }
    }

    // The two narrow pages: the history of a provider, searched, and the company assistant's
    // clean-up with its monthly schedule in force.
    container.read(ask::selectedAiProviderIdProvider).set(QStringLiteral("chatgpt"));
    // Waits for exactly six sessions, not for at least six, so a longer list left from other
    // pictures does not count as loaded.
    settleUntil(
        [&] {
            return ask::LlmSessionActions::resolveLlmConfigId(container, "chatgpt") ==
                       QStringLiteral("cfg-1") &&
                   container.read(ask::llmChatHistoriesProvider("chatgpt"))
                           .state()
                           .sessions.size() == titles.size();
        },
        4000);
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        Navigator narrow;
        narrow.resize(430, 860);
        // An empty home page gives popUntilFirst() something to stop at; the history and clean-up
        // pages are pushed above it and removed in turn.
        narrow.setHome(new QWidget);
        narrow.show();
        auto* history = new ask::AskMobileHistoryPage(container);
        narrow.push(new PageRoute(history));
        settleFor(300);
        // Capitals and outer spaces are deliberate: the picture shows whether the search ignores
        // both.
        history->searchField()->lineEdit()->setText(QStringLiteral(" PLAN "));
        settleFor(300);
        ok = save(narrow, QStringLiteral("ask_mobile_history_search") + look.suffix()) && ok;
        narrow.popUntilFirst();
        settleFor(100);

        // The clean-up page is shown for the company assistant, which is the state with no
        // provider selected. Both values are set before the page is built.
        container.read(ask::selectedAiProviderIdProvider).set(std::nullopt);
        container.read(ask::cleanupOptionProvider).set(ask::CleanupOption::month);
        narrow.push(new PageRoute(new ask::AskMobileCleanupPage(
            container, [](ask::CleanupOption) -> QCoro::Task<void> { co_return; })));
        settleFor(400);
        ok = save(narrow, QStringLiteral("ask_mobile_cleanup_month") + look.suffix()) && ok;
        narrow.popUntilFirst();
        settleFor(100);
        container.read(ask::cleanupOptionProvider).set(ask::CleanupOption::none);
        // The next look begins with the history page again, and that needs the provider selected.
        container.read(ask::selectedAiProviderIdProvider).set(QStringLiteral("chatgpt"));
    }
    // The loop ends with the provider selected, so it is cleared here along with the look. The
    // clean-up option is already back to none.
    kShotLooks[0].apply(app);
    container.read(ask::selectedAiProviderIdProvider).set(std::nullopt);
    Q_UNUSED(window);
    return ok;
}

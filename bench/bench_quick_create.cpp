// Quick task creation at its heaviest, shown in an offscreen window. One keystroke in a
// description of 2,000 characters holding 40 mention chips, while the "@" list is open over
// 2,000 members: the controller's reconciliation, the wire form written to the state, and
// the "@" and "#" pickers told the text and caret (the "@" one filtering its candidates).
// And one keystroke in the search of the assignee dialog over a roster of 5,000 members:
// the filter and the painted list refilled. Each keystroke also lets the event loop lay
// out and paint. Goals: under 0.5 ms and under 3 ms. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/permission/current_permissions_provider.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/choose_assignee_dialog.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuickChips = 40;
constexpr int kQuickLength = 2000;
// This one size serves two lists: the member roster behind the "@" picker and the keywords that
// BenchKeywords hands out.
constexpr int kQuickPeople = 2000;
constexpr int kDialogRoster = 5000;

// Member i gets the id 1000 + i and the first name at i % 11, so member 12 has the id 1012 and the
// second name of the table. The ids must keep this form, because longDescription writes tokens
// that point at 1000 and up. With 2,000 members, 182 names begin with the first entry, the one
// that "@aun" is typed for.
QList<CompanyMember> benchRoster(int count) {
    static const char* const first[] = {"Aung", "Kyaw", "Thandar", "Hnin", "Min",  "Zaw",
                                        "Ei",   "Su",   "Joanna",  "Ko",   "Nilar"};
    QList<CompanyMember> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i) {
        CompanyMember member;
        member.id = QString::number(1000 + i);
        member.name = QStringLiteral("%1 Member %2").arg(QString::fromLatin1(first[i % 11])).arg(i);
        member.email = QStringLiteral("member%1@shwepyitrading.com.mm").arg(i);
        member.active = true;
        members.append(member);
    }
    return members;
}

// Stands in for the notifier behind companySelectMembersProvider. Its build awaits nothing, so the
// roster costs the time to make the list and no input or output.
class BenchRoster final : public CompanySelectMembersNotifier {
public:
    explicit BenchRoster(int count) : count_(count) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override { co_return benchRoster(count_); }

private:
    int count_;
};

// The company's keywords as the repository answers them once synced; the bench measures
// typing, not the keyword cache (bench_keyword_cache does).
class BenchKeywords final : public AiMentionRepository {
public:
    // The same fixed list answers this call, the check result below, whose argument is ignored,
    // and the cached read. The outcome therefore does not depend on which of these paths a caller
    // takes.
    QCoro::Task<Result<QList<MentionableKeyword>>> getMentionableKeywords() override {
        co_return Success<QList<MentionableKeyword>>{keywords()};
    }
    QCoro::Task<Result<QList<MentionableKeyword>>>
    applyMentionableKeywordsCheckResult(MentionableKeywordsCheckResult) override {
        co_return Success<QList<MentionableKeyword>>{keywords()};
    }
    QCoro::Task<Result<bool>> sendMentionableKeywordsCheck(QString,
                                                           std::optional<QString>) override {
        // A failure is returned as a value at once, so a caller that awaits this check is not left
        // waiting for a socket.
        co_return Failure{QStringLiteral("no socket in the bench")};
    }
    QCoro::Task<std::optional<MentionableKeywordsCursor>>
    getCachedMentionableKeywordsCursor() override {
        // No cursor is reported, although the cached list below is not empty.
        co_return std::nullopt;
    }
    QCoro::Task<QList<MentionableKeyword>> getCachedMentionableKeywords() override {
        co_return keywords();
    }
    QCoro::Task<Result<KeywordPage>> getKeywords(int, std::optional<QString>) override {
        co_return Success<KeywordPage>{KeywordPage{}};
    }
    QCoro::Task<Result<AiMention>> createKeyword(QString, QStringList) override {
        co_return Failure{QStringLiteral("not in the bench")};
    }
    QCoro::Task<Result<AiMention>> updateKeyword(QString, QString, QStringList) override {
        co_return Failure{QStringLiteral("not in the bench")};
    }

private:
    // The ids k0 to k1999 cover the keyword tokens in longDescription, which run from k3 to k39.
    // The list is built afresh on every call.
    static QList<MentionableKeyword> keywords() {
        QList<MentionableKeyword> list;
        for (int i = 0; i < kQuickPeople; ++i) {
            list.append({QStringLiteral("k%1").arg(i), QStringLiteral("Keyword %1").arg(i)});
        }
        return list;
    }
};

// About 2,000 characters of words with 40 member and keyword tokens spread through, then
// the "@" being typed.
QString longDescription() {
    const QString words = QStringLiteral("count the tiles in yard b again ");
    QString raw;
    int chip = 0;
    int length = 0;
    // Eight characters are held back for the closing "ask @aun". A pass adds the 32 characters of
    // the words, plus 2 when a token follows.
    while (length + words.size() <= kQuickLength - 8) {
        raw += words;
        length += int(words.size());
        // 2000 / 41 gives a spacing of 48, so token n (from 0) is due once length passes (n + 1) *
        // 48. The first pass reaches 32 and adds none; the second reaches 64, passes 48 and adds
        // token 0. Words advance by 32, less than the spacing, so one token a pass keeps up and
        // all 40 are placed before the loop ends.
        if (chip < kQuickChips && length > (chip + 1) * (kQuickLength / (kQuickChips + 1))) {
            // Every fourth token is a keyword, which makes 10 keywords and 30 members. A single
            // arg call fills both %1 places of the member token, its label and its id.
            raw += chip % 4 == 3 ? QStringLiteral("#[Budget](k%1) ").arg(chip)
                                 : QStringLiteral("@[Member %1](%1) ").arg(1000 + chip);
            // A token counts as 2 characters whatever its raw length, so the limit of 2,000 is on
            // this shorter count and the returned raw string is longer.
            length += 2;
            ++chip;
        }
    }
    return raw + QStringLiteral("ask @aun");
}

ProviderContainer makeContainer(int roster) {
    // The factory captures the roster size by value, so it stays valid after this function has
    // returned.
    return ProviderContainer(
        {companySelectMembersProvider.overrideWith(
             [roster] { return std::make_unique<BenchRoster>(roster); }),
         aiMentionRepositoryProvider.overrideWithValue(
             std::shared_ptr<AiMentionRepository>(std::make_shared<BenchKeywords>())),
         currentPermissionsProvider.overrideWithValue(
             QSet<QString>{QStringLiteral("create_task")})});
}

// A fixed number of passes, not a wait for a condition: processEvents returns when nothing is
// pending, so a caller that needs a result must check for it afterwards.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// sendEvent delivers directly to the target and returns once it has been handled, so the events
// can live on the stack and the window system's focus plays no part in the delivery.
void press(QWidget* target, int key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void BM_QuickCreateDescriptionKeystroke(benchmark::State& state) {
    ProviderContainer container = makeContainer(kQuickPeople);
    auto roster = container.listen(companySelectMembersProvider, [] {});
    auto draft = container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                  [](const QuickCreateTaskState&) {});
    container.read(quickCreateTaskNotifierProvider(TaskScope::mine)).expand();
    // The long text goes into the state before the form is built, so it is not typed in key by
    // key.
    container.read(quickCreateTaskNotifierProvider(TaskScope::mine))
        .setDescription(longDescription());
    // Declared after the container, the window is destroyed before it, and takes the form, its
    // child, with it. The form works with the container, so this order matters.
    QWidget window;
    window.resize(1280, 800);
    auto* column = new QVBoxLayout(&window);
    auto* form = new QuickCreateTaskForm(container, TaskScope::mine, false, &window);
    column->addWidget(form);
    column->addStretch(1);
    window.show();
    settle();
    MentionTextField* field = form->descriptionField();
    field->setFocus();
    // The caret at the end, after "@aun": the list opens and loads its candidates.
    MentionTextEditingController* controller = form->descriptionController();
    const int end = int(controller->text().size());
    controller->setSelection(end, end);
    // Deleting the last "n" and typing it again makes two real edits and leaves the text as it
    // was.
    press(field, Qt::Key_Backspace, QString());
    press(field, Qt::Key_N, QStringLiteral("n"));
    for (int i = 0; i < 20; ++i) {
        settle();
    }
    const auto& people = container.read(quickCreatePersonMentionProvider(TaskScope::mine)).state();
    // With the list closed or empty the loop would time a much lighter keystroke, so the run is
    // reported as an error instead of giving a flattering figure.
    if (!people.isOpen || people.filtered.isEmpty()) {
        state.SkipWithError("the @ list did not open");
        return;
    }
    // Typing "g" and deleting it brings the text back to "@aun", so the description does not grow
    // with the number of iterations.
    for (auto _ : state) {
        press(field, Qt::Key_G, QStringLiteral("g"));
        QApplication::processEvents();
        press(field, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
    // An iteration holds two keystrokes, hence the factor 2. The inverted rate is a time in
    // seconds for one keystroke: 1,000 iterations in 0.8 s are 2,500 keystrokes a second, so
    // 0.0004 s, or 400 µs. The benchmark's own time column covers the pair.
    state.counters["keystroke_us"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["listed"] = double(people.filtered.size());
}

// The work the goal names, without the field's document and the paint: the controller
// takes the edit (its reconciliation), the wire form goes to the state and both pickers
// scan the text, as the form's listener does it.
void BM_QuickCreateDescriptionEditWork(benchmark::State& state) {
    ProviderContainer container = makeContainer(kQuickPeople);
    auto roster = container.listen(companySelectMembersProvider, [] {});
    auto draft = container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                  [](const QuickCreateTaskState&) {});
    auto person = container.listen(quickCreatePersonMentionProvider(TaskScope::mine),
                                   [](const MentionPickerState<MentionableUser>&) {});
    auto keyword = container.listen(quickCreateKeywordMentionProvider(TaskScope::mine),
                                    [](const MentionPickerState<MentionableKeyword>&) {});
    MentionTextEditingController controller;
    // Seeding comes before the connection below, so it does not run the handler; the pickers first
    // hear of the text from the setValue calls further down.
    controller.seedFromRaw(longDescription());
    // The lambda holds references to the container and the controller. The connection ends with
    // the controller, which is declared after the container and so destroyed first.
    QObject::connect(&controller, &MentionTextEditingController::valueChanged, [&] {
        const QString text = controller.text();
        const int caret = controller.selectionBase();
        container.read(quickCreateTaskNotifierProvider(TaskScope::mine))
            .setDescription(controller.expandMentionPlaceholders(text));
        // The pickers get the controller's own text, not the expanded form given to the state,
        // because the caret is an index into that text and expanded tokens would shift it.
        container.read(quickCreatePersonMentionProvider(TaskScope::mine))
            .onTextChanged(text, caret);
        container.read(quickCreateKeywordMentionProvider(TaskScope::mine))
            .onTextChanged(text, caret);
    });
    const QString base = controller.text();
    const int end = int(base.size());
    controller.setValue({base, end, end});
    // The caret moves along with the added letter, as it would in typing; left at end, it would
    // stand before the "g".
    controller.setValue({base + QStringLiteral("g"), end + 1, end + 1});
    for (int i = 0; i < 20; ++i) {
        settle();
    }
    const auto& people = container.read(quickCreatePersonMentionProvider(TaskScope::mine)).state();
    // A closed list does not stop this benchmark as it does the keystroke one; the "open" counter
    // is there to show it.
    if (!people.isOpen || people.filtered.isEmpty()) {
        controller.setValue({base, end, end});
        settle();
    }
    bool typed = false;
    // An iteration is one setValue call, so the time column needs no halving. No events are
    // processed inside the loop, which leaves just the work done during the call itself.
    for (auto _ : state) {
        typed = !typed;
        controller.setValue(typed ? TextEditingValue{base + QStringLiteral("g"), end + 1, end + 1}
                                  : TextEditingValue{base, end, end});
    }
    state.counters["listed"] = double(people.filtered.size());
    state.counters["open"] = people.isOpen ? 1 : 0;
}

void BM_ChooseAssigneeSearchKeystroke(benchmark::State& state) {
    ProviderContainer container = makeContainer(kDialogRoster);
    auto roster = container.listen(companySelectMembersProvider, [] {});
    auto draft = container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                  [](const QuickCreateTaskState&) {});
    // Lets the roster load before the dialog is built on it.
    settle();
    auto* dialog = new ChooseAssigneeDialog(container, TaskScope::mine);
    dialog->resize(293, 600);
    dialog->show();
    settle();
    // Takes the first line edit found among the dialog's descendants, so the search field has to
    // come first if the dialog gains another.
    QLineEdit* search = dialog->findChild<QLineEdit*>();
    // state.range(0): 0 types into "member" (every member stays), 1 into "aung member 1"
    // (a tenth of a tenth).
    search->setFocus();
    // The last letter is left for the timed key: "membe" becomes "member", and "aung member 1"
    // becomes "aung member 10". Of the 5,000 names, 101 begin with the shorter second text and 9
    // with the longer, ignoring case.
    const QString start =
        state.range(0) == 0 ? QStringLiteral("membe") : QStringLiteral("aung member 1");
    for (const QChar c : start) {
        // The line edit inserts the text of the event, so no key code is needed here.
        press(search, 0, QString(c));
    }
    settle();
    const int key = state.range(0) == 0 ? Qt::Key_R : Qt::Key_0;
    const QString text = state.range(0) == 0 ? QStringLiteral("r") : QStringLiteral("0");
    for (auto _ : state) {
        press(search, key, text);
        QApplication::processEvents();
        press(search, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
    state.counters["keystroke_us"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Read after the final Backspace, so it counts the matches of the starting text, without the
    // timed letter. It must also come before the dialog is deleted.
    state.counters["listed"] = double(dialog->visibleIds().size());
    // The dialog has no parent to delete it, and it must go before the container it was given.
    delete dialog;
}

} // namespace

BENCHMARK(BM_QuickCreateDescriptionEditWork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickCreateDescriptionKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseAssigneeSearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Widgets need a QApplication, so it is created before any benchmark runs, and it takes Qt's
    // own options out of the arguments before the benchmark library reads them.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

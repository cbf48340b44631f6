// The composer's one-line field at its heaviest: 4,000 characters with 40 mention
// chips, shown. Measures what one keystroke costs the field (the edit taken through the
// formatters and the mention controller, the document kept equal to it), a caret move,
// redrawing 40 misspelled ranges, and writing a 500-operation rich document with 50
// mention embeds for sending. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/images/memory_image_cache.h"
#include "features/conversation/presentation/widgets/composer/composer_content.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "shared/delta/mention_embed.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

// Forty tokens split the text into 41 stretches of 4000 / 41 = 97 characters, which sets the chip
// spacing in longComposerText. Tests after the run compare the chip count with this number too.
constexpr int kChips = 40;
constexpr int kFieldLength = 4000;

// About 4,000 characters of words with 40 member and keyword tokens spread through.
QString longComposerText() {
    // The phrase is 41 characters with its trailing space, so the loop ends at a field length of
    // 3975: 95 phrases plus 40 chips of two characters each. Positions used by the benchmarks must
    // stay within that.
    const QString words = QStringLiteral("please check the quarterly numbers again ");
    QString raw;
    int chip = 0;
    // The field's length: a token becomes one placeholder.
    int length = 0;
    while (length + words.size() <= kFieldLength) {
        raw += words;
        length += int(words.size());
        // At most one chip follows a phrase, once the length passes the next multiple of 97. The
        // first comes after three phrases, since 123 > 97. The fortieth needs more than 3880 and
        // is placed at 3891, before the loop ends.
        if (chip < kChips && length > (chip + 1) * (kFieldLength / (kChips + 1))) {
            // Chips 3, 7, 11 and so on become keywords, which gives 10 keywords and 30 members.
            // The raw token is longer than what the field holds, so length is counted apart from
            // raw.
            raw += chip % 4 == 3 ? QStringLiteral("#[Budget](k%1) ").arg(chip)
                                 : QStringLiteral("@[Member %1](%1) ").arg(chip);
            // One for the placeholder and one for the space after the token.
            length += 2;
            ++chip;
        }
    }
    return raw;
}

// The controller is declared before the field because the field is built with its address;
// destruction runs in reverse, so the field goes first. Events are processed after seeding, so
// showing the field and its first layout stay out of the timed loops.
struct ShownField {
    ShownField() : field(&controller, std::make_shared<MemoryImageCache>()) {
        field.setLineRange(1, 4);
        field.resize(600, field.height());
        field.show();
        controller.seedFromRaw(longComposerText());
        QApplication::processEvents();
    }

    // sendEvent delivers the key before it returns, so the handling is timed in full. Repaints
    // that Qt posts for later are not, since the loops never process events.
    void press(int key, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&field, &up);
    }

    MentionTextEditingController controller;
    MentionTextField field;
};

void BM_FieldTypeAndBackspace(benchmark::State& state) {
    ShownField shown;
    // An empty selection at 2000 puts the caret inside the word "numbers" of a phrase that starts
    // at 1967. Backspace therefore removes the typed letter and not a chip.
    shown.controller.setSelection(kFieldLength / 2, kFieldLength / 2);
    const QString before = shown.controller.text();
    for (auto _ : state) {
        shown.press(Qt::Key_A, QStringLiteral("a"));
        shown.press(Qt::Key_Backspace);
    }
    // Each pass undoes itself, so any difference here means an edit was lost or a chip was broken.
    // The controller's text and the field's document are compared separately because they are two
    // copies that must agree.
    if (shown.controller.text() != before || shown.field.toPlainText() != before ||
        shown.controller.mentions().size() != kChips) {
        state.SkipWithError("the field lost its text or chips");
    }
    // A rate that is then inverted gives seconds per keystroke. Two keys are sent in a pass, so a
    // pass of 300 µs shows as 150 µs.
    state.counters["keystrokes"] =
        benchmark::Counter(2.0 * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same keystrokes in a bare QTextEdit holding the same text: what Qt's own editing
// and layout cost, the floor under the field's figure.
void BM_BareTextEditTypeAndBackspace(benchmark::State& state) {
    // Built to supply the same text, with placeholders where the chips stand. The bare editor has
    // the field's width of 600 and the same caret position, which keeps the two figures
    // comparable.
    ShownField shown;
    QTextEdit bare;
    bare.setAcceptRichText(false);
    bare.resize(600, 80);
    bare.show();
    bare.setPlainText(shown.controller.text());
    QTextCursor cursor = bare.textCursor();
    cursor.setPosition(kFieldLength / 2);
    bare.setTextCursor(cursor);
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&bare, &down);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&bare, &back);
    }
}

// Right undoes Left, so the caret does not drift towards a chip or the start of the text as passes
// add up.
void BM_FieldCaretMove(benchmark::State& state) {
    ShownField shown;
    shown.controller.setSelection(kFieldLength / 2, kFieldLength / 2);
    for (auto _ : state) {
        shown.press(Qt::Key_Left);
        shown.press(Qt::Key_Right);
    }
}

void BM_FieldMisspellingsRedraw(benchmark::State& state) {
    ShownField shown;
    QList<Misspelling> first;
    QList<Misspelling> second;
    // Starts are 90 apart and the last range ends at 39 * 90 + 12 = 3522, inside the text. The two
    // lists share no range: the first pair is 0–6 and 7–12.
    for (int i = 0; i < 40; ++i) {
        first.append({i * 90, i * 90 + 6, QStringLiteral("please")});
        second.append({i * 90 + 7, i * 90 + 12, QStringLiteral("check")});
    }
    bool flip = false;
    for (auto _ : state) {
        // Swapping the lists hands over ranges that differ from the previous call's, so no pass
        // repeats the set already in place.
        shown.controller.setMisspelledRanges(flip ? first : second);
        flip = !flip;
    }
}

void BM_EncodeRichOps500With50Mentions(benchmark::State& state) {
    QJsonArray ops;
    // Each i adds one operation, so i runs from 0 to 499. Members fall at 4, 13, 22 and keywords
    // at 8, 17, 26; the rest are text runs.
    for (int i = 0; ops.size() < 500; ++i) {
        if (i % 9 == 4) {
            ops.append(MentionEmbed::fromMention(QString::number(i), "Ann Lee", std::nullopt)
                           .toOperation());
        } else if (i % 9 == 8) {
            ops.append(KeywordMentionEmbed::fromKeyword("k9", "Leave policy").toOperation());
        } else {
            // Bold follows the parity of i, so two text runs side by side never have the same
            // format.
            ops.append(QJsonObject{{"insert", QStringLiteral("line %1 of the note ").arg(i)},
                                   {"attributes", QJsonObject{{"bold", i % 2 == 0}}}});
        }
    }
    // A Delta document ends with a newline, so this operation comes on top of the 500.
    ops.append(QJsonObject{{"insert", "\n"}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposerContent::encodeRichOps(ops, false));
    }
}

} // namespace

BENCHMARK(BM_FieldTypeAndBackspace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTextEditTypeAndBackspace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldCaretMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldMisspellingsRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeRichOps500With50Mentions)->Unit(benchmark::kMicrosecond);

// The application object must exist before a widget is built, and each field benchmark builds one.
// Initialize then takes the benchmark flags out of the arguments.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The bubble asks for its reaction groups and text facts on every repaint; a hit on the
// remembered result should cost well under a microsecond.
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/conversation/presentation/utils/message_text_facts.h"

#include <benchmark/benchmark.h>

namespace {

// Twelve reactions alternate between two types, six of each. User numbers wrap at 8, so u0 to u3
// react twice; u3 has indexes 3 and 11, both thumbs up.
ChatMessage reactedMessage() {
    ChatMessage message;
    message.id = QStringLiteral("m1");
    for (int i = 0; i < 12; ++i) {
        MessageReaction reaction;
        reaction.id = QString::number(100 + i);
        reaction.type = i % 2 ? QStringLiteral("👍") : QStringLiteral("❤");
        reaction.userId = QStringLiteral("u%1").arg(i % 8);
        message.reactions.append(reaction);
    }
    return message;
}

void BM_ReactionGroupsHit(benchmark::State& state) {
    const ChatMessage message = reactedMessage();
    const QString viewer = QStringLiteral("u3");
    // This call fills the remembered result, so the timed calls with the same viewer and message
    // find it.
    benchmark::DoNotOptimize(reactionGroupsFor(viewer, message));
    for (auto _ : state) {
        benchmark::DoNotOptimize(reactionGroupsFor(viewer, message));
    }
}
BENCHMARK(BM_ReactionGroupsHit);

void BM_TextFactsHit(benchmark::State& state) {
    const QString content = QStringLiteral(
        R"([{"insert":"See the plan at https://example.com/plan and reply "},{"insert":"\n"}])");
    // Asking for the link once before the loop keeps the first reading of the content, and the
    // search for its link, out of the figure.
    messageTextFactsFor(content)->previewUrl();
    for (auto _ : state) {
        benchmark::DoNotOptimize(messageTextFactsFor(content)->previewUrl());
    }
}
// With no unit set, times are reported in nanoseconds, which suits a hit this short.
BENCHMARK(BM_TextFactsHit);

} // namespace

BENCHMARK_MAIN();

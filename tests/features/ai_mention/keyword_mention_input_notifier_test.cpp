#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListedKeywords : public MentionableKeywordSource {
public:
    QCoro::Task<Result<QList<MentionableKeyword>>> load() override {
        ++loads;
        co_return Success<QList<MentionableKeyword>>{keywords};
    }

    QList<MentionableKeyword> keywords{
        {"k1", "Budget"}, {"k2", "Leave policy"}, {"k3", "budgeting"}};
    int loads = 0;
};

const MentionPickerKey kKeywordPickerKey{"chat_input", "team-room"};

QStringList namesOf(const QList<MentionableKeyword>& keywords) {
    QStringList names;
    for (const MentionableKeyword& keyword : keywords) {
        names << keyword.name;
    }
    return names;
}

} // namespace

TEST(KeywordMentionInputNotifier, OpensOnHashAndFiltersByNameLoadingOnce) {
    auto source = std::make_shared<ListedKeywords>();
    VirtualTimeSource time;
    ProviderContainer container({mentionableKeywordSourceProvider.overrideWithValue(
                                    std::shared_ptr<MentionableKeywordSource>(source))},
                                &time);
    const auto provider = keywordMentionInputNotifierProvider(kKeywordPickerKey);
    const ProviderSubscription watching = container.listen(provider, [] {});
    KeywordMentionInputNotifier& picker = container.read(provider);
    EXPECT_EQ(static_cast<MentionPickerNotifier<MentionableKeyword>&>(picker).logName(),
              "KeywordMentionInputNotifier");

    struct Case {
        QString text;
        bool open;
        int triggerIndex;
        QStringList names;
    };
    const Case cases[] = {
        {"#bud", true, 0, {"Budget", "budgeting"}},
        {"see #LEAVE", true, 4, {"Leave policy"}},
        {"#", true, 0, {"Budget", "Leave policy", "budgeting"}},
        {"#zzz", true, 0, {}},
        {"@bud", false, -1, {}},
        {"a#bud", false, -1, {}},
        {"#bud ", false, -1, {}},
    };
    for (const Case& c : cases) {
        picker.onTextChanged(c.text, int(c.text.size()));
        const auto& state = picker.state();
        EXPECT_EQ(state.isOpen, c.open) << c.text.toStdString();
        EXPECT_EQ(state.triggerIndex, c.triggerIndex) << c.text.toStdString();
        EXPECT_EQ(namesOf(state.filtered), c.names) << c.text.toStdString();
    }
    EXPECT_EQ(source->loads, 1);
}

TEST(KeywordMentionInputNotifier, WithoutAKeywordListThePickerOpensWithNoMatches) {
    VirtualTimeSource time;
    ProviderContainer container(&time);
    const auto provider = keywordMentionInputNotifierProvider(kKeywordPickerKey);
    const ProviderSubscription watching = container.listen(provider, [] {});
    KeywordMentionInputNotifier& picker = container.read(provider);

    picker.onTextChanged("#bud", 4);
    const auto& state = picker.state();
    EXPECT_TRUE(state.isOpen);
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.error.has_value());
    EXPECT_TRUE(state.filtered.isEmpty());

    QList<MentionableKeyword> picked;
    KeywordMentionSuggestionOverlay overlay(
        [&picked](const MentionableKeyword& keyword) { picked.append(keyword); }, nullptr, &time);
    overlay.setValues(state.filtered, state.isLoading, state.error, state.selectedIndex);
    EXPECT_EQ(overlay.content(), MentionPickerOverlayBase::Content::empty);
    EXPECT_EQ(overlay.messageText(), "No matches");
    EXPECT_LE(overlay.sizeHint().height(), KeywordMentionSuggestionOverlay::kMaxHeight);

    // With keywords it lists them by name.
    overlay.setValues({{"k1", "Budget"}, {"k3", "budgeting"}}, false, std::nullopt, 0);
    EXPECT_EQ(overlay.content(), MentionPickerOverlayBase::Content::list);
    EXPECT_TRUE(picked.isEmpty());
}

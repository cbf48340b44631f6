#pragma once

#include <QString>

#include <optional>

enum class KnowledgeChannel { publicChannel, privateChannel };
enum class KnowledgeStatus { draft, published };

// The texts requests send and replies carry ("public", "private"; "draft", "published").
QString knowledgeChannelApiText(KnowledgeChannel channel);
QString knowledgeStatusApiText(KnowledgeStatus status);
// A missing or unknown text is private.
KnowledgeChannel knowledgeChannelFromApi(const std::optional<QString>& text);
// A missing or unknown text is a draft.
KnowledgeStatus knowledgeStatusFromApi(const std::optional<QString>& text);

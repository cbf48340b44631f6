#pragma once

#include <QString>

class KeywordChip;
class QWidget;

// Draws the "keywordMention" custom embed as a KeywordChip.
class KeywordMentionEmbedBuilder {
public:
    static QString key();

    // `data`: the embed's inner data text; an unreadable one gives an empty chip.
    KeywordChip* build(const QString& data, QWidget* parent = nullptr) const;
};

#pragma once

#include "features/meeting_minute/presentation/widgets/template_document/template_blocks.h"
#include "utils/markdown/markdown_tree.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// Turns the top-level nodes of a template-shaped Markdown text into blocks: numbered
// section headings, lettered sub-panels, the goal callout, the sign-off, decision and group
// cards, tables, the footnote, lists and paragraphs.
class TemplateWalker {
public:
    // The blocks of a whole text: an enclosing code fence removed, then parsed and walked.
    static std::vector<TemplateBlock> blocksOf(const QString& markdown);
    static std::vector<TemplateBlock> walk(const std::vector<MarkdownNode>& nodes);

    // "&middot;" -> "·", then "&amp;" -> "&".
    static QString unescape(QString text);
    struct SectionHeading {
        QString number;
        QString title;
        std::optional<QString> suffix;
    };
    static SectionHeading parseSectionHeading(const QString& text);
    static TemplateTableData tableOf(const MarkdownNode& table);
    static TemplateStyledText inlineOf(const MarkdownNode& node);

private:
    TemplateWalker(const std::vector<MarkdownNode>& nodes, std::size_t begin, std::size_t end);
    std::vector<TemplateBlock> build();
    // The paragraph rules for the `p` at i; returns the index the walk continues at.
    std::size_t buildParagraphs(std::size_t i, std::vector<TemplateBlock>& out);
    std::size_t buildGroupCard(std::size_t i, std::vector<TemplateBlock>& out);
    std::size_t runEnd(std::size_t from, bool labelled) const;

    const std::vector<MarkdownNode>& nodes_;
    std::size_t begin_;
    std::size_t end_;
    std::optional<QString> sectionTitle_;
};

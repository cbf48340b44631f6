#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One span of a styled text; its look follows from the role.
struct TemplateSpan {
    enum class Role {
        Value,    // muted body text
        Label,    // bold, in the label accent of its text
        Emphasis, // body text in italics
        Link,     // body text in the link colour; not tappable
        Break,    // a line break
    };
    Role role = Role::Value;
    QString text;

    bool operator==(const TemplateSpan&) const = default;
};
using TemplateStyledText = QList<TemplateSpan>;

struct TemplateTableData {
    QStringList headers;
    QList<QStringList> rows;

    bool operator==(const TemplateTableData&) const = default;
};

// What the walker makes of a template-shaped Markdown text; laid out by the document view.
struct TemplateBlock {
    enum class Kind {
        Eyebrow,
        Title,
        SectionHeading,
        SubPanel,
        SectionRule,
        Table,
        Footnote,
        BulletList,
        Callout,
        SignOff,
        FieldCard,
        GroupCard,
        Paragraph,
        Muted,
    };
    Kind kind = Kind::Paragraph;
    // Eyebrow, title, footnote and muted text; a heading's title; a sub-panel's heading.
    QString text;
    // A section heading's number ("" for none) and suffix with its parentheses.
    QString number;
    std::optional<QString> suffix;
    // Callout and paragraph: one; bullet list: one per item; field card: one per row.
    QList<TemplateStyledText> texts;
    // Group card: the groups, each a list of styled texts.
    QList<QList<TemplateStyledText>> groups;
    // Sign-off lines.
    QStringList lines;
    TemplateTableData table;
    // A sub-panel's content.
    std::vector<TemplateBlock> children;
};

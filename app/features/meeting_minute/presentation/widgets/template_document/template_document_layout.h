#pragma once

#include "features/meeting_minute/presentation/widgets/template_document/template_blocks.h"
#include "features/meeting_minute/presentation/widgets/template_document/template_design.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TemplateDocumentLayout;
class QTextCharFormat;
class QTextLayout;
struct AppThemeData;

// Blocks laid out in an earlier pass at the same width and look, by their content.
struct TemplateLayoutCache {
    QString look;
    QHash<QString, std::shared_ptr<const TemplateDocumentLayout>> pieces;
};

// The blocks of a document laid out for one width: text as QTextLayouts, frames, badges,
// rules and fills as shapes. Built once per text and width, painted many times. Text
// positions run through all texts in reading order, so a selection can span blocks.
class TemplateDocumentLayout {
public:
    struct Shape {
        enum class Kind { Box, GradientBar, Dot };
        Kind kind = Kind::Box;
        QRectF rect;
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
        qreal leftBorderWidth = 0;
        qreal radius = 0;
        // Fills inside a rounded frame are clipped to it.
        std::optional<QRectF> clip;
        qreal clipRadius = 0;
    };
    struct Text {
        std::shared_ptr<QTextLayout> layout;
        QPointF origin;
        QRectF bounds;
        // Where this text starts in plainText(), and what precedes it there.
        int start = 0;
        // A chip drawn behind [chipFrom, chipTo) of the text (the footnote's "[ … ]").
        int chipFrom = -1;
        int chipTo = -1;
        QColor chipFill;
        // Badge numbers and letters are copied but not aimed at by the pointer.
        bool pointerTarget = true;
        // The pen for a text of one look, which carries no formats (its font is the layout's).
        QColor colour;

        // The look of the text's first character.
        QTextCharFormat firstFormat() const;
    };

    TemplateDocumentLayout() = default;
    // With a cache, blocks unchanged since the last build are reused (a streamed text).
    static TemplateDocumentLayout build(const std::vector<TemplateBlock>& blocks,
                                        const AppThemeData& theme, bool desktop, qreal width,
                                        TemplateLayoutCache* cache = nullptr);

    qreal height() const { return height_; }
    qreal width() const { return width_; }
    bool isDesktop() const { return desktop_; }
    const std::vector<Shape>& shapes() const { return shapes_; }
    const std::vector<Text>& texts() const { return texts_; }
    // All texts joined in reading order, one line break between blocks.
    const QString& plainText() const { return plain_; }

    // Paints what meets `visible` (everything when it is empty); [selectionFrom, selectionTo)
    // of plainText() is highlighted.
    void paint(QPainter& painter, int selectionFrom = 0, int selectionTo = 0,
               const QColor& selectionColor = {}, const QRectF& visible = {}) const;
    // The text position nearest to `point`.
    int positionAt(const QPointF& point) const;

private:
    friend class TemplateDocumentLayoutBuilder;

    qreal width_ = 0;
    qreal height_ = 0;
    bool desktop_ = true;
    std::vector<Shape> shapes_;
    std::vector<Text> texts_;
    QString plain_;
    // What goes before the first text when this layout follows another.
    QString leadingJoiner_;
};

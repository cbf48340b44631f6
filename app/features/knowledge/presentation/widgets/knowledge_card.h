#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;
struct AppThemeData;

// The body's outline for previews: every line trimmed, bullets and numbers kept.
QString knowledgeCardPreview(const QString& content);

// The texts a card shows besides the entry's own: resolved once per language.
struct KnowledgeCardTexts {
    QString draft;
    QString editedOn;
};

// One card laid out for one width: the lines already cut, the chips placed. Lists keep it
// per entry and width and only paint it.
struct KnowledgeCardLayout {
    int width = 0;
    int height = 0;
    QString title;
    QStringList previewLines;
    QList<QRect> tagRects;
    QStringList tagNames;
    QString timestamp;
    bool italicTimestamp = false;
    bool calendarIcon = false;
    bool draft = false;
    KnowledgeChannel channel = KnowledgeChannel::privateChannel;
    // Where the preview, tags and timestamp start (below the title).
    int previewTop = 0;
    int tagsTop = 0;
    int timestampTop = 0;

    static KnowledgeCardLayout make(const Knowledge& entry, const QString& preview, int width,
                                    int previewLines, bool desktop, const QFont& base,
                                    const KnowledgeCardTexts& texts);
    void paint(QPainter& painter, const QPoint& origin, const AppThemeData& theme, bool selected,
               const QFont& base, const KnowledgeCardTexts& texts) const;

    // "Edited on" is shown only for an edit a whole second or more after the creation.
    static bool showsEdited(const Knowledge& entry);
    static QFont titleFont(const QFont& base);
    static QFont previewFont(const QFont& base);
    static QFont smallFont(const QFont& base);
};

// One entry as a tappable card (the search sheet's results); the list paints the same card
// without a widget per row.
class KnowledgeCard : public QWidget {
    Q_OBJECT
public:
    KnowledgeCard(Knowledge entry, std::function<void()> onTap, bool selected, int previewLines,
                  QWidget* parent = nullptr);

    const Knowledge& entry() const { return entry_; }
    bool isSelected() const { return selected_; }
    void tap();
    // The layout for the current width (desktop or not by the window's size).
    const KnowledgeCardLayout& layout() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KnowledgeCardTexts texts() const;

    Knowledge entry_;
    QString preview_;
    std::function<void()> onTap_;
    bool selected_;
    int previewLines_;
    mutable KnowledgeCardLayout layout_;
};

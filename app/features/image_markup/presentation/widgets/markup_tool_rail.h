#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"
#include "features/image_markup/domain/entities/markup_enums.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class ProviderContainer;
class MarkupGlassPill;

// One 34 × 34 cell of a rail: its glyph in the accent, or, when active, in the surface
// colour over a 25.5 px accent disc. Without an action (and not active) it is drawn at
// 40 % and ignores presses.
class MarkupRailCell : public QAbstractButton {
    Q_OBJECT
public:
    MarkupRailCell(QString svg, double glyphSize, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setActive(bool active);
    bool isActive() const { return active_; }
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }

    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString svg_;
    double glyphSize_ = 26;
    bool active_ = false;
    std::function<void()> action_;
};

// The four tools in a glass pill; enabled on an editable current image while no export
// runs.
class MarkupToolRail : public QWidget {
    Q_OBJECT
public:
    MarkupToolRail(ProviderContainer& container, ImageMarkupEditorKey key, bool horizontal,
                   QWidget* parent = nullptr);

    MarkupRailCell* cell(MarkupTool tool) const { return cells_.at(static_cast<int>(tool)); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QList<MarkupRailCell*> cells_;
};

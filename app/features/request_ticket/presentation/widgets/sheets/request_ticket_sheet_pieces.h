#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class ElidedLabel;
class InkIconButton;
class QLabel;
class QVBoxLayout;

// Pieces of the ticket side sheets whose bodies are built elsewhere: the decision sheet, the
// template picker and the create-task sheet take them from here.
namespace request_ticket_sheets {

inline constexpr QRgb kRequiredMark = 0xFFDC3545;

namespace decision {

// A field's label (16, medium, on-surface), followed by a red "*" when required.
class Label : public QWidget {
    Q_OBJECT
public:
    Label(const QString& text, bool required, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    // Null unless required.
    QLabel* requiredMark() const { return mark_; }
    void setText(const QString& text);

private:
    QLabel* text_;
    QLabel* mark_ = nullptr;
};

} // namespace decision

namespace template_picker {

// The templates of one company as the picker groups them.
struct TemplateGroup {
    QString companyName;
    bool isExternal = false;
    QList<RequestTicketTemplateOption> options;
};

// An external group is headed by its company ("Acme Templates", or "Templates" without a
// name); the company's own templates have no heading.
std::optional<QString> headingFor(const AppLocalizations& texts, const TemplateGroup& group);

// One row of the flattened list: a heading or a template option.
struct RowSpec {
    std::optional<QString> heading;
    std::optional<RequestTicketTemplateOption> option;
    int topSpace = 0;

    bool operator==(const RowSpec&) const = default;
};

// The groups in order, each a heading row (when it has one; 12 above it unless it is the
// first row) and then one row per option.
QList<RowSpec> templateRows(const AppLocalizations& texts, const QList<TemplateGroup>& groups);

// Makes the card of one option; the picker passes one that selects the template on a tap.
using CardBuilder = std::function<QWidget*(const RequestTicketTemplateOption&)>;

// "Choose Templates" over "Template to create ticket", a close cross at the right that closes
// the picker without a result.
class Header : public QWidget {
    Q_OBJECT
public:
    explicit Header(QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ElidedLabel* title_;
    QLabel* subtitle_;
    InkIconButton* close_;
};

// A heading (bold brand text, its top space above and 12 below), or the card of an option, or
// nothing.
class Row : public QWidget {
    Q_OBJECT
public:
    Row(const RowSpec& spec, const CardBuilder& cardBuilder, QWidget* parent = nullptr);

    ElidedLabel* headingLabel() const { return heading_; }
    QWidget* card() const { return card_; }

private:
    ElidedLabel* heading_ = nullptr;
    QWidget* card_ = nullptr;
};

// The rows of the groups in a scrolling list that makes each row only as it comes into view.
class TemplateList : public QScrollArea {
    Q_OBJECT
public:
    TemplateList(QList<TemplateGroup> groups, CardBuilder cardBuilder, QWidget* parent = nullptr);

    const QList<RowSpec>& rowSpecs() const { return specs_; }
    // The rows made so far, in order.
    QList<Row*> builtRows() const { return rows_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void fillView();

    QList<TemplateGroup> groups_;
    CardBuilder cardBuilder_;
    QList<RowSpec> specs_;
    QList<Row*> rows_;
    QWidget* content_;
    QVBoxLayout* column_;
    bool filling_ = false;
};

} // namespace template_picker

namespace create_task {

// The title (20, bold) with, when given, a muted subtitle (16) below it; a red 18 × 18 cross at
// the top right calls `onClose`.
class Header : public QWidget {
    Q_OBJECT
public:
    Header(const QString& title, std::function<void()> onClose,
           const std::optional<QString>& subtitle = std::nullopt, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return title_; }
    // Null without a subtitle.
    ElidedLabel* subtitleLabel() const { return subtitle_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    ElidedLabel* title_;
    ElidedLabel* subtitle_ = nullptr;
    InkIconButton* close_;
};

// A field's label in the given size (medium, on-surface, one line cut with an ellipsis),
// followed by a red bold "*" when required.
class FieldLabel : public QWidget {
    Q_OBJECT
public:
    FieldLabel(const QString& text, int fontSize, bool required, QWidget* parent = nullptr);

    ElidedLabel* textLabel() const { return text_; }
    QLabel* requiredMark() const { return mark_; }

private:
    ElidedLabel* text_;
    QLabel* mark_ = nullptr;
};

// The right chevron (5 × 8, brand colour) turned a quarter clockwise to point down.
class DownChevron : public QWidget {
    Q_OBJECT
public:
    explicit DownChevron(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kHeight, kWidth}; }

    static constexpr int kWidth = 5;
    static constexpr int kHeight = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace create_task

} // namespace request_ticket_sheets

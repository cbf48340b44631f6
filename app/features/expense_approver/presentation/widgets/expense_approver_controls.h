#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonInkWell;
class CommonRadioBase;
class ElidedLabel;
class ProviderContainer;
class QLabel;

// The pieces the expense approver card and sheets are made of.

// The page's title, its line and the "Create" button; the title only on wide windows.
class ExpenseApproverPageHeader : public QWidget {
    Q_OBJECT
public:
    ExpenseApproverPageHeader(std::function<void()> onCreate, bool showTitle,
                              QWidget* parent = nullptr);

    // Null without the title.
    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    CommonButton* createButton() const { return create_; }

private:
    QLabel* title_ = nullptr;
    QLabel* subtitle_;
    CommonButton* create_;
};

// A muted caption over its content.
class ExpenseLabelledBlock : public QWidget {
    Q_OBJECT
public:
    ExpenseLabelledBlock(const QString& label, QWidget* content, QWidget* parent = nullptr);

    QString label() const;
    QWidget* content() const { return content_; }

private:
    ElidedLabel* label_;
    QWidget* content_;
};

// Rounded pills, one per text, wrapping 6 apart.
class ExpenseChipWrap : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseChipWrap(const QStringList& texts, QWidget* parent = nullptr);

    QStringList texts() const { return texts_; }

private:
    QStringList texts_;
};

// A person's round avatar with the name as tooltip; the initials without a picture.
QWidget* expensePersonAvatar(ProviderContainer& container, const ExpenseApproverOption& person,
                             const std::optional<QString>& imageUrl, QWidget* parent);

// "Maximum Expense Amount" over the amount in kyat.
class ExpenseLimit : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseLimit(qint64 amount, QWidget* parent = nullptr);

    QString amountText() const;

    static constexpr int kWidth = 176;

private:
    QLabel* amount_;
};

// A selectable box with a radio and a text; the whole box answers a tap.
class ExpenseImpactOption : public QWidget {
    Q_OBJECT
public:
    ExpenseImpactOption(const QString& text, bool selected, std::function<void()> onTap,
                        qreal radius, QRgb lightBackground, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString text() const;
    void tap();
    CommonRadioBase* radio() const { return radio_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    bool selected_;
    std::function<void()> onTap_;
    qreal radius_;
    QRgb lightBackground_;
    QString plain_;
    CommonRadioBase* radio_;
    QLabel* text_;
};

// The title of a sheet and its close cross, 40 apart.
class ExpenseSheetHeader : public QWidget {
    Q_OBJECT
public:
    ExpenseSheetHeader(const QString& title, std::function<void()> onClose,
                       QWidget* parent = nullptr);

    QString title() const;
    CommonInkWell* closeCross() const { return close_; }

private:
    QLabel* title_;
    CommonInkWell* close_;
};

// "1,234,567" for 1234567, "-1,000" for -1000, "—" for none.
QString expenseGrouped(std::optional<qint64> value);
// The grouped amount, a blank and "Ks"; "—" for none.
QString expenseAmountText(std::optional<qint64> value);

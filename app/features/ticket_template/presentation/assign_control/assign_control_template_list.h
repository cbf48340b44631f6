#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class CommonTextField;
class InkIconButton;
class ProviderContainer;
class QVBoxLayout;

// One template of the assign-control list: name, kind chip and creation day.
class AssignControlTemplateCard : public QWidget {
    Q_OBJECT
public:
    AssignControlTemplateCard(const TicketTemplate& row, bool selected, std::function<void()> onTap,
                              QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    QString templateId() const { return id_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString id_;
    bool selected_;
    std::function<void()> onTap_;
};

// The templates with their search; a tap chooses the template the section shows.
class AssignControlTemplateList : public QWidget {
    Q_OBJECT
public:
    AssignControlTemplateList(ProviderContainer& container, std::optional<QString> highlightedId,
                              QWidget* parent = nullptr);

    InkIconButton* searchButton() const { return searchButton_; }
    // Shown only while the search is open.
    CommonTextField* searchField() const { return searchField_; }
    QList<AssignControlTemplateCard*> cards() const;
    AsyncValueWidget* rows() const { return rows_; }

private:
    void showSearch(bool open);
    QWidget* buildCards(const QList<TicketTemplate>& templates);

    ProviderContainer& container_;
    std::optional<QString> highlightedId_;
    QVBoxLayout* column_;
    InkIconButton* searchButton_;
    CommonTextField* searchField_ = nullptr;
    AsyncValueWidget* rows_;
};

#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class InkIconButton;
class QLabel;

// A small tinted chip: a label and a red cross that removes it. Without a remove action the
// cross is drawn faint and does nothing.
class TicketTemplateEntryChip : public QWidget {
    Q_OBJECT
public:
    TicketTemplateEntryChip(const QString& label, const QString& removeTooltip,
                            std::function<void()> onRemove, QWidget* parent = nullptr);

    QString label() const;
    InkIconButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    InkIconButton* remove_;
};

#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"

#include <QWidget>

#include <functional>

class CommonCheckBox;
class InkIconButton;

// The eye control of an option card: a small rounded square with the tooltip "Preview".
class ClientTemplatePreviewButton : public QWidget {
    Q_OBJECT
public:
    explicit ClientTemplatePreviewButton(std::function<void()> onTap, QWidget* parent = nullptr);

    InkIconButton* button() const { return button_; }

private:
    InkIconButton* button_;
};

// One external template an accepted client may be given: a checkbox, the name with the
// preview control, and the kind chip with the creation time when there is one. A tap on the
// card or the checkbox toggles it.
class ClientTemplateOptionCard : public QWidget {
    Q_OBJECT
public:
    ClientTemplateOptionCard(const TicketTemplate& entry, bool ticked,
                             std::function<void()> onToggle, std::function<void()> onPreview,
                             QWidget* parent = nullptr);

    const QString& templateId() const { return templateId_; }
    bool isTicked() const { return ticked_; }
    void setTicked(bool ticked);
    CommonCheckBox* checkBox() const { return checkBox_; }
    ClientTemplatePreviewButton* previewButton() const { return preview_; }
    // Null when the template has no creation time.
    QWidget* createdAt() const { return createdAt_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString templateId_;
    bool ticked_;
    std::function<void()> onToggle_;
    CommonCheckBox* checkBox_;
    ClientTemplatePreviewButton* preview_;
    QWidget* createdAt_ = nullptr;
};

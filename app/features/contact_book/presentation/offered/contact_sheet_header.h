#pragma once

#include <QWidget>

#include <functional>

class ElidedLabel;
class InkIconButton;

// The header row of the contact sheets: a bold title, a back chevron ("Back") when given a
// back action, and an optional trailing control. Its insets (contents margins) leave room
// for the sheet's floating close; a host laying it out otherwise sets its own.
class ContactSheetHeader : public QWidget {
    Q_OBJECT
public:
    ContactSheetHeader(const QString& title, std::function<void()> onBack = {},
                       QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;
    // Null without a back action.
    InkIconButton* backButton() const { return back_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    InkIconButton* back_ = nullptr;
    ElidedLabel* title_;
};

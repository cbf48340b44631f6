#pragma once

#include <QWidget>

class ElidedLabel;
class InkIconButton;

// The one-row header of the bot sheets: a back chevron that closes the route, then the title
// on one line.
class BotSheetHeader : public QWidget {
    Q_OBJECT
public:
    explicit BotSheetHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    InkIconButton* backButton() const { return back_; }

private:
    InkIconButton* back_;
    ElidedLabel* title_;
};

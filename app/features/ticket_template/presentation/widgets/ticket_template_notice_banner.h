#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A full-width amber warning box: the warning icon and the text beside it.
class TicketTemplateNoticeBanner : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateNoticeBanner(const QString& text, bool bordered = false,
                                        QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_;
    bool bordered_;
};

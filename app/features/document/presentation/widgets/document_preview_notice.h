#pragma once

#include <QString>
#include <QWidget>

class CommonSvg;
class QLabel;

// A full-width strip above a document: an info icon and a short message, with a bottom
// border. The caller gives the message already translated.
class DocumentPreviewNotice : public QWidget {
    Q_OBJECT
public:
    explicit DocumentPreviewNotice(const QString& message, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    CommonSvg* icon_;
    QLabel* label_;
};

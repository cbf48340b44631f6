#pragma once

#include <QObject>
#include <QString>

// A text shared between a field and its form: the form may set it and every holder hears
// each change, from the user or from code.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) {
        if (text == text_) {
            return;
        }
        text_ = text;
        emit changed(text_);
    }
    void clear() { setText(QString()); }

signals:
    void changed(const QString& text);

private:
    QString text_;
};

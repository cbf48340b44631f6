#pragma once

#include <QObject>

// Drives the suggestions list of a CommonTypeAhead from outside: open it (asking for
// suggestions of the current text), close it, or ask again.
class SuggestionsController : public QObject {
    Q_OBJECT
public:
    explicit SuggestionsController(QObject* parent = nullptr) : QObject(parent) {}

    bool isOpen() const { return open_; }
    void open() { emit openRequested(); }
    void close() { emit closeRequested(); }
    void refresh() { emit refreshRequested(); }

    // Kept by the type-ahead that uses this controller.
    void setOpen(bool open) {
        if (open != open_) {
            open_ = open;
            emit openChanged(open);
        }
    }

signals:
    void openRequested();
    void closeRequested();
    void refreshRequested();
    void openChanged(bool open);

private:
    bool open_ = false;
};

#pragma once

#include <QWidget>

#include <exception>

class QLabel;

// A choice control whose options load from the server, with the load's error under it: the
// resolved server message, else "Unexpected error occurred".
class RequestTicketFieldLoadError : public QWidget {
    Q_OBJECT
public:
    // Takes the control over; a null error shows the control alone.
    RequestTicketFieldLoadError(QWidget* control, std::exception_ptr loadError,
                                QWidget* parent = nullptr);
    QWidget* control() const { return control_; }
    // Null without an error.
    QLabel* errorLabel() const { return error_; }

private:
    QWidget* control_;
    QLabel* error_ = nullptr;
};

#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

// The pointer position the sign-in screens report for the background's
// parallax, kept for the whole process: absent until the first hover, never
// cleared afterwards.
class AuthBgCursorPosition : public QObject {
    Q_OBJECT
public:
    static AuthBgCursorPosition& instance();

    std::optional<QPointF> value() const { return value_; }
    void setValue(const QPointF& position);
    // Tests only: back to "never hovered".
    void resetForTest();

signals:
    void changed();

private:
    AuthBgCursorPosition() = default;

    std::optional<QPointF> value_;
};

#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

// The terms of API access as a flat rounded card on the holder's colour. The voice AI page
// shows the same card.
class TermsAndConditionSection : public QWidget {
    Q_OBJECT
public:
    explicit TermsAndConditionSection(const QColor& background, QWidget* parent = nullptr);

    // Every text shown, top to bottom.
    QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Kind { title, paragraph, section, line, bullet };
    void retranslate();

    QColor background_;
    QList<QPair<Kind, QLabel*>> parts_;
};

#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// The switch above a translated text: the translate icon and "Show Translated Text" while
// the source text shows, else "Show Original Text". A tap runs `onTap`.
class TranslateToggle : public QWidget {
    Q_OBJECT
public:
    TranslateToggle(bool showingSource, std::function<void()> onTap, QWidget* parent = nullptr);

    bool showingSource() const { return showingSource_; }
    void setShowingSource(bool showingSource);
    QString text() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool showingSource_;
    std::function<void()> onTap_;
    QLabel* label_ = nullptr;
};

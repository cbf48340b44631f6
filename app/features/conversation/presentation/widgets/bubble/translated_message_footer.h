#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// Under a translated message: a divider, then a toggle between the translation and the
// untranslated text ("Translating..." while pending) and a globe to change the language.
class TranslatedMessageFooter : public QWidget {
    Q_OBJECT
public:
    TranslatedMessageFooter(bool showingOriginal, std::function<void()> onToggle,
                            std::function<void()> onChangeLanguage, bool pending,
                            QWidget* parent = nullptr);

    QString toggleText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool showingOriginal_;
    bool pending_;
    QPushButton* toggle_;
    QPushButton* language_ = nullptr;
};

#pragma once

#include <QWidget>

class MeetingMinuteTemplateCard;
class ProviderContainer;
class QVBoxLayout;

// The template list: on desktop under its own header with a back button; the cards, numbered
// from 1, in list order. A tap picks the template, and below desktop size opens it.
class MeetingMinuteTemplateListPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteTemplateListPanel(ProviderContainer& container,
                                            QWidget* parent = nullptr);

    QList<MeetingMinuteTemplateCard*> cards() const;
    // The body shown now (spinner, error, or the list).
    QWidget* body() const { return body_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildBody();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    bool desktop_ = false;
};

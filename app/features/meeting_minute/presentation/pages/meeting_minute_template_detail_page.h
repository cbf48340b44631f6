#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_template.h"

#include <QWidget>

class MeetingMinuteTemplateDocument;
class ProviderContainer;
class UseTemplateBottomBar;

// Below desktop size: one template under an app bar with its name, the "Use Template" bar
// over the bottom of the document.
class MeetingMinuteTemplateDetailPage : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteTemplateDetailPage(ProviderContainer& container,
                                    const MeetingMinuteTemplate& entry, QWidget* parent = nullptr);

    MeetingMinuteTemplateDocument* document() const { return document_; }
    UseTemplateBottomBar* bottomBar() const { return bar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBar();

    QWidget* body_;
    MeetingMinuteTemplateDocument* document_;
    UseTemplateBottomBar* bar_;
};

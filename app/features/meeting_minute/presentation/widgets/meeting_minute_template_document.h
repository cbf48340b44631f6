#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_template.h"

#include <QScrollArea>

class ProviderContainer;
class TemplateDocumentView;

// A template rendered as a document on a framed sheet, with its use-template control on top
// (the button on desktop, the "Current Template" marker below desktop size).
class MeetingMinuteTemplateDocument : public QScrollArea {
    Q_OBJECT
public:
    MeetingMinuteTemplateDocument(ProviderContainer& container, const MeetingMinuteTemplate& entry,
                                  bool desktop, QWidget* parent = nullptr);

    TemplateDocumentView* documentView() const { return view_; }

private:
    TemplateDocumentView* view_;
};

#pragma once

#include <QString>
#include <QWidget>

class TemplateDocumentView;

// A summary read-only, as a template document stretched to the width; its text can be
// selected and copied with the default copy menu.
class SummaryView : public QWidget {
    Q_OBJECT
public:
    explicit SummaryView(QWidget* parent = nullptr);

    void setSummary(const QString& summary);
    QString summary() const;
    TemplateDocumentView* document() const { return document_; }

private:
    TemplateDocumentView* document_;
};

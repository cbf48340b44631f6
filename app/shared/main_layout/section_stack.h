#pragma once

#include <QStackedWidget>

// A stack of pages (the sections, the settings' detail screens) whose screen readers see the
// shown page only: the pages kept behind it are out of the accessibility tree, so none of
// their rows or buttons reads as showing and none takes a Tab stop.
class SectionStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit SectionStack(QWidget* parent = nullptr);
};

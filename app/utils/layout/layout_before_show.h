#pragma once

class QLayout;
class QWidget;

// Sets `layout` (taken over) on `widget` before the widget first shows, without the layout
// request a new layout posts: showing activates a control's layout anyway, and each post
// costs a wake-up of the event loop and an event to deliver (message rows are made by the
// dozen). A widget already shown gets its request as setLayout gives it.
void setLayoutBeforeShow(QWidget* widget, QLayout* layout);

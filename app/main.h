#pragma once

class BinaryMessenger;
class QWidget;

// The application library's entry: builds the application inside the view the
// host offers and reaches the host and plug-ins only through `messenger`.
void appMain(QWidget* hostView, BinaryMessenger* messenger);

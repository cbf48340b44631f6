#pragma once

// Makes pushes read their payload with the notification model, so a desktop notification
// shows the same derived title and subtitle as the list. Called once at start-up.
void installNotificationPushParser();

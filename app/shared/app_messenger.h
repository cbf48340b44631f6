#pragma once

class BinaryMessenger;

// The messenger the host handed to appMain(): App's only way to the host's and
// the plug-ins' channels. Set once at start-up; null until then (and after the
// messenger is destroyed), in which case channel calls fail as a missing plug-in.
void setAppMessenger(BinaryMessenger* messenger);
BinaryMessenger* appMessenger();

#pragma once

// How the time picker dialog starts: on the clock dial or with typed fields.
enum class TimePickerEntryMode { dial, input };

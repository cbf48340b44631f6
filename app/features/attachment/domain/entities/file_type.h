#pragma once

// The broad kind of a picked file.
enum class FileType { image, document, audio, video, other };

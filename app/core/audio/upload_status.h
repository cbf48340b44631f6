#pragma once

// The state of one upload in the attachment upload queue.
enum class UploadStatus { pending, uploading, completed, failed };

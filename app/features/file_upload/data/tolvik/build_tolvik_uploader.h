#pragma once

#include <memory>

class TimeSource;
class TolvikUploader;

// The app's uploader: a fresh HTTP client with default options (no base address, no
// default time-outs) whose only interceptor is TolvikInitAuthInterceptor, so none of the
// API client's interceptors see upload traffic. The addresses come from DEFAULT_URL's
// origin and TOLVIK_UPLOAD_SERVER_URL; either missing throws std::logic_error.
std::shared_ptr<TolvikUploader> buildTolvikUploader(TimeSource& time);

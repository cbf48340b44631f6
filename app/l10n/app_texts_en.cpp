// English texts of the labels: one line per key of app_text_keys.inc.
// A text with "{name}" receives a person's name there.
#include "l10n/app_text_tables.h"

namespace {
using K = AppTextKey;

constexpr AppTextEntry kTexts[] = {
    {K::app_title, "Velmora"},
    {K::cancel, "Cancel"},
    {K::ok, "Ok"},
    {K::reply, "Reply"},
    {K::call, "Call"},
    {K::message, "Message"},
    {K::name, "Name"},
    {K::host, "Host"},
    {K::method, "Method"},
    {K::missed_your_video_call, "{name} missed your video call"},
    {K::missed_video_call_from, "Missed video call from {name}"},
    {K::missed_your_call, "{name} missed your call"},
    {K::missed_call_from, "Missed call from {name}"},
    {K::storage_permission_required, "Storage permission is required to save this file"},
    {K::saving_took_too_long, "Saving took too long. Please try again"},
    {K::error_saving_file_to_device, "Error saving file to device"},
    {K::file_saved_successfully, "File saved successfully"},
    {K::duration_hours_unit, "hrs"},
    {K::duration_minutes_unit, "min"},
    {K::duration_seconds_unit, "sec"},
    {K::close, "Close"},
    {K::modal_barrier_dismiss_label, "Dismiss"},
    {K::starting, "Starting…"},
    {K::create_your_company, "Create your company"},
    {K::workspace, "Workspace"},
    {K::sign_in_not_available, "Sign-in is not available in this build."},
    {K::session_expired_please_login_again, "Session expired. Please login again."},
    {K::incoming_call, "Incoming call"},
    {K::unknown_caller, "Unknown caller"},
    {K::meeting, "Meeting"},
    {K::event, "Event"},
    {K::appointment, "Appointment"},
    {K::yes, "Yes"},
    {K::no, "No"},
    {K::maybe, "Maybe"},
    {K::audio_network_error, "Network error. Tap to retry."},
    {K::audio_file_corrupted, "Audio file is corrupted."},
    {K::audio_format_not_supported, "Format not supported."},
    {K::audio_timed_out, "Timed out. Tap to retry."},
    {K::audio_file_not_found, "Audio file not found."},
    {K::audio_unable_to_play, "Unable to play. Tap to retry."},
    {K::microphone_permission_required, "Microphone permission required"},
    {K::microphone_permission_denied,
     "Microphone permission denied. Please enable it in Settings."},
    {K::no_microphone_found,
     "No microphone found. Please connect a microphone and check system settings."},
    {K::audio_recording_not_supported_prefix, "Audio recording not supported on this platform: "},
    {K::recording_failed_prefix, "Recording failed: "},
    {K::failed_to_stop_recording_prefix, "Failed to stop recording: "},
    {K::failed_to_play_audio_prefix, "Failed to play audio: "},
    {K::failed_to_upload_audio_prefix, "Failed to upload audio: "},
    {K::retry, "Retry"},
    {K::ooops_disconnected, "Ooops! Disconnected"},
    {K::pagination_showing, "Showing {from}–{to} of {total}"},
    {K::image_load_error_message, "Sorry! Image can’t show this time.\nTry again!"},
    {K::table_row_number, "No"},
    {K::go_back, "Back"},
    {K::open_menu, "Open menu"},
    {K::search, "Search"},
    {K::no_data_available, "No data available"},
};

static_assert(l10n_detail::EveryKeyExactlyOnce<
              l10n_detail::firstUncoveredKey(kTexts, kAppTextKeyNames)>::value);
constexpr AppTextsByKey kByKey = l10n_detail::textsByKey<kAppTextKeyCount>(kTexts);
} // namespace

const AppTextsByKey& appTextsEn() { return kByKey; }

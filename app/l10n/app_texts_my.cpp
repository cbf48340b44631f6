// Myanmar texts of the labels: one line per key of app_text_keys.inc.
// A text with "{name}" receives a person's name there; the name comes first.
#include "l10n/app_text_tables.h"

namespace {
using K = AppTextKey;

constexpr AppTextEntry kTexts[] = {
    {K::app_title, "Velmora"},
    {K::cancel, "မလုပ်တော့ပါ"},
    {K::ok, "အိုကေ"},
    {K::reply, "စာပြန်ရန်"},
    {K::call, "ခေါ်ဆိုရန်"},
    {K::message, "မက်ဆေ့ချ်"},
    {K::name, "အမည်"},
    {K::host, "ဟို့စ်"},
    {K::method, "နည်းလမ်း"},
    {K::missed_your_video_call, "{name} သည် သင်၏ ဗီဒီယိုခေါ်ဆိုမှုကို လက်မခံလိုက်ရပါ"},
    {K::missed_video_call_from, "{name} ထံမှ လွတ်သွားသော ဗီဒီယိုခေါ်ဆိုမှု"},
    {K::missed_your_call, "{name} သည် သင်၏ ခေါ်ဆိုမှုကို လက်မခံလိုက်ရပါ"},
    {K::missed_call_from, "{name} ထံမှ လွတ်သွားသော ခေါ်ဆိုမှု"},
    {K::storage_permission_required, "ဤဖိုင်ကို သိမ်းဆည်းရန် သိုလှောင်ခွင့် လိုအပ်ပါသည်"},
    {K::saving_took_too_long, "သိမ်းဆည်းချိန် ကြာလွန်းပါသည်။ ထပ်မံကြိုးစားပါ"},
    {K::error_saving_file_to_device, "ဖိုင်ကို စက်ထဲသို့ သိမ်းဆည်းရာတွင် အမှားဖြစ်ပါသည်"},
    {K::file_saved_successfully, "ဖိုင်ကို အောင်မြင်စွာ သိမ်းဆည်းပြီးပါပြီ"},
    {K::duration_hours_unit, "နာရီ"},
    {K::duration_minutes_unit, "မိနစ်"},
    {K::duration_seconds_unit, "စက္ကန့်"},
    {K::close, "ပိတ်ရန်"},
    {K::modal_barrier_dismiss_label, "ပယ်ရန်"},
    {K::starting, "စတင်နေသည်…"},
    {K::create_your_company, "သင့်ကုမ္ပဏီကို ဖန်တီးပါ"},
    {K::workspace, "လုပ်ငန်းခွင်"},
    {K::sign_in_not_available, "ဤဗားရှင်းတွင် အကောင့်ဝင်ခြင်းကို မရရှိနိုင်သေးပါ။"},
    {K::session_expired_please_login_again, "အကောင့်ဝင်ချိန် ကုန်ဆုံးသွားပါပြီ။ ကျေးဇူးပြု၍ ပြန်လည်ဝင်ရောက်ပါ။"},
    {K::incoming_call, "အဝင်ခေါ်ဆိုမှု"},
    {K::unknown_caller, "အမည်မသိ ခေါ်ဆိုသူ"},
    {K::meeting, "အစည်းအဝေး"},
    {K::event, "ပွဲအစီအစဉ်"},
    {K::appointment, "ချိန်းဆိုမှု"},
    {K::yes, "ဟုတ်ကဲ့"},
    {K::no, "မဟုတ်ပါ"},
    {K::maybe, "ဖြစ်နိုင်သည်"},
    {K::audio_network_error, "ကွန်ရက် ချို့ယွင်းနေပါသည်။ ထပ်ကြိုးစားရန် နှိပ်ပါ။"},
    {K::audio_file_corrupted, "အသံဖိုင် ပျက်စီးနေပါသည်။"},
    {K::audio_format_not_supported, "ဤဖော်မတ်ကို မပံ့ပိုးပါ။"},
    {K::audio_timed_out, "အချိန်ကုန်သွားပါပြီ။ ထပ်ကြိုးစားရန် နှိပ်ပါ။"},
    {K::audio_file_not_found, "အသံဖိုင်ကို ရှာမတွေ့ပါ။"},
    {K::audio_unable_to_play, "ဖွင့်၍ မရပါ။ ထပ်ကြိုးစားရန် နှိပ်ပါ။"},
    {K::microphone_permission_required, "မိုက်ခရိုဖုန်း ခွင့်ပြုချက် လိုအပ်ပါသည်"},
    {K::microphone_permission_denied, "မိုက်ခရိုဖုန်း ခွင့်ပြုချက်ကို ငြင်းပယ်ထားပါသည်။ ဆက်တင်များတွင် ဖွင့်ပေးပါ။"},
    {K::no_microphone_found, "မိုက်ခရိုဖုန်း မတွေ့ပါ။ မိုက်ခရိုဖုန်း ချိတ်ဆက်ပြီး စနစ်ဆက်တင်များကို စစ်ဆေးပါ။"},
    {K::audio_recording_not_supported_prefix, "ဤစနစ်တွင် အသံဖမ်းခြင်းကို မပံ့ပိုးပါ: "},
    {K::recording_failed_prefix, "အသံဖမ်းခြင်း မအောင်မြင်ပါ: "},
    {K::failed_to_stop_recording_prefix, "အသံဖမ်းခြင်းကို ရပ်၍ မရပါ: "},
    {K::failed_to_play_audio_prefix, "အသံဖွင့်၍ မရပါ: "},
    {K::failed_to_upload_audio_prefix, "အသံဖိုင် တင်၍ မရပါ: "},
    {K::retry, "ပြန်ကြိုးစားမည်"},
    {K::ooops_disconnected, "အိုး! ချိတ်ဆက်မှု ပြတ်တောက်သွားပါသည်"},
    {K::pagination_showing, "စုစုပေါင်း {total} ခုအနက် {from}–{to} ကို ပြသနေသည်"},
    {K::image_load_error_message, "ဝမ်းနည်းပါသည်။ ယခု ပုံကို ပြသ၍ မရပါ။\nထပ်မံ ကြိုးစားပါ။"},
    {K::table_row_number, "စဉ်"},
    {K::go_back, "နောက်သို့"},
    {K::open_menu, "မီနူးဖွင့်ရန်"},
    {K::search, "ရှာဖွေရန်"},
    {K::no_data_available, "ဒေတာ မရှိပါ"},
};

static_assert(l10n_detail::EveryKeyExactlyOnce<
              l10n_detail::firstUncoveredKey(kTexts, kAppTextKeyNames)>::value);
constexpr AppTextsByKey kByKey = l10n_detail::textsByKey<kAppTextKeyCount>(kTexts);
} // namespace

const AppTextsByKey& appTextsMy() { return kByKey; }

// Myanmar texts of the server's message codes: one line per key of api_error_keys.inc.
// Some messages stay English in both languages; their lines say so.
#include "l10n/api_error_tables.h"

namespace {
using E = ApiErrorKey;

// The rows are grouped by topic for the reader, so a row's place here says nothing about its key's
// number; the reordering below takes care of that. Adding a key to api_error_keys.inc therefore
// needs a row here too, but it may go into whichever group fits. The array takes its length from
// its rows, so a forgotten row would only make it shorter. Codes for successes, such as
// otp_verified, sit beside the failures. Limits are written into the sentences (12 steps, 800
// words, 5 MB, 1,000 to 10,000,000 kyat), so a changed limit means editing its text by hand.
constexpr ApiErrorEntry kApiErrorsMy[] = {
    // Language and display settings
    {E::could_not_save_language, "ဘာသာစကားကို သိမ်းဆည်း၍ မရပါ"},
    {E::could_not_save_display_settings, "ပြသမှု ဆက်တင်များကို သိမ်းဆည်း၍ မရပါ"},
    // Due dates of quick tasks
    {E::due_time_passed, "ဤအချိန်သည် ကျော်လွန်သွားပါပြီ။ နောက်ပိုင်းအချိန်တစ်ခုကို ရွေးပါ။"},
    {E::select_due_date, "သတ်မှတ်ရက်ကို ရွေးချယ်ပါ"},
    // Signed documents
    {E::could_not_send_signed_copy, "လက်မှတ်ထိုးပြီးသော မိတ္တူကို ပို့၍ မရပါ"},
    // One-time passwords
    {E::invalid_otp, "OTP ကုဒ် မမှန်ကန်ပါ"},
    {E::otp_must_be_6_digits, "OTP သည် ဂဏန်း ၆ လုံး အတိအကျ ဖြစ်ရပါမည်"},
    {E::otp_sent_successfully, "OTP ကို အောင်မြင်စွာ ပို့ပြီးပါပြီ"},
    {E::otp_verified, "OTP ကို အတည်ပြုပြီးပါပြီ"},
    {E::otp_rate_limit_3_minutes, "နောက်ထပ် OTP မတောင်းမီ ၃ မိနစ် စောင့်ပါ"},
    {E::otp_rate_limit_5_minutes, "နောက်ထပ် OTP မတောင်းမီ ၅ မိနစ် စောင့်ပါ"},
    {E::otp_rate_limit_15_minutes, "နောက်ထပ် OTP မတောင်းမီ ၁၅ မိနစ် စောင့်ပါ"},
    {E::otp_max_requests_reached, "OTP တောင်းနိုင်သည့် အကြိမ်ရေ ပြည့်သွားပါပြီ။ နောက်မှ ထပ်မံကြိုးစားပါ"},
    // Deposit balance
    {E::insufficient_balance, "သင့်လက်ကျန်ငွေ မလုံလောက်ပါ။ ငွေဖြည့်ပြီး ထပ်မံကြိုးစားပါ။"},
    // Registration and phone number
    {E::user_already_exists, "ဤအသုံးပြုသူ ရှိပြီးသား ဖြစ်ပါသည်"},
    {E::register_error, "စာရင်းသွင်းခြင်း မအောင်မြင်ပါ။ ထပ်မံကြိုးစားပါ"},
    {E::enter_your_phone_number, "သင့်ဖုန်းနံပါတ်ကို ထည့်ပါ"},
    {E::invalid_phone_number, "ဖုန်းနံပါတ် မမှန်ကန်ပါ"},
    // Company and role of the user
    {E::company_not_found, "ကုမ္ပဏီကို ရှာမတွေ့ပါ"},
    {E::company_not_found_or_not_active_member, "ကုမ္ပဏီကို ရှာမတွေ့ပါ သို့မဟုတ် သင်သည် ၎င်း၏ လက်ရှိအဖွဲ့ဝင် မဟုတ်ပါ"},
    {E::no_active_company_found, "အသုံးပြုနေသော ကုမ္ပဏီ မတွေ့ပါ"},
    {E::no_active_role_found, "ဤကုမ္ပဏီတွင် သင့်အတွက် ရာထူး မရှိပါ"},
    // Ticket status
    {E::work_request_not_assignee, "ဤတောင်းဆိုလွှာကို တာဝန်ခံသူသာ ပြောင်းလဲနိုင်ပါသည်"},
    {E::work_request_not_direct_lane,
     "ဤတောင်းဆိုလွှာသည် အတည်ပြုအဆင့်ဆင့်ကို လိုက်နာရသဖြင့် ၎င်း၏ အခြေအနေကို တိုက်ရိုက် ရွှေ့၍ မရပါ"},
    // Ticket clients and their invitations
    {E::work_request_client_already_invited, "ဤဖောက်သည်ကို ဖိတ်ကြားပြီး ဖြစ်ပါသည်"},
    {E::work_request_client_is_member, "ဤသူသည် သင့်ကုမ္ပဏီ၏ အဖွဲ့ဝင် ဖြစ်ပြီးသားပါ"},
    {E::work_request_client_email_required, "ဖောက်သည်၏ အီးမေးလ်ကို ထည့်ပါ"},
    {E::work_request_client_already_revoked, "ဤဖောက်သည်၏ ဝင်ရောက်ခွင့်ကို ရုပ်သိမ်းပြီး ဖြစ်ပါသည်"},
    {E::work_request_client_not_invited, "ဤဖောက်သည်ကို ဖိတ်ကြားရသေးခြင်း မရှိပါ"},
    {E::work_request_client_template_required, "ဖောက်သည်အတွက် ပုံစံ အနည်းဆုံး တစ်ခု ရွေးချယ်ပါ"},
    {E::work_request_client_template_not_found, "ဤပုံစံများထဲမှ တစ်ခု မရှိတော့ပါ — ပြန်လည်ဖွင့်ပြီး ထပ်မံကြိုးစားပါ"},
    {E::work_request_client_not_found, "ဖောက်သည်ကို ရှာမတွေ့ပါ"},
    {E::too_many_requests, "ရှာဖွေမှု များလွန်းနေပါသည် — ခဏစောင့်ပြီး ထပ်မံကြိုးစားပါ"},
    {E::permission_denied_for_invite_work_request_client, "ဖောက်သည်များကို ဖိတ်ကြားရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    // Ticket templates
    {E::work_request_template_name_required, "ပုံစံအမည်ကို ထည့်ပါ"},
    {E::work_request_template_kind_invalid, "ဤပုံစံအမျိုးအစား မမှန်ကန်ပါ"},
    {E::work_request_template_code_invalid, "ဤပုံစံကုဒ် မမှန်ကန်ပါ"},
    {E::work_request_template_code_taken, "ဤပုံစံကုဒ်ကို အသုံးပြုပြီး ဖြစ်ပါသည်"},
    {E::work_request_template_purchase_step_misplaced,
     "ဝယ်ယူရန်တောင်းဆိုချက် အဆင့်သည် ဝယ်ယူရန်တောင်းဆိုချက် အကြောင်းပြချက်ပါသော အဆင့်၏ နောက်တွင် ချက်ချင်း ရှိရပါမည်။"},
    {E::work_request_template_audience_type_invalid, "ဤအသုံးပြုခွင့် အမျိုးအစား မမှန်ကန်ပါ"},
    {E::work_request_template_audience_client_not_found, "ရွေးချယ်ထားသော ဖောက်သည်ကို ရှာမတွေ့ပါ"},
    {E::work_request_template_audience_subject_required, "ဤပုံစံကို အသုံးပြုနိုင်သူကို ရွေးချယ်ပါ"},
    {E::work_request_template_audience_subject_not_allowed,
     "ဤအသုံးပြုခွင့် အမျိုးအစားအတွက် လူ သို့မဟုတ် ဌာနများကို ရွေးချယ်၍ မရပါ"},
    {E::work_request_template_assignees_not_allowed, "ဤပုံစံတွင် တာဝန်ခံများ သတ်မှတ်၍ မရပါ"},
    {E::work_request_template_approve_options_required, "အတည်ပြုရွေးချယ်စရာ အနည်းဆုံး တစ်ခု ထည့်ပါ"},
    {E::work_request_template_reject_options_required, "ပယ်ချရွေးချယ်စရာ အနည်းဆုံး တစ်ခု ထည့်ပါ"},
    {E::work_request_template_field_options_required, "ဤအကွက်အတွက် ရွေးချယ်စရာများ ထည့်ပါ"},
    {E::work_request_template_field_options_not_allowed, "ဤအကွက်အမျိုးအစားတွင် ရွေးချယ်စရာများ ထည့်၍ မရပါ"},
    {E::work_request_template_field_key_duplicated, "အကွက်နှစ်ခုတွင် တူညီသော key ရှိနေပါသည်"},
    {E::work_request_template_steps_required, "အတည်ပြုအဆင့် အနည်းဆုံး တစ်ဆင့် ထည့်ပါ"},
    {E::work_request_template_too_many_steps, "ပုံစံတစ်ခုတွင် အတည်ပြုအဆင့် အများဆုံး ၁၂ ဆင့်သာ ရှိနိုင်ပါသည်"},
    {E::work_request_template_support_has_steps, "ဤအဆင့်အမျိုးအစားကို အကူအညီတောင်းဆိုလွှာ ပုံစံတွင် ထည့်၍ မရပါ"},
    {E::work_request_template_step_no_not_contiguous, "အဆင့်နံပါတ်များသည် ကြားမပြတ်ဘဲ အစဉ်လိုက် ဖြစ်ရပါမည်"},
    {E::work_request_template_step_mode_invalid, "ဤအဆင့်ပုံစံ မမှန်ကန်ပါ"},
    {E::work_request_template_step_actors_required, "အဆင့်တိုင်းအတွက် ဆောင်ရွက်မည့်သူကို ရွေးချယ်ပါ"},
    {E::work_request_template_task_assignees_required, "လုပ်ငန်းတာဝန်အတွက် တာဝန်ခံများကို ရွေးချယ်ပါ"},
    {E::work_request_template_step_assignees_required, "အဆင့်တိုင်းအတွက် တာဝန်ခံများကို ရွေးချယ်ပါ"},
    {E::work_request_template_assign_department_required, "တာဝန်ပေးမည့် ဌာနကို ရွေးချယ်ပါ"},
    {E::work_request_template_expense_limit_required, "အသုံးစရိတ် ကန့်သတ်ငွေကို ထည့်ပါ"},
    {E::work_request_template_expense_step_cannot_assign, "အသုံးစရိတ်အဆင့်တွင် တာဝန်ခံများ သတ်မှတ်၍ မရပါ"},
    {E::work_request_template_multiple_expense_steps, "ပုံစံတစ်ခုတွင် အသုံးစရိတ်အဆင့် တစ်ဆင့်သာ ရှိနိုင်ပါသည်"},
    {E::work_request_template_is_system, "စနစ်ပုံစံများကို ပြောင်းလဲ၍ မရပါ"},
    {E::work_request_template_support_nothing_to_do,
     "အကူအညီတောင်းဆိုလွှာ ပုံစံတွင် တာဝန်ခံများ သို့မဟုတ် အတည်ပြုအဆင့် တစ်ဆင့် လိုအပ်ပါသည်"},
    {E::work_request_template_support_too_many_steps, "အကူအညီတောင်းဆိုလွှာ ပုံစံတွင် အတည်ပြုအဆင့် တစ်ဆင့်သာ ရှိနိုင်ပါသည်"},
    {E::work_request_template_assignees_required, "တာဝန်ခံ အနည်းဆုံး တစ်ဦး ရွေးချယ်ပါ"},
    {E::work_request_template_assignee_mode_invalid, "ဤတာဝန်ခံ သတ်မှတ်ပုံ မမှန်ကန်ပါ"},
    {E::work_request_template_audience_company_no_subject,
     "ကုမ္ပဏီတစ်ခုလုံးသုံး ပုံစံတွင် လူ သို့မဟုတ် ဌာနများကို သတ်မှတ်၍ မရပါ"},
    {E::work_request_template_inactive, "ဤပုံစံကို ပိတ်ထားပါသည်"},
    {E::work_request_template_archived, "ဤပုံစံကို မှတ်တမ်းတိုက်သို့ ပို့ထားပါသည်"},
    {E::work_request_template_not_archived, "ဤပုံစံကို မှတ်တမ်းတိုက်သို့ ပို့ထားခြင်း မရှိပါ"},
    {E::work_request_template_not_found, "ဤပုံစံ မရှိတော့ပါ"},
    {E::work_request_template_required, "ပုံစံတစ်ခု ရွေးချယ်ပါ"},
    // Tickets
    {E::work_request_field_required, "လိုအပ်သော အကွက်တိုင်းကို ဖြည့်ပါ"},
    {E::work_request_amount_required, "ပမာဏကို ထည့်ပါ"},
    {E::work_request_already_moved,
     "Someone has already acted on this ticket, so it can no longer be changed"}, // English in both
                                                                                  // languages
    {E::work_request_not_requester,
     "Only the person who raised this ticket can do this"}, // English in both languages
    {E::work_request_not_awaiting_revision, "ဤလက်မှတ်သည် ပြင်ဆင်ရန် စောင့်ဆိုင်းနေခြင်း မဟုတ်တော့ပါ"},
    {E::work_request_step_tasks_open,
     "Finish the open tasks of this step first"}, // English in both languages
    {E::work_request_step_field_required,
     "Please fill in every required field"},             // English in both languages
    {E::work_request_remark_required, "Enter a remark"}, // English in both languages
    {E::work_request_board_status_not_settable,
     "This status cannot be set from the board"}, // English in both languages
    {E::work_request_task_not_verified,
     "The task has not been verified yet"},                          // English in both languages
    {E::work_request_amount_invalid, "Please enter a valid amount"}, // English in both languages
    // Tasks linked to tickets
    {E::task_linked_single_assignee,
     "A task linked to a ticket can have only one assignee"}, // English in both languages
    {E::work_request_task_exists,
     "A task already exists for this ticket"}, // English in both languages
    {E::task_step_not_linkable,
     "A task cannot be linked to this step"}, // English in both languages
    // Buzz
    {E::buzz_not_own_message, "သင့်ကိုယ်ပိုင် မက်ဆေ့ချ်များကိုသာ Buzz လုပ်နိုင်ပါသည်"},
    {E::buzz_cooldown, "ဤမက်ဆေ့ချ်ကို ယခုလေးတင် Buzz လုပ်ခဲ့ပါသည်။ ထပ်မံ Buzz မလုပ်မီ ခဏစောင့်ပါ"},
    // Tasks
    {E::task_parent_not_yours, "သင့်ကိုယ်ပိုင် လုပ်ငန်းတာဝန်များတွင်သာ လုပ်ငန်းခွဲများ ထည့်နိုင်ပါသည်"},
    {E::task_parent_not_open, "မူလလုပ်ငန်းတာဝန်ကို ဖွင့်ထားခြင်း မရှိတော့ပါ"},
    {E::task_parent_is_subtask, "လုပ်ငန်းခွဲတစ်ခုတွင် ထပ်ဆင့် လုပ်ငန်းခွဲများ ထည့်၍ မရပါ"},
    {E::task_subtasks_open, "လုပ်ငန်းခွဲအားလုံးကို အရင် ပြီးဆုံးအောင် လုပ်ပါ"},
    {E::task_not_yours_to_edit, "ဤလုပ်ငန်းတာဝန်ကို သင် ပြင်ဆင်၍ မရပါ"},
    {E::task_not_yours_to_verify, "ဤလုပ်ငန်းတာဝန်ကို သင် အတည်ပြု၍ မရပါ"},
    {E::task_already_moved, "ဤလုပ်ငန်းတာဝန် စတင်ပြီး ဖြစ်ပါသည်။ တာဝန်ခံကိုသာ ပြောင်းလဲနိုင်ပါသည်။"},
    {E::task_not_open, "ဤလုပ်ငန်းတာဝန်ကို ဖွင့်ထားခြင်း မရှိတော့ပါ"},
    {E::task_due_date_invalid, "မှန်ကန်သော သတ်မှတ်ရက်ကို ထည့်ပါ"},
    {E::task_step_task_assign_off,
     "Task assignment is turned off for this step"},              // English in both languages
    {E::task_step_not_yours, "This step is not assigned to you"}, // English in both languages
    {E::work_request_task_on_step_only,
     "This task can only be created from a ticket step"}, // English in both languages
    {E::work_request_attachment_not_claimable, "ဖိုင်တစ်ခု သို့မဟုတ် အများကို ပူးတွဲ၍ မရပါ။ ပြန်လည်တင်ပါ"},
    // Projects
    {E::project_id_invalid, "ဤပရောဂျက် မမှန်ကန်ပါ"},
    {E::project_not_found, "ဤပရောဂျက် မရှိတော့ပါ"},
    {E::project_inactive, "ဤပရောဂျက်ကို ပိတ်ထားပါသည်"},
    // Expense approvers
    {E::expense_approver_role_not_found, "ရွေးချယ်ထားသော ရာထူးတစ်ခု မရှိတော့ပါ"},
    {E::expense_approver_person_not_found, "ရွေးချယ်ထားသော ပုဂ္ဂိုလ်တစ်ဦးသည် လက်ရှိအဖွဲ့ဝင် မဟုတ်တော့ပါ"},
    {E::expense_approver_subject_duplicated, "အတည်ပြုသူတစ်ဦးတည်းကို နှစ်ကြိမ် ရွေးထားပါသည်"},
    {E::expense_approver_department_not_found, "ရွေးချယ်ထားသော ဌာနတစ်ခု မရှိတော့ပါ"},
    {E::expense_approver_not_found, "ဤအသုံးစရိတ် အတည်ပြုသူ မရှိတော့ပါ"},
    {E::expense_approver_subject_required, "အတည်ပြုသူ အနည်းဆုံး တစ်ဦး ရွေးပါ"},
    {E::work_request_expense_approvers_not_set,
     "ဤသူသည် ဆိုင်းငံ့ထားသော တောင်းဆိုချက်တစ်ခု လိုအပ်နေသေးသည့် နောက်ဆုံး အသုံးစရိတ်အတည်ပြုသူ ဖြစ်ပါသည်။ ပြင်ဆင်မှုကို မအသုံးချရန် "
     "ရွေးချယ်ပါ သို့မဟုတ် အခြားကတ်တစ်ခုကို ဆက်လက် အသုံးပြုထားပါ။"},
    {E::work_request_pending_impact_confirmation_required,
     "ဤပြင်ဆင်မှုက ဆောင်ရွက်ဆဲ လက်မှတ်များကို မည်သို့ သက်ရောက်မည်ကို ရွေးပါ"},
    // Company, owner and members
    {E::no_current_company_found, "လက်ရှိကုမ္ပဏီ မတွေ့ပါ"},
    {E::active_company_not_found, "အသုံးပြုနေသော ကုမ္ပဏီကို ရှာမတွေ့ပါ"},
    {E::owner_not_found, "ကုမ္ပဏီပိုင်ရှင်ကို ရှာမတွေ့ပါ"},
    {E::owner_role_not_found, "ပိုင်ရှင်ရာထူးကို ရှာမတွေ့ပါ"},
    {E::cannot_block_self, "သင့်ကိုယ်သင် ပိတ်ဆို့၍ မရပါ"},
    {E::member_has_other_companies, "ဤအဖွဲ့ဝင်သည် အခြားကုမ္ပဏီများတွင်လည်း ပါဝင်နေပါသည်"},
    {E::pending_not_found, "ဆိုင်းငံ့ထားသော ဖိတ်ကြားချက်ကို ရှာမတွေ့ပါ"},
    {E::pending_invitation_not_found, "ဆိုင်းငံ့ထားသော ဖိတ်ကြားချက်ကို ရှာမတွေ့ပါ"},
    {E::user_not_found, "အသုံးပြုသူကို ရှာမတွေ့ပါ"},
    {E::user_company_mismatch, "ဤအသုံးပြုသူသည် ဤကုမ္ပဏီနှင့် မသက်ဆိုင်ပါ"},
    {E::unauthorized_action, "ဤလုပ်ဆောင်ချက်ကို လုပ်ဆောင်ခွင့် သင့်တွင် မရှိပါ"},
    {E::staff_cannot_create_conversation, "ဝန်ထမ်းများသည် စကားဝိုင်းများ ဖန်တီး၍ မရပါ"},
    {E::sub_company_not_found, "လက်အောက်ခံ ကုမ္ပဏီကို ရှာမတွေ့ပါ"},
    {E::invalid_company_chat_mode, "ကုမ္ပဏီ၏ စကားပြောမုဒ် မမှန်ကန်ပါ"},
    {E::unable_to_process, "တောင်းဆိုချက်ကို ဆောင်ရွက်၍ မရပါ"},
    {E::company_switched_successfully, "ကုမ္ပဏီကို အောင်မြင်စွာ ပြောင်းပြီးပါပြီ"},
    // Roles
    {E::role_not_found, "ရာထူးကို ရှာမတွေ့ပါ"},
    {E::role_already_exists, "ဤရာထူး ရှိပြီးသား ဖြစ်ပါသည်"},
    // Invitations
    {E::invitation_not_found, "ဖိတ်ကြားချက်ကို ရှာမတွေ့ပါ"},
    {E::invitation_not_found_or_already_accepted, "ဖိတ်ကြားချက်ကို ရှာမတွေ့ပါ သို့မဟုတ် လက်ခံပြီး ဖြစ်ပါသည်"},
    {E::invitation_already_accepted, "ဤဖိတ်ကြားချက်ကို လက်ခံပြီး ဖြစ်ပါသည်"},
    {E::invitation_already_pending, "ဖိတ်ကြားချက်တစ်ခု ဆိုင်းငံ့ထားဆဲ ဖြစ်ပါသည်"},
    {E::email_already_invited, "စိတ်မကောင်းပါ။ ဤအီးမေးလ်ကို ဖိတ်ကြားပြီး ဖြစ်ပါသည်။"},
    {E::invitation_code_expired, "ဤဖိတ်ကြားချက်ကုဒ် သက်တမ်းကုန်သွားပါပြီ"},
    {E::invitation_declined_successfully, "ဖိတ်ကြားချက်ကို အောင်မြင်စွာ ငြင်းပယ်ပြီးပါပြီ"},
    // Conversations and participants
    {E::conversation_not_found, "စကားဝိုင်းကို ရှာမတွေ့ပါ"},
    {E::conversation_already_in_collection, "ဤစကားဝိုင်းသည် စုစည်းမှုထဲတွင် ရှိပြီးသား ဖြစ်ပါသည်"},
    {E::unauthorized_to_archive_conversation, "ဤစကားဝိုင်းကို မှတ်တမ်းတိုက်သို့ ပို့ခွင့် သင့်တွင် မရှိပါ"},
    {E::invalid_conversation_type, "စကားဝိုင်းအမျိုးအစား မမှန်ကန်ပါ"},
    {E::invalid_conversation_slug, "စကားဝိုင်းလင့်ခ် မမှန်ကန်ပါ"},
    {E::failed_to_create_conversation, "စကားဝိုင်းကို ဖန်တီး၍ မရပါ"},
    {E::cannot_create_direct_message_higher_role, "ရာထူးပိုမြင့်သူနှင့် တိုက်ရိုက်မက်ဆေ့ချ် စတင်၍ မရပါ။"},
    {E::cannot_create_direct_message_with_higher_role, "ရာထူးပိုမြင့်သူနှင့် တိုက်ရိုက်မက်ဆေ့ချ် စတင်၍ မရပါ။"},
    {E::cannot_create_direct_message_with_self, "သင့်ကိုယ်သင် တိုက်ရိုက်မက်ဆေ့ချ် စတင်၍ မရပါ"},
    {E::failed_to_create_personal_chat, "ကိုယ်ပိုင်စကားဝိုင်းကို ဖန်တီး၍ မရပါ"},
    {E::available_invite_external_member, "ပြင်ပအဖွဲ့ဝင်များကို ဖိတ်ကြားနိုင်ပါသည်"},
    {E::invite_external_member, "ပြင်ပအဖွဲ့ဝင်ကို ဖိတ်ကြားပါ"},
    {E::add_email_to_invite_external_members, "ပြင်ပအဖွဲ့ဝင်များကို ဖိတ်ကြားရန် အီးမေးလ် ထည့်ပါ"},
    {E::cannot_invite_to_base_conversation, "ဤစကားဝိုင်းသို့ လူများကို ဖိတ်ကြား၍ မရပါ"},
    {E::cannot_accept_invitation_to_direct_message, "တိုက်ရိုက်မက်ဆေ့ချ်သို့ ဖိတ်ကြားချက်ကို လက်ခံ၍ မရပါ"},
    {E::cannot_include_self_as_participant, "သင့်ကိုယ်သင် ပါဝင်သူအဖြစ် ထည့်၍ မရပါ"},
    {E::not_a_participant, "သင်သည် ဤစကားဝိုင်း၏ ပါဝင်သူ မဟုတ်ပါ"},
    {E::participant_not_active, "ဤပါဝင်သူသည် ပါဝင်ခြင်း မရှိတော့ပါ"},
    {E::participant_not_active_company_member, "ဤပါဝင်သူသည် ကုမ္ပဏီ၏ လက်ရှိအဖွဲ့ဝင် မဟုတ်ပါ"},
    {E::user_not_active_company_member, "ဤအသုံးပြုသူသည် ကုမ္ပဏီ၏ လက်ရှိအဖွဲ့ဝင် မဟုတ်ပါ"},
    // Access and permissions
    {E::access_denied, "ဝင်ရောက်ခွင့် မရှိပါ"},
    {E::permission_denied, "ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_create_conversation, "စကားဝိုင်းများ ဖန်တီးရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_create_external_conversation,
     "သင့်ကုမ္ပဏီပြင်ပမှ တစ်စုံတစ်ဦးနှင့် စကားပြောရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_create_event_calendar,
     "ပြက္ခဒိန်တွင် ပွဲအစီအစဉ်များ ဖန်တီးရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_edit_company, "ကုမ္ပဏီကို ပြင်ဆင်ရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_view_roles, "ရာထူးများကို ကြည့်ရှုရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::permission_denied_for_view_permission, "ခွင့်ပြုချက်များကို ကြည့်ရှုရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    {E::only_owner_can_change_role, "ပိုင်ရှင်သာ ရာထူးများကို ပြောင်းလဲနိုင်ပါသည်"},
    {E::cannot_change_owner_role, "ပိုင်ရှင်၏ ရာထူးကို ပြောင်းလဲ၍ မရပါ"},
    {E::cannot_change_owner_status, "ပိုင်ရှင်၏ အခြေအနေကို ပြောင်းလဲ၍ မရပါ"},
    // Member invitations
    {E::member_invited_successfully, "အဖွဲ့ဝင်ကို အောင်မြင်စွာ ဖိတ်ကြားပြီးပါပြီ"},
    {E::external_invitation_sent, "ဖိတ်ကြားချက်ကို ပို့ပြီးပါပြီ"},
    {E::external_invitation_already_pending, "ဤသူထံ ဖိတ်ကြားချက်တစ်ခု ဆိုင်းငံ့ထားဆဲ ဖြစ်ပါသည်"},
    {E::company_information_not_available, "ကုမ္ပဏီအချက်အလက် မရရှိနိုင်ပါ"},
    {E::please_add_at_least_one_email, "အီးမေးလ် အနည်းဆုံး တစ်ခု ထည့်ပါ"},
    {E::conversation_is_required_for_external_invite, "ပြင်ပဖိတ်ကြားချက်အတွက် စကားဝိုင်းတစ်ခု ရွေးချယ်ပါ"},
    {E::invitations_sent_successfully, "ဖိတ်ကြားချက်များကို အောင်မြင်စွာ ပို့ပြီးပါပြီ!"},
    // AI behaviours
    {E::gem_instruction_required, "AI အပြုအမူ ညွှန်ကြားချက် လိုအပ်ပါသည်"},
    {E::no_gem_attached, "AI အပြုအမူ တွဲထားခြင်း မရှိပါ"},
    {E::permission_denied_for_view_gem, "AI အပြုအမူများကို ကြည့်ရှုရန် သင့်တွင် ခွင့်ပြုချက် မရှိပါ"},
    // Member actions
    {E::member_banned_successfully, "အဖွဲ့ဝင်ကို အောင်မြင်စွာ ဖယ်ရှားပြီးပါပြီ"},
    {E::member_unbanned_successfully, "အဖွဲ့ဝင်ကို အောင်မြင်စွာ ပြန်လည်ထည့်သွင်းပြီးပါပြီ"},
    {E::member_role_changed_successfully, "အဖွဲ့ဝင်၏ ရာထူးကို အောင်မြင်စွာ ပြောင်းလဲပြီးပါပြီ"},
    {E::member_role_updated_successfully, "အဖွဲ့ဝင်၏ ရာထူးကို အောင်မြင်စွာ ပြင်ဆင်ပြီးပါပြီ"},
    {E::please_enter_a_valid_email_format, "မှန်ကန်သော အီးမေးလ်ကို ထည့်ပါ"},
    {E::failed_to_remove_member_please_try_again, "အဖွဲ့ဝင်ကို ဖယ်ရှား၍ မရပါ။ ထပ်မံကြိုးစားပါ"},
    {E::failed_to_change_role_please_try_again, "ရာထူးကို ပြောင်းလဲ၍ မရပါ။ ထပ်မံကြိုးစားပါ"},
    // Messages and feed
    {E::message_not_found, "မက်ဆေ့ချ်ကို ရှာမတွေ့ပါ"},
    {E::message_not_found_or_not_sender, "မက်ဆေ့ချ်ကို ရှာမတွေ့ပါ သို့မဟုတ် သင်သည် ပို့သူ မဟုတ်ပါ"},
    {E::message_not_found_or_not_fed, "မက်ဆေ့ချ်ကို ရှာမတွေ့ပါ သို့မဟုတ် AI ၏ အသိပညာထဲသို့ ထည့်သွင်းထားခြင်း မရှိပါ"},
    {E::fed_data_removed_successfully, "AI ၏ အသိပညာမှ ဒေတာကို အောင်မြင်စွာ ဖယ်ရှားပြီးပါပြီ"},
    // Comments, reactions, notes and titles
    {E::comment_not_found, "မှတ်ချက်ကို ရှာမတွေ့ပါ"},
    {E::react_not_found, "တုံ့ပြန်မှုကို ရှာမတွေ့ပါ"},
    {E::note_not_found, "မှတ်စုကို ရှာမတွေ့ပါ"},
    {E::note_tag_not_found, "မှတ်စုတဂ်ကို ရှာမတွေ့ပါ"},
    {E::note_tag_already_exists, "ဤတဂ်အမည်ကို အသုံးပြုပြီးဖြစ်သည်"},
    {E::note_password_incorrect, "စကားဝှက် မမှန်ကန်ပါ"},
    {E::invalid_note_password, "PIN မမှန်ကန်ပါ"},
    {E::account_deletion_not_available, "အကောင့်ဖျက်ခြင်းကို မရရှိနိုင်သေးပါ"},
    {E::title_required, "ခေါင်းစဉ်ကို ထည့်ပါ"},
    {E::forbidden, "ဤအရာကို ဝင်ရောက်ခွင့် သင့်တွင် မရှိပါ"},
    // AI answers and providers
    {E::only_ai_messages_can_be_regenerated, "AI မက်ဆေ့ချ်များကိုသာ ပြန်လည်ထုတ်ပေးနိုင်ပါသည်"},
    {E::failed_to_get_llm_response, "AI ထံမှ အဖြေ မရရှိပါ"},
    {E::failed_to_regenerate_response, "အဖြေကို ပြန်လည်ထုတ်ပေး၍ မရပါ"},
    {E::llm_provider_error, "AI ဝန်ဆောင်မှုပေးသူထံမှ အမှားတစ်ခု ပြန်လာပါသည်။ ထပ်မံကြိုးစားပါ"},
    {E::llm_invalid_api_key,
     "ဤ AI ဝန်ဆောင်မှုပေးသူ၏ API key မမှန်ကန်ပါ သို့မဟုတ် သက်တမ်းကုန်သွားပါပြီ။ AI ဆက်တင်များတွင် ပြင်ဆင်ပါ။"},
    {E::llm_rate_limited, "AI ဝန်ဆောင်မှုပေးသူထံ တောင်းဆိုမှုများ လွန်းနေပါသည်။ ခဏစောင့်ပြီး ထပ်မံကြိုးစားပါ"},
    {E::llm_insufficient_credits,
     "ဤ AI ဝန်ဆောင်မှုပေးသူ အကောင့်တွင် ခရက်ဒစ် ကုန်သွားပါပြီ။ ငွေဖြည့်ပြီး ထပ်မံကြိုးစားပါ။"},
    {E::regenerate_word_limit_exceeded, "ပြန်လည်ထုတ်ပေးရန် မက်ဆေ့ချ်သည် စကားလုံး ၈၀၀ ကန့်သတ်ချက်ကို ကျော်လွန်နေပါသည်"},
    // Sessions, drafts, memories and notifications
    {E::session_deleted, "ဆက်ရှင်ကို ဖျက်ပြီးပါပြီ"},
    {E::auto_delete_not_allowed, "ဤနေရာတွင် အလိုအလျောက်ဖျက်ခြင်းကို ခွင့်မပြုပါ"},
    {E::invalid_upload_type, "ဤဖိုင်အမျိုးအစားကို တင်၍ မရပါ"},
    {E::memory_field_locked_after_sent, "မှတ်တမ်းကို ပို့ပြီးနောက် ဤအကွက်ကို ပြောင်းလဲ၍ မရပါ"},
    {E::draft_deleted_successfully, "မူကြမ်းကို အောင်မြင်စွာ ဖျက်ပြီးပါပြီ"},
    {E::memory_deleted_successfully, "မှတ်တမ်းကို အောင်မြင်စွာ ဖျက်ပြီးပါပြီ"},
    {E::notifications_read_successfully, "အသိပေးချက်အားလုံးကို ဖတ်ပြီးအဖြစ် မှတ်သားပြီးပါပြီ"},
    {E::no_active_company, "အသုံးပြုနေသော ကုမ္ပဏီ မရှိပါ"},
    // General
    {E::unexpected_error, "မမျှော်လင့်ထားသော အမှားတစ်ခု ဖြစ်ပွားခဲ့ပါသည်"},
    // Payment slip images
    {E::subscription_slip_error_invalid_type, "PNG သို့မဟုတ် JPG ပုံများကိုသာ လက်ခံပါသည်။"},
    {E::subscription_slip_error_too_large, "ဖိုင် ကြီးလွန်းပါသည်။ အများဆုံး 5 MB သာ ဖြစ်ရပါမည်။"},
    // Uploads, files and storage
    {E::upload_connection_error, "ချိတ်ဆက်မှု ပြဿနာကြောင့် တင်ခြင်း မအောင်မြင်ပါ။ ထပ်မံကြိုးစားပါ"},
    {E::upload_file_type_blocked, "ဤဖိုင်အမျိုးအစားကို ခွင့်မပြုပါ"},
    {E::upload_file_missing, "တင်မည့်ဖိုင်ကို ရှာမတွေ့ပါ"},
    {E::member_import_empty_file, "ဤဖိုင်တွင် တင်သွင်းရန် အဖွဲ့ဝင် မရှိပါ"},
    {E::file_read_failed, "ဖိုင်ကို ဖတ်၍ မရပါ"},
    {E::file_download_failed, "ဖိုင်ကို ဒေါင်းလုဒ်လုပ်၍ မရပါ"},
    {E::storage_quota_exceeded, "သိုလှောင်ခန်း ပြည့်နေပါသည်။ နေရာလွတ်ရအောင် ရှင်းလင်းပြီး ထပ်မံကြိုးစားပါ။"},
    {E::upload_not_completed, "တင်ခြင်း မပြီးဆုံးပါ။ ထပ်မံကြိုးစားပါ"},
    {E::user_locked_to_another_company,
     "This account is locked to another company"}, // English in both languages
    // Contact book
    {E::failed_to_fetch_contacts, "အဆက်အသွယ်များကို ရယူ၍ မရပါ"},
    {E::failed_to_fetch_company_members, "ကုမ္ပဏီအဖွဲ့ဝင်များကို ရယူ၍ မရပါ"},
    {E::failed_to_fetch_archived_contacts, "မှတ်တမ်းတိုက်ရှိ အဆက်အသွယ်များကို ရယူ၍ မရပါ"},
    {E::failed_to_search_contacts, "အဆက်အသွယ်များကို ရှာဖွေ၍ မရပါ"},
    {E::failed_to_create_contact, "အဆက်အသွယ်ကို ဖန်တီး၍ မရပါ"},
    {E::failed_to_update_contact, "အဆက်အသွယ်ကို ပြင်ဆင်၍ မရပါ"},
    {E::failed_to_delete_contact, "အဆက်အသွယ်ကို ဖျက်၍ မရပါ"},
    {E::failed_to_start_the_chat, "စကားပြောခြင်းကို စတင်၍ မရပါ"},
    {E::failed_to_resend_the_invitation, "ဖိတ်ကြားချက်ကို ပြန်ပို့၍ မရပါ"},
    {E::failed_to_archive_the_contact, "အဆက်အသွယ်ကို မှတ်တမ်းတိုက်သို့ ပို့၍ မရပါ"},
    {E::failed_to_restore_the_contact, "အဆက်အသွယ်ကို ပြန်လည်ရယူ၍ မရပါ"},
    // Meeting minutes
    {E::summary_not_saved, "အနှစ်ချုပ်ကို သိမ်းဆည်း၍ မရပါ"},
    // Synchronised settings
    {E::setting_key_invalid, "ဆာဗာသည် ဤဆက်တင်ကို မပံ့ပိုးသေးပါ။"},
    {E::setting_value_invalid, "ဆာဗာသည် ဤဆက်တင်တန်ဖိုးကို မပံ့ပိုးသေးပါ။"},
    // PBX configuration
    {E::wazo_context_ambiguous,
     "PBX တွင် အတွင်းပိုင်း context တစ်ခုထက် ပိုရှိနေပါသည်။ မည်သည့်တစ်ခုကို အသုံးပြုရမည်ကို PBX စီမံခန့်ခွဲသူထံ မေးမြန်းပါ။"},
    {E::wazo_incall_context_ambiguous,
     "PBX တွင် အဝင်ခေါ်ဆိုမှု context တစ်ခုထက် ပိုရှိနေပါသည်။ မည်သည့်တစ်ခုကို အသုံးပြုရမည်ကို PBX စီမံခန့်ခွဲသူထံ မေးမြန်းပါ။"},
    {E::wazo_extension_range_ambiguous,
     "PBX တွင် extension အပိုင်းအခြား တစ်ခုထက် ပိုရှိနေပါသည်။ မည်သည့်တစ်ခုကို အသုံးပြုရမည်ကို PBX စီမံခန့်ခွဲသူထံ မေးမြန်းပါ။"},
    {E::wazo_extension_range_not_found,
     "PBX တွင် extension အပိုင်းအခြား မရှိပါ။ တစ်ခု ထည့်ပေးရန် PBX စီမံခန့်ခွဲသူထံ မေးမြန်းပါ။"},
    // Calls
    {E::sip_line_not_connected, "သင့်ဖုန်းလိုင်း မချိတ်ဆက်ရသေးပါ။ ခဏအကြာတွင် ထပ်မံကြိုးစားပါ။"},
    {E::video_unavailable, "ဤခေါ်ဆိုမှုတွင် ဗီဒီယို စတင်၍ မရပါ။"},
    {E::screen_share_failed, "ဖန်သားပြင် မျှဝေခြင်းကို စတင်၍ မရပါ။ ကွန်ပျူတာက ခွင့်ပြုချက် တောင်းသောအခါ ဖန်သားပြင် "
                             "မျှဝေခြင်းကို ခွင့်ပြုပြီး ထပ်မံကြိုးစားပါ။"},
    {E::call_record_not_enabled, "ဤကုမ္ပဏီအတွက် ခေါ်ဆိုမှု အသံဖမ်းခြင်းကို ဖွင့်ထားခြင်း မရှိပါ။"},
    {E::call_hold_failed, "ယခု ခေတ္တဆိုင်းငံ့ခြင်းကို ပြောင်း၍ မရပါ။ ခဏအကြာတွင် ထပ်မံကြိုးစားပါ။"},
    {E::speaker_switch_failed, "စပီကာကို ပြောင်း၍ မရခဲ့ပါ။"},
    {E::callee_busy, "ဤသူသည် အခြားခေါ်ဆိုမှုတွင် ရှိနေပါသည်။ နောက်မှ ထပ်ကြိုးစားပါ။"},
    // Deposits
    {E::amount_required, "ပမာဏကို ထည့်ပါ"},
    {E::amount_invalid, "ကျပ်ဖြင့် ဒသမမပါသော ပမာဏကို ထည့်ပါ။"},
    {E::amount_min, "အနည်းဆုံး ငွေဖြည့်ပမာဏမှာ ၁,၀၀၀ ကျပ် ဖြစ်ပါသည်။"},
    {E::amount_max, "အများဆုံး ငွေဖြည့်ပမာဏမှာ ၁၀,၀၀၀,၀၀၀ ကျပ် ဖြစ်ပါသည်။"},
    {E::bank_id_required, "ဘဏ်တစ်ခု ရွေးချယ်ပါ"},
    {E::bank_id_invalid, "မှန်ကန်သော ဘဏ်တစ်ခု ရွေးချယ်ပါ"},
    {E::bank_not_found, "ဘဏ်ကို ရှာမတွေ့ပါ"},
    {E::deposit_bank_not_supported, "ဤဘဏ်ဖြင့် ငွေဖြည့်ခြင်းကို မပံ့ပိုးပါ"},
    {E::transfer_date_required, "ငွေလွှဲသည့်ရက်ကို ရွေးချယ်ပါ"},
    {E::transfer_date_invalid, "မှန်ကန်သော ငွေလွှဲရက်ကို ထည့်ပါ"},
    {E::transfer_date_future, "ငွေလွှဲရက်သည် နောင်ရက် ဖြစ်၍ မရပါ"},
    {E::slip_required, "ငွေပေးချေမှု ပြေစာကို တင်ပါ"},
    {E::slip_invalid, "ဤငွေပေးချေမှု ပြေစာ မမှန်ကန်ပါ"},
    {E::deposit_slip_not_claimable, "ဤငွေပေးချေမှု ပြေစာကို အသုံးပြု၍ မရပါ။ ပြေစာအသစ် တင်ပြီး ထပ်မံကြိုးစားပါ။"},
    {E::company_deposit_not_found, "ကုမ္ပဏီ၏ အပ်ငွေကို ရှာမတွေ့ပါ"},
    {E::receipt_download_failed, "ပြေစာ PDF ကို ဖန်တီး၍ မရပါ"},
};

// Stops the build unless each key of the list has one row in the table. Comparing lengths would
// not be enough: with keys 0, 1 and 2 and rows for 0, 1 and 1, there are three of each, yet key 2
// has no text. Both arguments have to be usable at compile time, which is why the table is
// constexpr. Two keys may still share the same wording, as pending_not_found and
// pending_invitation_not_found do, because the check is about keys and not texts. The names array
// comes from the same list as the enum, so position i in it belongs to key i.
static_assert(l10n_detail::EveryKeyExactlyOnce<
              l10n_detail::firstUncoveredKey(kApiErrorsMy, kApiErrorKeyNames)>::value);
// Turns the topic order of the table into key order during compilation, so a text can be reached
// by index without searching the rows. A key whose enum value is 7 has its text at index 7, even
// if its row stands near the end of the table. This relies on the check above: a key without a row
// would leave its slot with no message, and a key with two rows would have two texts competing for
// one slot. The array holds only pointers to string literals, which stay valid for the whole run
// of the program.
constexpr ApiErrorTextsByKey kApiErrorsMyByKey =
    l10n_detail::textsByKey<kApiErrorKeyCount>(kApiErrorsMy);
} // namespace

// The array has internal linkage through the unnamed namespace, so this function is the way other
// sources reach the Myanmar texts. It returns the same array type as apiErrorTextsEn(), with both
// sized and ordered by the same key list, so one index picks the same message in either language.
// Callers must convert the scoped enum to an index themselves and keep it from 0 to
// kApiErrorKeyCount - 1, since std::array's operator[] does not promise a bounds check. A server
// code that matches no key has to be handled before indexing.
const ApiErrorTextsByKey& apiErrorTextsMy() {
    // Returning a reference avoids copying one pointer per key on each call. The reference stays
    // valid after the call because the array has static storage duration, and since it is a
    // compile-time constant it is already filled in when other static objects are being
    // initialised. Nothing is written to it at run time, so calls from several threads need no
    // lock.
    return kApiErrorsMyByKey;
}

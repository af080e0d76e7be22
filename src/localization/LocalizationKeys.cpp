/*
 * Holds the dictionary keys that the program needs, as one fixed list.
 * DictionaryCheck::RunOnAppDictionary() requires each of them to be an entry of the "Localization"
 * resource and reports those that are absent. The lookup in DTextSource does not consult this
 * list; it logs an error and yields an empty text for a missing key, so a key left out here is
 * noticed only when it is looked up.
 */
#include "localization/LocalizationKeys.h"

namespace DTools {
namespace {

// Order affects only the order of the reports. Each string must match an entry name exactly, case
// included.
constexpr std::string_view kProgramKeys[] = {
    // Spelled out by the program's code.
    "video_failed",
    "timer_sec",
    "daily_day",
    "daily_sound_locked",
    "daily_failed",
    "game_record",
    "game_score",
    "rhythm_perfect",
    "rhythm_win_complete",
    // Rewarded video toasts (RewardedAdsConfig) and the rewarded-interstitial popup
    // (TextLocalizationKeys), and the daily reminder's text.
    "rewarded_error",
    "rewarded_skipped",
    "rewarded_inter_title",
    "rewarded_inter_content",
    "rewarded_inter_cancel",
    "rewarded_inter_counter",
    "notification_text",
    // Labels of the authored screens and popups (DLocalizeMe, GUILocalizationTool).
    "app_title",
    "loading",
    "main_title",
    "nav_sounds",
    "nav_games",
    "nav_daily",
    "button_back",
    "button_ok",
    "button_close",
    "button_unlock",
    "button_play",
    "button_retry",
    "button_skip",
    "button_privacy",
    "locked_watch_ad",
    "soundscreen_tap_hint",
    "soundscreen_timer",
    "soundscreen_volume",
    "premium_title",
    "premium_premiumparty",
    "premium_premiumspace",
    "premium_unlock",
    "premium_offer_title",
    "premium_offer_text",
    "premium_offer_unlock",
    "premium_offer_later",
    "daily_title",
    "daily_new_sound",
    "daily_open",
    "daily_come_back",
    "fail_connection_title",
    "fail_connection_text",
    "fail_connection_retry",
    "connecting",
    "games_title",
    "game_match",
    "game_match_hint",
    "game_hit",
    "game_hit_hint",
    "game_row",
    "game_row_hint",
    "game_rhythm",
    "game_rhythm_hint",
    "game_win",
    "game_new_record",
    "rhythm_title",
    "rhythm_total_score",
    "rhythm_leaderboard",
    "rhythm_tutorial",
    "rhythm_vip",
    "rhythm_extra_life_title",
    "rhythm_extra_life_button",
    "rhythm_fail_title",
    "rhythm_win_title",
    "rhythm_win_skip",
    "cactus_hint",
    "cactus_listening",
    "cactus_mic_denied",
    "cactus_no_mic",
};

}  // namespace

std::span<const std::string_view> LocalizationKeys::Program() {
    // The span views a static array, so it stays valid for the whole run, and its length follows
    // the array.
    return kProgramKeys;
}

}  // namespace DTools

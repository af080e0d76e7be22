/*
 * Holds one process-wide pointer per SDK interface, which the setters replace and the getters
 * return unchanged. Nothing here owns or deletes an object: whoever installs one keeps it alive
 * while it is installed and sets null before destroying it. There is no locking.
 */
#include "platform/Sdks.h"

namespace Platform {
namespace {
// Null from program start, so a getter called before installation returns null, not garbage.
IFirebaseSdk* g_firebase = nullptr;
INotifications* g_notifications = nullptr;
IReviewSdk* g_review = nullptr;
INativeToast* g_nativeToast = nullptr;
IAdsSdk* g_ads = nullptr;
IConsentSdk* g_consent = nullptr;
ISocialPlatform* g_social = nullptr;
}  // namespace

IFirebaseSdk* Sdks::Firebase() {
    return g_firebase;
}
void Sdks::SetFirebase(IFirebaseSdk* sdk) {
    g_firebase = sdk;
}
INotifications* Sdks::Notifications() {
    return g_notifications;
}
void Sdks::SetNotifications(INotifications* notifications) {
    g_notifications = notifications;
}
IReviewSdk* Sdks::Review() {
    return g_review;
}
void Sdks::SetReview(IReviewSdk* review) {
    g_review = review;
}
INativeToast* Sdks::NativeToast() {
    return g_nativeToast;
}
void Sdks::SetNativeToast(INativeToast* toast) {
    g_nativeToast = toast;
}

IAdsSdk* Sdks::Ads() {
    return g_ads;
}
void Sdks::SetAds(IAdsSdk* ads) {
    g_ads = ads;
}
IConsentSdk* Sdks::Consent() {
    return g_consent;
}
void Sdks::SetConsent(IConsentSdk* consent) {
    g_consent = consent;
}

ISocialPlatform* Sdks::Social() {
    return g_social;
}
void Sdks::SetSocial(ISocialPlatform* social) {
    g_social = social;
}

}  // namespace Platform

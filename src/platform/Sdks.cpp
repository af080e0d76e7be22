#include "platform/Sdks.h"

namespace Platform {
namespace {
IFirebaseSdk* g_firebase = nullptr;
INotifications* g_notifications = nullptr;
IReviewSdk* g_review = nullptr;
INativeToast* g_nativeToast = nullptr;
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

}  // namespace Platform

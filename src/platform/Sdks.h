#pragma once

namespace Platform {

class IAdsSdk;
class IConsentSdk;
class IFirebaseSdk;
class INotifications;
class IReviewSdk;
class INativeToast;
class ISocialPlatform;

/// The SDK stand-ins installed by the app at start-up. Each is null when none is installed;
/// the components that need one then log and do nothing.
class Sdks {
public:
    static IFirebaseSdk* Firebase();
    static void SetFirebase(IFirebaseSdk* sdk);
    static INotifications* Notifications();
    static void SetNotifications(INotifications* notifications);
    static IReviewSdk* Review();
    static void SetReview(IReviewSdk* review);
    static INativeToast* NativeToast();
    static void SetNativeToast(INativeToast* toast);
    static IAdsSdk* Ads();
    static void SetAds(IAdsSdk* ads);
    static IConsentSdk* Consent();
    static void SetConsent(IConsentSdk* consent);
    static ISocialPlatform* Social();
    static void SetSocial(ISocialPlatform* social);
};

}  // namespace Platform

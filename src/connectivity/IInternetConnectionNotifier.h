#pragma once

namespace InternetConnectionMonitoring {

class IInternetConnectionObserver;

class IInternetConnectionNotifier {
public:
    virtual ~IInternetConnectionNotifier() = default;
    /// Appends the observer unless it is in the list already. There is no unsubscribe: an
    /// observer that is a component is held by handle and skipped once destroyed.
    virtual void Subscribe(IInternetConnectionObserver* observer) = 0;
};

}  // namespace InternetConnectionMonitoring

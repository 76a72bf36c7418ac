// The bundle of outside services a running game is given by its host.
#pragma once

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/browser.h"
#include "platform/content_fetcher.h"
#include "platform/host.h"
#include "platform/notifications.h"
#include "platform/settings_store.h"

namespace tandrel {

struct Platform {
    IHost* Host = nullptr;
    ISettingsStore* Settings = nullptr;
    IAdService* Ads = nullptr;
    IAnalyticsService* Analytics = nullptr;
    INotificationService* Notifications = nullptr;
    IBrowser* Browser = nullptr;
    IContentFetcher* Content = nullptr;  // none: the whole content folder is on disk
};

}  // namespace tandrel

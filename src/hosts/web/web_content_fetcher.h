// The content the page leaves on the server, fetched when the game first asks for it.
#pragma once

#include <string_view>

#include "platform/content_fetcher.h"

namespace tandrel {

// Fetched asynchronously; a fetch that fails is an error line and leaves the file missing.
class WebContentFetcher : public IContentFetcher {
public:
    bool Settled(std::string_view path) override;
};

}  // namespace tandrel

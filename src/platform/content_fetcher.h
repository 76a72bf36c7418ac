// Content that reaches the game after it has started. On the desktop and the headless host the
// whole content folder is on disk and there is no fetcher. In a browser page the files the first
// screens do not need (the levels, their photos, the picker's thumbnails) stay on the server
// until the game asks for them: the first ask starts fetching the file, which lands in the
// content folder some frames later, or turns out missing (the host writes the error line).
#pragma once

#include <string_view>

namespace tandrel {

class IContentFetcher {
public:
    virtual ~IContentFetcher() = default;
    // Whether the file of a resource path ("Photos/p_0007a", no extension) is settled: in the
    // content folder, or known to be missing. Asks for it the first time.
    virtual bool Settled(std::string_view path) = 0;
};

}  // namespace tandrel

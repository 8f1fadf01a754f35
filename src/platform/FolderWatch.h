#pragma once
// Folders watched for files that appear in them or are written there, so a device looks when
// there is something to see instead of only on its fallback tick.
#include <string>
#include <vector>

namespace pontix::platform {

class FolderWatch {
public:
    // A file that appeared in a watched folder (created, renamed into it) or was written there.
    // An empty name: the watch lost count of what happened (too much at once, or the watch
    // ended), so anything in the folder may have changed.
    struct Change {
        std::string folder;  // as it was given to `watch`
        std::string name;
        bool ended = false;  // the folder is no longer watched (it went, or its watch broke)
    };

    virtual ~FolderWatch() = default;
    // Starts watching a folder; true when it is watched (already, or now). False when it cannot
    // be: missing, on a network (whose notifications may never come), or too many watches.
    // Asked of a folder watched already, it makes sure the watch still holds the folder of that
    // name (one deleted may not say so): a watch made again is told as a change of anything.
    // Once it has made sure, it takes that answer until the next call of `changes`.
    virtual bool watch(const std::string& folder) = 0;
    virtual void unwatch(const std::string& folder) = 0;
    // What the watches saw since the last call, without waiting. A watch that ended is told
    // once, and the folder is no longer watched.
    virtual std::vector<Change> changes() = 0;
};

}  // namespace pontix::platform

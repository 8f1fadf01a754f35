#pragma once
// Folder watches the test drives: a folder can be watched once the test says it exists, and
// what "appears" in a watched folder is told at the next `changes`.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/FolderWatch.h"

namespace pontix::testing {

class FakeFolderWatch final : public platform::FolderWatch {
public:
    bool watch(const std::string& folder) override {
        if (!existing.count(folder)) return false;
        if (!watching(folder)) watched.push_back(folder);
        return true;
    }
    void unwatch(const std::string& folder) override { std::erase(watched, folder); }
    std::vector<Change> changes() override {
        ++asked;
        return std::exchange(pending, {});
    }

    bool watching(const std::string& folder) const {
        return std::find(watched.begin(), watched.end(), folder) != watched.end();
    }
    // A file appears or is written in `folder`: told only where it is watched, as the system does.
    void appears(const std::string& folder, const std::string& name) {
        if (watching(folder)) pending.push_back({folder, name});
    }
    // Too much at once: the watch lost count.
    void overflows(const std::string& folder) {
        if (watching(folder)) pending.push_back({folder, {}});
    }
    // A folder asked for and not there is made (or made again): the folder that holds it tells.
    void madeAgain(const std::string& folder) {
        existing.insert(folder);
        pending.push_back({folder, {}});
    }
    // The folder went, or its watch broke.
    void ends(const std::string& folder) {
        if (!watching(folder)) return;
        unwatch(folder);
        pending.push_back({folder, {}, true});
    }

    std::set<std::string> existing;
    std::vector<std::string> watched;
    std::vector<Change> pending;
    int asked = 0;
};

}  // namespace pontix::testing

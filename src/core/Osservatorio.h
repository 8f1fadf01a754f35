#pragma once
// The places the devices look at, watched for changes, so a device looks as soon as something
// appears there and a device with nothing to do need not look at all.
//
// What silence is worth. A watch tells of every file that appears or is written in its folder,
// a write that puts the file's time back included (a stamp would miss that one), and says so
// when it loses count. Silence since a look began therefore means the look would find what the
// previous one found, as long as the watch was there all that time and that look left nothing
// to do. What silence cannot vouch for is left to the fallback looks, which then look in full:
//  - a place that cannot be watched: a folder missing (watched from the look its coming wakes),
//    a network folder, whose notifications depend on the server and may never come;
//  - a watch that ended, or that lost its folder unseen where the folder that holds it tells
//    nothing either: each full look asks that the watch still holds its folder;
//  - a notification the system loses without a word: silence stands in for at most
//    `kFiduciaCentesimi` of looks, then the device looks in full whatever the watches say;
//  - the moment a notification takes to arrive: silence never replaces a read inside a look,
//    it only passes over a whole look, so a change on its way is seen by the look it wakes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/FolderWatch.h"

namespace pontix::core {

// A place a device looks at: a folder, and in it one file, or (no name) any file.
struct Osservata {
    std::string cartella;
    std::string nome;
    bool operator==(const Osservata&) const = default;
};

// The folder and the name of a full path: "C:\a\b.txt" is "C:\a" and "b.txt". A path without a
// folder gives nothing to watch.
Osservata osservataDi(const std::string& percorso);

class Osservatorio {
public:
    // Without a watch nothing is ever seen to change: every device looks on its fallback ticks.
    explicit Osservatorio(platform::FolderWatch* watch = nullptr) : watch_(watch) {}

    // The places `chi` looks at, in place of those it had. A folder is watched once, however
    // many look at it, and no longer once none does.
    void osserva(const std::string& chi, std::vector<Osservata> dove);
    // Tries again to watch the places of `chi` that are not watched, and makes sure the others
    // still are.
    void rifai(const std::string& chi);
    // Takes in what the watches saw.
    void raccogli();

    // Counts up with every change seen and every watch made: a look notes it when it begins.
    std::uint64_t contatore() const { return contatore_; }
    // Something appeared or was written in a place of `chi` after `dopo`.
    bool cambiato(const std::string& chi, std::uint64_t dopo) const;
    // Every place of `chi` has been watched since before `dopo`: its silence can be trusted since
    // then. So it can for one that looks nowhere, as long as there are watches at all.
    bool osservatoDa(const std::string& chi, std::uint64_t dopo) const;

private:
    struct Posto {
        Osservata dove;
        bool osservato = false;
        std::uint64_t dal = 0;       // when its watch was made
        std::uint64_t cambiato = 0;  // when a change was last seen there
    };
    bool serve(const std::string& cartella) const;
    void prova(Posto& posto);

    platform::FolderWatch* watch_;
    std::map<std::string, std::vector<Posto>> perChi_;
    std::uint64_t contatore_ = 0;
};

}  // namespace pontix::core

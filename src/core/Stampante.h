#pragma once
// The devices that print share the system's printers by the rules of platform/Printing.h: a
// device that gives the others their turn while it prints holds the printers meanwhile, and
// every other waits until they are free before it selects its printer.
#include <string>
#include <utility>

#include "core/Task.h"
#include "platform/Clock.h"
#include "platform/Printing.h"

namespace pontix::core {

// Whether a device holds the printers, and which.
class Stampanti {
public:
    bool libere() const { return chi_.empty(); }
    const std::string& chi() const { return chi_; }

private:
    friend class PresaStampanti;
    std::string chi_;
};

// Held by a device's routine that gives turns while it prints, from before it selects its printer
// to the end of its last job; free again however the routine ends. Taken only once they are free.
class PresaStampanti {
public:
    PresaStampanti(Stampanti& stampanti, std::string chi) : stampanti_(stampanti) { stampanti_.chi_ = std::move(chi); }
    ~PresaStampanti() { stampanti_.chi_.clear(); }
    PresaStampanti(const PresaStampanti&) = delete;
    PresaStampanti& operator=(const PresaStampanti&) = delete;

private:
    Stampanti& stampanti_;
};

// Goes on once no device holds the printers; before a device selects its printer.
Task<> stampantiLibere(platform::Clock& clock, const Stampanti& stampanti);

// Prints a text as `printLine` does, a page at a time: after each page begun or ended in it the
// others have their turn (also while the program is closing: the job in hand is finished). True
// when every part was printed.
Task<bool> stampaAPagine(platform::Clock& clock, platform::Printing& printer, std::string testo);

}  // namespace pontix::core

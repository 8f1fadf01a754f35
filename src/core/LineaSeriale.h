#pragma once
// Bytes for a device at the far end of a serial line, sent without holding the program: the line
// takes them at its own pace while the other devices and the window go on.
#include <cstddef>
#include <string>

#include "core/Task.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace pontix::core {

// The bytes a line of these settings ("9600,N,8,1") carries in a twentieth of a second.
std::size_t byteInUnVentesimo(const std::string& impostazioni);

// A line faster than its settings (a virtual port, an adapter with a large buffer) takes pieces
// at once: each piece it took at once is followed by one twice as big, up to a second of the
// line's time, and the others have their turn once a hundredth of a second has gone by, and at
// the latest after this many twentieths of a second of the line's time.
inline constexpr std::size_t kPezziPerTurno = 200;

// Sends the bytes a piece at a time, a piece being what the line carries in a twentieth of a
// second: while the line takes one the routine waits and the others have their turn; a line that
// takes them at once gets them bigger and gives the others a turn as `kPezziPerTurno` says. The
// bytes reach the line whole and in order, or cut where the line stopped taking them (a piece
// that took none in twice its time on the line, plus two seconds).
//
// It keeps the port it began on: a port number or line settings given to the port meanwhile (a
// save) are put back before the next piece, and a port closed meanwhile ("Esci") is opened again,
// so neither cuts the output short; the port is left as it began. Nothing when not one byte
// reached the line; Part when the line stopped taking bytes after some had, and then the port
// has closed itself.
Task<platform::Written> scriviAPezzi(platform::Clock& clock, platform::SerialPort& porta, std::string bytes);

}  // namespace pontix::core

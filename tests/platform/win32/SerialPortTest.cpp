// The Windows serial port without a line: what it accepts and refuses. The line itself is
// tested in tests/integration, on COM ports that Wine maps to a socat pty pair.
#include "platform/win32/Win32SerialPort.h"

#include <gtest/gtest.h>

namespace pontix::testing {
namespace {

using platform::win32::Win32SerialPort;

TEST(Win32SerialPortTest, StartsAsTheSystemsPortOneAtNineThousandSixHundred) {
    Win32SerialPort port;
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(port.settings(), "9600,N,8,1");
    EXPECT_FALSE(port.isOpen());
}

TEST(Win32SerialPortTest, TakesTheLineSettingsTheSystemWritesAndRefusesOthers) {
    Win32SerialPort port;
    for (const char* good : {"9600,O,8,1", "4800,E,7,2", "19200,N,8,1"}) {
        port.setSettings(good);
        EXPECT_EQ(port.settings(), good);
    }
    port.setSettings("9600,N,8,1");
    for (const char* bad : {"", "   ", "9600,X,8,1", "9600,N,8,7", "abc"}) {
        SCOPED_TRACE(bad);
        port.setSettings(bad);
        EXPECT_EQ(port.settings(), "9600,N,8,1");
    }
}

TEST(Win32SerialPortTest, APortThatDoesNotExistNeitherOpensNorWrites) {
    Win32SerialPort port;
    for (int n : {0, -1, 200}) {
        SCOPED_TRACE(n);
        port.setPortNumber(n);
        EXPECT_FALSE(port.open());
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.write("x"), platform::Written::Nothing);
    }
}

}  // namespace
}  // namespace pontix::testing

#include "platform/posix/PosixSerialPort.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <memory>

#include "SerialPtyPair.h"

namespace pontix::testing {
namespace {

using platform::Written;
using platform::posix::PosixSerialPort;

class SerialPortTest : public ::testing::Test {
protected:
    // Port 3 is the pty; every other number names a device that does not exist.
    PosixSerialPort::DevicePath toPty() {
        return [this](int n) { return n == 3 ? line.deviceEnd() : "/dev/pontix-no-such-port"; };
    }
    termios deviceTermios() {
        termios t{};
        const int fd = ::open(line.deviceEnd().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::tcgetattr(fd, &t);
        ::close(fd);
        return t;
    }

    SerialPtyPair line;
    PosixSerialPort port{toPty()};
};

TEST_F(SerialPortTest, WritesEveryByteValueUnchanged) {
    port.setPortNumber(3);
    ASSERT_TRUE(port.open());
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    all += "\r\n\r\x1bQA";
    EXPECT_EQ(port.write(all), Written::All);
    EXPECT_EQ(line.read(all.size()), all);
}

// A pseudo-terminal keeps the speed and stop bits it is given; it always carries 8 bits
// without parity.
TEST_F(SerialPortTest, AppliesTheLineSettingsAtOpen) {
    struct {
        const char* settings;
        speed_t speed;
        bool twoStops;
    } const cases[] = {
        {"9600,N,8,1", B9600, false},
        {"9600,O,8,1", B9600, false},
        {"4800,E,7,2", B4800, true},
        {"19200,n,8,1", B19200, false},
    };
    port.setPortNumber(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        port.setSettings(c.settings);
        ASSERT_EQ(port.settings(), c.settings);
        ASSERT_TRUE(port.open());
        const termios t = deviceTermios();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & ICANON, 0u);
        EXPECT_EQ(port.write("\r\n"), Written::All);
        EXPECT_EQ(line.read(2), "\r\n");
        port.close();
    }
}

TEST_F(SerialPortTest, RefusesLineSettingsItCannotUse) {
    port.setSettings("4800,E,7,1");
    for (const char* bad : {"", "9600", "9600,X,8,1", "9600,N,9,1", "9601,N,8,1", "9600,N,8,3", "a,b,c,d"}) {
        SCOPED_TRACE(bad);
        port.setSettings(bad);
        EXPECT_EQ(port.settings(), "4800,E,7,1");
    }
}

TEST_F(SerialPortTest, APortThatDoesNotExistNeitherOpensNorWrites) {
    for (int n : {0, -1, 2, 16}) {
        port.setPortNumber(n);
        EXPECT_FALSE(port.open());
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.write("x"), Written::Nothing);
    }
}

TEST_F(SerialPortTest, APortHeldByAnotherProgramDoesNotOpenUntilReleased) {
    PosixSerialPort other(toPty());
    other.setPortNumber(3);
    ASSERT_TRUE(other.open());
    port.setPortNumber(3);
    EXPECT_FALSE(port.open());
    other.close();
    EXPECT_TRUE(port.open());
    EXPECT_EQ(port.write("ok"), Written::All);
    EXPECT_EQ(line.read(2), "ok");
}

TEST_F(SerialPortTest, NewPortNumberOrLineSettingsCloseAnOpenPort) {
    port.setPortNumber(3);
    ASSERT_TRUE(port.open());
    port.setPortNumber(3);
    port.setSettings("9600,N,8,1");
    port.setSettings("bad");
    EXPECT_TRUE(port.isOpen()) << "the same or refused values keep the port open";

    port.setSettings("4800,N,8,1");
    EXPECT_FALSE(port.isOpen());
    ASSERT_TRUE(port.open());
    const termios t = deviceTermios();
    EXPECT_EQ(cfgetospeed(&t), B4800);

    port.setPortNumber(4);
    EXPECT_FALSE(port.isOpen());
}

// Nobody reads the far end: once the line's buffers are full a write gives up and closes the
// port, so the writes after it fail at once.
TEST_F(SerialPortTest, ALineThatStopsTakingBytesClosesThePort) {
    port.setPortNumber(3);
    ASSERT_TRUE(port.open());
    const std::string chunk(1024, 'x');
    int written = 0;
    Written last = Written::All;
    while (written < 100'000 && (last = port.write(chunk)) == Written::All) ++written;
    EXPECT_LT(written, 100'000);
    EXPECT_NE(last, Written::All);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.write("x"), Written::Nothing);
    EXPECT_TRUE(port.open());
}

// A line whose far end went away (socat ended, the display unplugged) takes not one byte of
// the next write, and says so: the caller can open the port afresh and try again.
TEST(PosixSerialPortGoneLine, AWriteToALineThatWentAwayWritesNothing) {
    auto line = std::make_unique<SerialPtyPair>();
    const std::string device = line->deviceEnd();
    PosixSerialPort port([&](int) { return device; });
    port.setPortNumber(3);
    ASSERT_TRUE(port.open());
    ASSERT_EQ(port.write("ok"), Written::All);
    line.reset();
    EXPECT_EQ(port.write("lost"), Written::Nothing);
    EXPECT_FALSE(port.isOpen());
}

TEST(PosixSerialPortPaths, PortNumbersNameTheHostsSerialDevices) {
    EXPECT_EQ(PosixSerialPort::defaultDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(PosixSerialPort::defaultDevicePath(16), "/dev/ttyS15");
}

}  // namespace
}  // namespace pontix::testing

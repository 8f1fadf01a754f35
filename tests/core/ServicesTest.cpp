// The devices' serial ports, handed to the program as a list of named ports.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/CoreServices.h"
#include "support/Doubles.h"
#include "support/TestFolder.h"

namespace pontix::core {
namespace {

TEST(ServicesTest, EachPortIsFoundByItsNameAndAMissingOneIsAFaultOfTheWiring) {
    testing::TestFolder folder;
    testing::CoreServices doubles;
    testing::RecordingSerialPort display;
    testing::RecordingSerialPort courtesy;
    const Services services = doubles.services(folder.files(), {}, {{"MSComm1", &display}, {"COMPreconto", &courtesy}});
    EXPECT_EQ(&services.porta("MSComm1"), &display);
    EXPECT_EQ(&services.porta("COMPreconto"), &courtesy);
    // A name is matched whole, never by its beginning.
    EXPECT_THROW(services.porta("MSComm"), std::logic_error);
    EXPECT_THROW(services.porta("MSComm12"), std::logic_error);
    const Services sinPorte = doubles.services(folder.files());
    EXPECT_THROW(sinPorte.porta("MSComm1"), std::logic_error);
}

}  // namespace
}  // namespace pontix::core

// The devices' serial ports, handed to the program as a list of named ports.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TestFolder.h"
#include "support/TestServices.h"

namespace pontix::core {
namespace {

TEST(ServicesTest, EachPortIsFoundByItsNameAndAMissingOneIsAFaultOfTheWiring) {
    testing::TestFolder folder;
    testing::TestServices doubles;
    const Services services = doubles.services(folder.files());
    EXPECT_EQ(&services.porta("MSComm1"), &doubles.display);
    EXPECT_EQ(&services.porta("COMPreconto"), &doubles.courtesy);
    // A name is matched whole, never by its beginning.
    EXPECT_THROW(services.porta("MSComm"), std::logic_error);
    EXPECT_THROW(services.porta("MSComm12"), std::logic_error);
    Services sinPorte = doubles.services(folder.files());
    sinPorte.porte.clear();
    EXPECT_THROW(sinPorte.porta("MSComm1"), std::logic_error);
}

}  // namespace
}  // namespace pontix::core

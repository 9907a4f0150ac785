// The tests of forms of the layer under Wine run with the application started once, as the
// program starts it: the backend's window classes, its font and the event dispatch.

#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}

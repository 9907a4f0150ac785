// Widget tests run against the real application object, started once, with the
// offscreen platform so that no display is needed.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    Application->SetTitle("避雷针计算");
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}

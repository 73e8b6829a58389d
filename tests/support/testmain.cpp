/*
 * Tries the child role first, so GoogleTest never parses a child's arguments.
 */
#include <gtest/gtest.h>

#include "child.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (tsrtest::RunChildIfAsked(argc, argv, exitCode)) return exitCode;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

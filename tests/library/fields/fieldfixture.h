// A fixture with the application object: the national case tables that the
// fields read are filled when it is made.
#ifndef TESSERA_TESTS_FIELDS_FIELDFIXTURE_H
#define TESSERA_TESTS_FIELDS_FIELDFIXTURE_H

#include <tessera/tessera.h>

#include <gtest/gtest.h>

class FieldTest : public testing::Test {
protected:
    bApp app;
};

#endif

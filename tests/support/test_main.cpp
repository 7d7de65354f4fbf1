// Every test's main. The tests run in the locale of a clean machine, whatever
// the developer's is: LANG=C.UTF-8 and no other variable of the message
// locale, so the system's texts are the German originals and the host's
// commands speak C. A test of another language sets the variables itself.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

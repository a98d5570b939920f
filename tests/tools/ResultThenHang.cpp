// Stands in for a test program that prints GoogleTest's final result and then does not
// end: ResultThenHang.exe passed|failed. It waits far longer than any test may run.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool passed = argc > 1 && std::strcmp(argv[1], "passed") == 0;
    std::printf("[==========] 1 test from 1 test suite ran. (1 ms total)\n");
    if (passed) {
        std::printf("[  PASSED  ] 1 test.\n");
    } else {
        std::printf("[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test, listed below:\n[  FAILED  ] Stand.In\n");
    }
    std::fflush(stdout);
    Sleep(600000);
    return passed ? 0 : 1;
}

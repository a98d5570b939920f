// Stands in for a test program that prints GoogleTest's final result and then does not
// end the normal way: PrintedResultStandIn.exe passed|failed hang|loader-fault|exit-127.
//   hang          waits far longer than any test may run;
//   loader-fault  ends the way a process ends when the system's dynamic loader fails while
//                 Wine tears it down: the loader's line on the error output, exit code 127;
//   exit-127      ends with exit code 127 and no such line.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool passed = argc > 1 && std::strcmp(argv[1], "passed") == 0;
    const char* end = argc > 2 ? argv[2] : "hang";
    std::printf("[==========] 1 test from 1 test suite ran. (1 ms total)\n");
    if (passed) {
        std::printf("[  PASSED  ] 1 test.\n");
    } else {
        std::printf("[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test, listed below:\n[  FAILED  ] Stand.In\n");
    }
    std::fflush(stdout);
    if (std::strcmp(end, "loader-fault") == 0) {
        std::fprintf(stderr,
                     "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion "
                     "`ns != LM_ID_BASE || i == nloaded' failed!\n");
        std::fflush(stderr);
        ExitProcess(127);
    }
    if (std::strcmp(end, "exit-127") == 0) ExitProcess(127);
    Sleep(600000);
    return passed ? 0 : 1;
}

// A watchdog for the test programs: it ends the program, naming the test,
// when one test has run longer than a limit that no machine reaches by load
// alone, so that a test that hangs is named by its own name instead of the
// whole program being stopped by CTest's limit with no test named.
#pragma once

// Adds the watchdog to GoogleTest's listeners (after InitGoogleTest). The
// limit is VELMOR_TEST_TIME_LIMIT seconds, 600 when unset. Returns false,
// having said why, when that variable holds no positive whole number.
bool InstallTestWatchdog();

// A watchdog for the test programs: it ends the program, naming where it
// was, when one test, or one stretch of the program outside its tests (its
// start, a suite's set-up or tear-down, its end and exit), has run longer
// than a limit that no machine reaches by load alone, and when the whole
// program has used more processor time than a limit of its own, which load
// does not reach at all. A program that hangs is
// so named by its own output, and ended in time for the run to print its
// count, instead of being stopped from outside with nothing named.
#pragma once

// Adds the watchdog to GoogleTest's listeners (after InitGoogleTest). The
// limit of one test or stretch is VELMOR_TEST_TIME_LIMIT seconds, 600 when
// unset, of wall-clock time less the program's waits for a processor; that of the whole program VELMOR_TEST_PROGRAM_TIME_LIMIT seconds of
// processor time, 2400 when unset. Returns false, having said why, when either variable
// holds no positive whole number.
bool InstallTestWatchdog();
